#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BankDaten.h"
#include "support/BankFixture.h"
#include "support/OpenFiles.h"
#include "support/TempDir.h"

// The loader's reads go through the test, which can make them fail after failReadsAfter calls
// with the system's read error (code 30): on Windows ReadFile(), elsewhere read() where the
// linker can wrap it.
namespace {
int failReadsAfter = -1;
std::size_t bytesDelivered = 0;

[[maybe_unused]] bool NextReadFails()
{
    if (failReadsAfter == 0)
        return true;
    if (failReadsAfter > 0)
        --failReadsAfter;
    return false;
}
}  // namespace

#ifdef _WIN32
// ReadFile() through the program's own import table, whose slot for it is swapped at start.
#ifdef _WIN64
extern "C" decltype(&::ReadFile) readFileSlot __asm__("__imp_ReadFile");
#else
extern "C" decltype(&::ReadFile) readFileSlot __asm__("__imp__ReadFile@20");
#endif
namespace {
decltype(&::ReadFile) realReadFile = nullptr;

BOOL WINAPI TestReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD got, LPOVERLAPPED overlapped)
{
    if (NextReadFails()) {
        ::SetLastError(ERROR_READ_FAULT);
        return FALSE;
    }
    const BOOL ok = realReadFile(file, buffer, count, got, overlapped);
    if (ok && got != nullptr)
        bytesDelivered += *got;
    return ok;
}

[[maybe_unused]] const bool readFileSwapped = [] {
    DWORD protection = 0;
    ::VirtualProtect(&readFileSlot, sizeof readFileSlot, PAGE_READWRITE, &protection);
    realReadFile = readFileSlot;
    readFileSlot = &TestReadFile;
    ::VirtualProtect(&readFileSlot, sizeof readFileSlot, protection, &protection);
    return true;
}();
}  // namespace
#elif defined(ZANDREL_WRAP_READ)
// read(), linked through --wrap.
extern "C" ssize_t __real_read(int fd, void* buffer, size_t count);
extern "C" ssize_t __wrap_read(int fd, void* buffer, size_t count)
{
    if (NextReadFails()) {
        errno = EIO;
        return -1;
    }
    const ssize_t got = __real_read(fd, buffer, count);
    if (got > 0)
        bytesDelivered += static_cast<std::size_t>(got);
    return got;
}
#endif

// How GoogleTest shows an entry; it looks for this in the record's namespace, the global one.
static void PrintTo(const Entry& e, std::ostream* os)
{
    *os << testing::PrintToString(e.blz + "|" + e.name + "|" + e.plz + "|" + e.ort);
}

namespace {
// A line as the converter writes it: sort code, name (58), short name (27), postcode, place (35).
std::string DataLine(std::string_view blz, std::string_view name, std::string_view plz, std::string_view ort)
{
    return LineOf({std::string(blz), Pad(name, 58) + "Kurzname", std::string(plz), Pad(ort, 35)});
}

// The entry such a line gives: the name keeps 50 bytes, the place 29.
Entry EntryOf(std::string_view blz, std::string_view name, std::string_view plz, std::string_view ort)
{
    return {Pad(blz, 8), Pad(name, 50).substr(0, 50), Pad(plz, 5), Pad(ort, 29).substr(0, 29)};
}

std::vector<Entry> Loaded()
{
    std::vector<Entry> entries;
    for (std::int32_t i = 1; i <= BankAnzahl; ++i)
        entries.push_back(At(i));
    return entries;
}

// Goes past BankAnzahl to the table's end, so that a stray write behind the loaded entries shows
// up too.
std::vector<Entry> WholeTable()
{
    std::vector<Entry> entries;
    for (std::int32_t i = 1; i <= BankMax; ++i)
        entries.push_back(At(i));
    return entries;
}

// Overwrites the file of data set 1 under a relative name, so the calling tests create a TempDir
// first.
void Load(std::string_view bytes)
{
    TempDir::Write("blz.asc", bytes);
    LadeBankdaten(1);
}

// A known state for tests that check what a load leaves alone: three entries.
const std::vector<std::string> known = {DataLine("10000000", "Alt Eins", "11111", "Altstadt"),
                                        DataLine("20000000", "Alt Zwei", "22222", "Altdorf"),
                                        DataLine("30000000", "Alt Drei", "33333", "Altheim")};

// Line n (from 1) of a large file, each line different.
std::string NumberedLine(int n) { return std::to_string(10000000 + n); }
}  // namespace

