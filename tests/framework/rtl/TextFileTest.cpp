#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "rtl/TextFile.h"
#include "support/OpenFiles.h"
#include "support/TempDir.h"

namespace {
std::vector<std::string> ReadAll(const std::string& name, std::size_t keep = TTextReader::KeepAll)
{
    TTextReader file(name);
    std::vector<std::string> lines;
    std::string line;
    while (!file.Eof()) {
        file.ReadLn(line, keep);
        lines.push_back(line);
    }
    return lines;
}

int ErrorCodeOfOpening(const std::string& name)
{
    try {
        TTextReader file(name);
    } catch (const EInOutError& e) {
        return e.ErrorCode();
    }
    return 0;
}
}  // namespace

TEST(TextReader, LineRules)
{
    using Lines = std::vector<std::string>;
    const std::string x40(40, 'x'), x100(100, 'x');
    const auto y = [](std::size_t n) { return std::string(n, 'y'); };
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a\nb\nc\n", {"a", "b", "c"}},
        {"a\r\nb\r\nc\r\n", {"a", "b", "c"}},
        {"a\nlast", {"a", "last"}},
        {"a\n\n", {"a", ""}},
        {"\n", {""}},
        {"a\r\n\r\n", {"a", ""}},
        {"ab\rcd\n", {"abcd"}},  // a lone CR is dropped, the line goes on
        {"ab\r\r\ncd", {"ab", "cd"}},
        {"\r", {""}},
        {"a\n\032b\n", {"a"}},  // 0x1A where a line begins ends the file
        {"\032abc", {}},
        {"a\032b\n", {"a\032b"}},  // inside a line it is a character
        {"a\r\032b", {"a\032b"}},
        {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
        // Lines of one length, then one whose break lies before that length or whose lone CR
        // does, in the first, a middle or the last block of 32 bytes.
        {x40 + "\n" + "ab\n" + y(37) + "\n", {x40, "ab", y(37)}},
        {x40 + "\n" + y(35) + "\r" + y(4) + "\n", {x40, y(39)}},
        {x40 + "\r\n" + y(10) + "\r" + y(29) + "\r\n", {x40, y(39)}},
        {x100 + "\n" + y(50) + "\n" + y(49) + "\n", {x100, y(50), y(49)}},
        {x40 + "\n" + x40 + "\r", {x40, x40}},
        {x40 + "\n" + x40 + "\r" + "\rz\n", {x40, x40 + "z"}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        TempDir::Write("t.txt", c.bytes);
        EXPECT_EQ(ReadAll("t.txt"), c.lines) << testing::PrintToString(c.bytes);
    }
}

TEST(TextReader, KeepsOnlyTheFirstBytesOfLongLines)
{
    TempDir dir;
    // Lines longer than the buffer, with CRs before and after the kept part.
    const std::string big(200000, 'x');
    TempDir::Write("t.txt", "a\rbcdef" + big + "\r\n" + big + "\nend");
    EXPECT_EQ(ReadAll("t.txt", 4), (std::vector<std::string>{"abcd", "xxxx", "end"}));
    EXPECT_EQ(ReadAll("t.txt")[1].size(), big.size());
}

TEST(TextReader, OpenErrors)
{
    TempDir dir;
    std::filesystem::create_directory("folder");
    EXPECT_EQ(ErrorCodeOfOpening("missing.txt"), 2);
    EXPECT_EQ(ErrorCodeOfOpening("nofolder/x.txt"), 3);
    EXPECT_EQ(ErrorCodeOfOpening("folder"), 5);
#ifndef _WIN32
    // The system's own codes decide these on Windows.
    TempDir::Write("unreadable.txt", "x\n");
    std::filesystem::permissions("unreadable.txt", std::filesystem::perms::none);
    const bool root = ::geteuid() == 0;
    EXPECT_EQ(ErrorCodeOfOpening(std::string(5000, 'n')), 3);
    if (!root) {
        EXPECT_EQ(ErrorCodeOfOpening("unreadable.txt"), 5);
    }
    EXPECT_EQ(ErrorCodeOfOpening(""), 2);
#endif
}

#ifndef _WIN32
// Locks are how Linux keeps writers out; the Windows tests check the sharing modes there.
TEST(TextReader, RefusesAFileLockedForWriting)
{
    TempDir dir;
    TempDir::Write("f.txt", "x\n");
    for (const bool byFcntl : {false, true}) {
        const int writer = ::open("f.txt", O_RDWR);
        ASSERT_GE(writer, 0);
        if (byFcntl) {
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            ASSERT_EQ(::fcntl(writer, F_OFD_SETLK, &lock), 0);
        } else {
            ASSERT_EQ(::flock(writer, LOCK_EX), 0);
        }
        EXPECT_EQ(ErrorCodeOfOpening("f.txt"), 32) << (byFcntl ? "fcntl" : "flock");
        ::close(writer);
        EXPECT_EQ(ReadAll("f.txt").size(), 1u);
    }
}

TEST(TextReader, HoldsAReadLockThatKeepsWritersOut)
{
    TempDir dir;
    TempDir::Write("f.txt", "x\n");
    TTextReader reader("f.txt");
    const int writer = ::open("f.txt", O_RDWR);
    ASSERT_GE(writer, 0);
    EXPECT_NE(::flock(writer, LOCK_EX | LOCK_NB), 0);
    // A second reader may open the file meanwhile.
    EXPECT_EQ(ReadAll("f.txt").size(), 1u);
    reader.Close();
    EXPECT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
    ::close(writer);
}
#endif

TEST(TextReader, ClosesItsFileOnEveryPath)
{
    TempDir dir;
    TempDir::Write("f.txt", "a\nb\n");
    std::filesystem::create_directory("folder");
    const NothingLeftOpen nothingLeftOpen("f.txt");
    ReadAll("f.txt");
    EXPECT_EQ(ErrorCodeOfOpening("folder"), 5);
    {
        TTextReader half("f.txt");
        std::string line;
        half.ReadLn(line);
    }
    EXPECT_TRUE(nothingLeftOpen());
}

#ifndef _WIN32
// On Windows the loader's tests make a read fail.
TEST(TextReader, ReadErrorIsAnInOutError)
{
    TempDir dir;
    // Reading /proc/self/mem at offset 0 fails with EIO.
    std::filesystem::create_symlink("/proc/self/mem", "mem.txt");
    try {
        TTextReader file("mem.txt");
        file.Eof();
        FAIL() << "no read error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), 30);
        EXPECT_EQ(e.Message(), "E/A-Fehler 30");
    }
}
#endif
