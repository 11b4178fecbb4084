// The loader against an independent reading of the same bytes by the column rules.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "BankDaten.h"
#include "support/BankFixture.h"

namespace {
// Bytes from..from+count-1 (1-based) of a line, as far as the line goes.
std::string Columns(const std::string& line, std::size_t from, std::size_t count)
{
    return from > line.size() ? std::string() : line.substr(from - 1, count);
}

// LF ends a line, every CR is dropped, 0x1A at the start or right after an LF ends the data,
// the last line needs no end. Keeps only the columns an entry uses.
std::vector<Entry> Model(std::string_view bytes, std::size_t most)
{
    std::vector<Entry> entries;
    std::size_t i = 0;
    while (i < bytes.size() && bytes[i] != '\x1A' && entries.size() < most) {
        std::string head;  // the first 127 bytes of the line, without CRs
        for (; i < bytes.size() && bytes[i] != '\n'; ++i)
            if (bytes[i] != '\r' && head.size() < 127)
                head += bytes[i];
        if (i < bytes.size())
            ++i;  // the LF
        entries.push_back({Columns(head, 1, 8), Columns(head, 9, 50), Columns(head, 94, 5), Columns(head, 99, 29)});
    }
    return entries;
}

// Whether more than `most` lines are there.
bool MoreLinesThan(std::string_view bytes, std::size_t most)
{
    std::size_t lines = 0;
    std::size_t i = 0;
    while (i < bytes.size() && bytes[i] != '\x1A') {
        if (++lines > most)
            return true;
        const std::size_t lf = bytes.find('\n', i);
        i = lf == std::string_view::npos ? bytes.size() : lf + 1;
    }
    return false;
}

[[noreturn]] void Mismatch(const char* what, std::size_t entry)
{
    std::fprintf(stderr, "loader and model differ: %s at entry %zu\n", what, entry);
    std::abort();
}
}  // namespace

namespace {
std::string folder;
}

// Corpus paths given on the command line must be absolute: the target works in its own folder.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    folder = (std::filesystem::temp_directory_path() / "zandrel-fuzz-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr || ::chdir(folder.c_str()) != 0)
        std::abort();
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (std::FILE* f = std::fopen("blz.asc", "wb")) {
        if (size != 0 && std::fwrite(data, 1, size, f) != size)
            std::abort();
        std::fclose(f);
    } else {
        std::abort();
    }

    const std::int32_t countBefore = BankAnzahl;
    const bool tooMany = MoreLinesThan(bytes, BankMax);
    try {
        LadeBankdaten(1);
        if (tooMany)
            Mismatch("no range error", BankMax + 1);
    } catch (const ERangeError&) {
        if (!tooMany)
            Mismatch("range error", 0);
        if (BankAnzahl != countBefore)
            Mismatch("count changed by a failed load", 0);
    }

    const auto expected = Model(bytes, BankMax);
    if (!tooMany && BankAnzahl != static_cast<std::int32_t>(expected.size()))
        Mismatch("count", expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (!(At(static_cast<std::int32_t>(i + 1)) == expected[i]))
            Mismatch("entry", i + 1);
    return 0;
}