TEST(LadeBankdaten, LineAndColumnRules)
{
    const std::string a = DataLine("10000000", "Bundesbank", "10591", "Berlin");
    const std::string b = DataLine("10010010", "Postbank", "10559", "Berlin");
    const Entry ea = EntryOf("10000000", "Bundesbank", "10591", "Berlin");
    const Entry eb = EntryOf("10010010", "Postbank", "10559", "Berlin");
    const std::string longName(58, 'N');
    const std::string hundred = "12345678" + std::string(85, 'n') + "54321" + "Or";
    // Runs of CRs of every length from 0 to 40 before the bytes of a line, and runs longer
    // than the reader's buffer within the line and before its end.
    const auto withCrs = [](std::string_view line) {
        std::string bytes;
        for (std::size_t i = 0; i < line.size(); ++i)
            bytes += std::string(i % 41, '\r') + line[i];
        return bytes;
    };
    const std::string longCrs(100000, '\r');
    const struct {
        const char* what;
        std::string bytes;
        std::vector<Entry> entries;
    } cases[] = {
        {"CR LF", a + "\r\n" + b + "\r\n", {ea, eb}},
        {"LF", a + "\n" + b + "\n", {ea, eb}},
        {"no end on the last line", a + "\r\n" + b, {ea, eb}},
        {"empty line at the end", a + "\r\n\r\n", {ea, {}}},
        {"0x1A after the last line end", a + "\r\n\x1A", {ea}},
        {"0x1A as the first byte", "\x1A" + a + "\r\n", {}},
        {"empty file", "", {}},
        {"CR runs dropped",
         withCrs(a.substr(0, 50)) + longCrs + withCrs(a.substr(50)) + longCrs + "\r\n" + b,
         {ea, eb}},
        {"nothing but CRs", longCrs, {{}}},
        {"7 bytes", "1234567\r\n", {{"1234567", "", "", ""}}},
        {"100 bytes", hundred + "\r\n", {{"12345678", std::string(50, 'n'), "54321", "Or"}}},
        {"name cut at 50", DataLine("1", longName, "1", "x") + "\r\n", {EntryOf("1", longName, "1", "x")}},
        {"bytes kept as they are",
         DataLine(" 1 2 3", "  kleine Bank f\xFCr Stra\337e  ", " 01 ", "m\xFCnchen \xC4") + "\r\n",
         {EntryOf(" 1 2 3", "  kleine Bank f\xFCr Stra\337e  ", " 01 ", "m\xFCnchen \xC4")}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        Load(c.bytes);
        EXPECT_EQ(Loaded(), c.entries) << c.what;
    }
}

TEST(LadeBankdaten, ReadsTheCompleteSetFromItsOwnFile)
{
    // The two files differ in length, so a count of 3 proves which one was read.
    TempDir dir;
    TempDir::Write("blz.asc", Lines({known[0]}));
    TempDir::Write("blz2.asc", Lines(known));
    LadeBankdaten(2);
    EXPECT_EQ(BankAnzahl, 3);
    EXPECT_EQ(At(3), EntryOf("30000000", "Alt Drei", "33333", "Altheim"));
}

TEST(LadeBankdaten, ShorterLoadLeavesLaterEntriesAlone)
{
    TempDir dir;
    Load(Lines(known));
    Load(Lines({DataLine("40000000", "Neu", "44444", "Neustadt")}));
    EXPECT_EQ(BankAnzahl, 1);
    EXPECT_EQ(At(1), EntryOf("40000000", "Neu", "44444", "Neustadt"));
    EXPECT_EQ(At(2), EntryOf("20000000", "Alt Zwei", "22222", "Altdorf"));
    EXPECT_EQ(At(3), EntryOf("30000000", "Alt Drei", "33333", "Altheim"));
}

TEST(LadeBankdaten, HoldsAtMost25000Entries)
{
    TempDir dir;
    std::vector<std::string> lines;
    for (int n = 1; n <= BankMax; ++n)
        lines.push_back(NumberedLine(n));
    Load(Lines(lines));
    EXPECT_EQ(BankAnzahl, BankMax);
    EXPECT_EQ(At(BankMax).blz, NumberedLine(BankMax));

    Load(Lines(known));
    for (auto& line : lines)
        line = "X" + line;
    lines.push_back("X25001");
    const NothingLeftOpen nothingLeftOpen("blz.asc");
    EXPECT_THROW(Load(Lines(lines, "\n")), ERangeError);
    EXPECT_EQ(BankAnzahl, 3);
    EXPECT_EQ(At(1).blz, "X1000000");
    EXPECT_EQ(At(BankMax).blz, "X" + NumberedLine(BankMax).substr(0, 7));
    EXPECT_TRUE(nothingLeftOpen());
}

TEST(LadeBankdaten, OpenErrorsChangeNothing)
{
    const struct {
        const char* what;
        std::function<void()> prepare;
        bool heldForWriting;  // by another program meanwhile
        int code;
        const char* message;
    } cases[] = {
        {"missing file", [] { std::filesystem::remove("blz.asc"); }, false, 2, "Datei nicht gefunden"},
        {"folder",
         [] {
             std::filesystem::remove("blz.asc");
             std::filesystem::create_directory("blz.asc");
         },
         false, 5, "Dateizugriff verweigert"},
        {"held for writing", [] {}, true, 32, "E/A-Fehler 32"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        Load(Lines(known));
        TempDir::Write("blz.asc", Lines({"99999999"}));
        const auto table = WholeTable();
        const NothingLeftOpen nothingLeftOpen("blz.asc");
        c.prepare();
        std::optional<HeldForWriting> writer;
        if (c.heldForWriting) {
            writer.emplace("blz.asc");
            EXPECT_TRUE(writer->held()) << c.what;
        }
        try {
            LadeBankdaten(1);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode(), c.code) << c.what;
            EXPECT_EQ(e.Message(), c.message) << c.what;
        }
        writer.reset();
        EXPECT_EQ(BankAnzahl, 3) << c.what;
        EXPECT_TRUE(WholeTable() == table) << c.what;
        EXPECT_TRUE(nothingLeftOpen()) << c.what;
    }
}

TEST(LadeBankdaten, ReadErrorPartWayKeepsTheLeadingEntriesAndTheCount)
{
#if !defined(_WIN32) && !defined(ZANDREL_WRAP_READ)
    GTEST_SKIP() << "the linker cannot wrap read(), so no read can be made to fail";
#endif
    TempDir dir;
    // Lines of 135 bytes, more than one read's worth; the second read fails.
    std::vector<std::string> lines;
    for (int n = 1; n <= 2000; ++n)
        lines.push_back(DataLine("X" + NumberedLine(n), "Alt", "11111", "Altstadt"));
    Load(Lines(lines));
    for (int n = 1; n <= 2000; ++n)
        lines[static_cast<std::size_t>(n - 1)] = DataLine(NumberedLine(n), "Neu", "44444", "Neustadt");
    TempDir::Write("blz.asc", Lines(lines));
    const NothingLeftOpen nothingLeftOpen("blz.asc");
    failReadsAfter = 1;
    bytesDelivered = 0;
    try {
        LadeBankdaten(1);
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), 30);
    }
    failReadsAfter = -1;
    const auto complete = static_cast<std::int32_t>(bytesDelivered / (lines[0].size() + 2));
    ASSERT_GT(complete, 3);
    ASSERT_LT(complete, 2000);
    EXPECT_EQ(BankAnzahl, 2000);
    EXPECT_EQ(At(1).blz, NumberedLine(1));
    EXPECT_EQ(At(complete).blz, NumberedLine(complete));
    EXPECT_EQ(At(complete + 1).blz, "X" + NumberedLine(complete + 1).substr(0, 7));
    EXPECT_TRUE(nothingLeftOpen());
}

