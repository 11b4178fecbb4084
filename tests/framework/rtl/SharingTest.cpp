// The data files as Windows shares them: the loader opens them read-only and shares them with
// readers only, so a program that has one open for writing keeps the loader out, and the other
// way round. Sharing is decided per handle, so the test's own handles stand for that program.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "BankDaten.h"
#include "rtl/TextFile.h"
#include "support/BankFixture.h"
#include "support/TempDir.h"

namespace {
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class Handle {
public:
    Handle(const char* name, DWORD access, DWORD share)
        : h_(::CreateFileA(name, access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)),
          error_(h_ == INVALID_HANDLE_VALUE ? ::GetLastError() : 0)
    {}
    ~Handle()
    {
        if (h_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    // 0 when open, else the system's error code.
    DWORD error() const { return error_; }

private:
    HANDLE h_;
    DWORD error_;
};

// The loader's error code and message, or 0 when it loaded.
int ErrorCodeOfLoading(std::string& message)
{
    try {
        LadeBankdaten(1);
    } catch (const EInOutError& e) {
        message = e.Message();
        return e.ErrorCode();
    }
    return 0;
}

const std::string data = FileOf({{"10000000", "Bundesbank", "10591", "Berlin"}});
}  // namespace

TEST(Sharing, AnOpenHandleDecidesWhetherTheLoaderMayOpen)
{
    const struct {
        const char* what;
        DWORD access, share;
        int code;
    } cases[] = {
        {"open for writing, shared with all", GENERIC_WRITE, ShareAll, 32},
        {"open for reading, not shared with readers", GENERIC_READ, FILE_SHARE_WRITE | FILE_SHARE_DELETE, 32},
        {"open for reading, shared with readers only", GENERIC_READ, FILE_SHARE_READ, 0},
    };
    TempDir dir;
    TempDir::Write("blz.asc", data);
    for (const auto& c : cases) {
        const Handle other("blz.asc", c.access, c.share);
        ASSERT_EQ(other.error(), 0u) << c.what;
        std::string message;
        EXPECT_EQ(ErrorCodeOfLoading(message), c.code) << c.what;
        if (c.code == 32) {
            EXPECT_EQ(message, "E/A-Fehler 32") << c.what;
        }
    }
    EXPECT_EQ(BankAnzahl, 1);
}

TEST(Sharing, WhileTheReaderHasTheFileOpen)
{
    TempDir dir;
    TempDir::Write("f.txt", "a\nb\n");
    TTextReader reader("f.txt");
    EXPECT_EQ(Handle("f.txt", GENERIC_WRITE, ShareAll).error(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // The reader asks for reading only: a reader that lets no writer in still gets in.
    EXPECT_EQ(Handle("f.txt", GENERIC_READ, FILE_SHARE_READ).error(), 0u);
    std::string line;
    reader.ReadLn(line);
    EXPECT_EQ(line, "a");
    reader.Close();
    EXPECT_EQ(Handle("f.txt", GENERIC_READ | GENERIC_WRITE, 0).error(), 0u);
}