TEST(LadeBankdaten, ClosesTheFileSoItCanBeReplaced)
{
    TempDir dir;
    Load(Lines(known));
    EXPECT_TRUE(HeldByNoOne("blz.asc"));
    TempDir::Write("blz.new", Lines({DataLine("40000000", "Neu", "44444", "Neustadt")}));
    std::filesystem::rename("blz.new", "blz.asc");
    LadeBankdaten(1);
    EXPECT_EQ(Loaded(), std::vector<Entry>{EntryOf("40000000", "Neu", "44444", "Neustadt")});
}

TEST(LadeBankdaten, UnknownDataSetChangesNothing)
{
    TempDir dir;
    Load(Lines(known));
    const auto table = WholeTable();
    // Gives the second set recognisable content, so that treating an unknown number as set 2 would
    // show in the table.
    TempDir::Write("blz2.asc", Lines({"99999999"}));
    for (const int set : {0, 3}) {
        try {
            LadeBankdaten(set);
            ADD_FAILURE() << set << ": no error";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode(), 3);
            EXPECT_EQ(e.Message(), "Ung\xFCltiger Dateiname");
        }
        EXPECT_EQ(BankAnzahl, 3);
        EXPECT_TRUE(WholeTable() == table);
    }
}

// The bounds are those of the table, not of the loaded entries: BankMax is valid however few were
// read.
TEST(BankDaten, IndexOutsideTheTableIsARangeError)
{
    EXPECT_THROW(BankDaten[0], ERangeError);
    EXPECT_THROW(BankDaten[BankMax + 1], ERangeError);
    EXPECT_NO_THROW(BankDaten[1]);
    EXPECT_NO_THROW(BankDaten[BankMax]);
}
