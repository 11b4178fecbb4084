// The loader against two floors measured in the same run: reading the same file and finding its
// line ends, storing nothing; and the whole job done by hand, the four fields' bytes copied
// into a table of the loader's layout. Also a file of nothing but CR bytes against one of the
// same size without any line end: dropping CRs should cost about what finding no LF costs.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BankDaten.h"

namespace {
constexpr std::size_t BufferSize = 64 * 1024;
constexpr std::size_t RunSize = 64 * 1024 * 1024;

// The real complete set repeated and cut to 25000 lines; lines of its shape when it is missing.
std::string TableBytes()
{
    std::vector<std::string> source;
    std::ifstream in(ZANDREL_DATA_FILE, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        source.push_back(line + "\n");
    if (source.empty()) {
        for (int n = 0; n < 1000; ++n) {
            char line[160];
            std::snprintf(line, sizeof line, "%08d%-58s%-27s%05d%-35s\r\n", 10000000 + n,
                          "Beispielbank f\xFCr Stra\337enbau", "Beispielbank", 10000 + n, "Beispielstadt");
            source.push_back(line);
        }
    }
    std::string bytes;
    for (std::size_t i = 0; i < static_cast<std::size_t>(BankMax); ++i)
        bytes += source[i % source.size()];
    return bytes;
}

// A private folder for every file below, removed at exit.
const std::filesystem::path& Root()
{
    static const std::filesystem::path root = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "zandrel-bench-XXXXXX").string();
        if (::mkdtemp(dir.data()) == nullptr)
            std::abort();
        return std::filesystem::path(dir);
    }();
    // Registered once root stands, so that it runs before root is destroyed.
    [[maybe_unused]] static const bool removedAtExit = [] {
        return std::atexit([] { std::filesystem::remove_all(root); }) == 0;
    }();
    return root;
}

// A folder of Root() holding blz.asc as write makes it.
std::string MakeFolder(const char* name, const std::function<void(std::ofstream&)>& write)
{
    const std::filesystem::path dir = Root() / name;
    std::filesystem::create_directory(dir);
    std::ofstream out(dir / "blz.asc", std::ios::binary);
    write(out);
    if (!out)
        std::abort();
    return dir.string();
}

// count bytes of one value, written a buffer at a time so that the run costs no memory here.
void WriteRun(std::ofstream& out, char value, std::size_t count)
{
    const std::string block(BufferSize, value);
    for (std::size_t left = count; left != 0; left -= std::min(left, block.size()))
        out.write(block.data(), static_cast<std::streamsize>(std::min(left, block.size())));
}

const std::string& TableFolder()
{
    static const std::string dir = MakeFolder("table", [](std::ofstream& out) {
        const std::string bytes = TableBytes();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    });
    return dir;
}

const std::string& CrRunFolder()
{
    static const std::string dir = MakeFolder("cr-run", [](std::ofstream& out) { WriteRun(out, '\r', RunSize); });
    return dir;
}

const std::string& NoLineEndFolder()
{
    static const std::string dir = MakeFolder("no-line-end", [](std::ofstream& out) { WriteRun(out, 'x', RunSize); });
    return dir;
}

// On a shared machine the fastest repetition is the steadiest measure.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// The loader reads blz.asc from the current directory.
void BM_LadeBankdaten(benchmark::State& state, const std::string& (*folder)(), std::int32_t lines)
{
    if (::chdir(folder().c_str()) != 0)
        std::abort();
    for (auto _ : state) {
        LadeBankdaten(1);
        benchmark::DoNotOptimize(BankAnzahl);
    }
    if (BankAnzahl != lines)
        state.SkipWithError("not the expected number of entries");
}

void BM_Floor_ReadAndSplit(benchmark::State& state)
{
    const std::string name = TableFolder() + "/blz.asc";
    const std::unique_ptr<char[]> buffer(new char[BufferSize]);
    for (auto _ : state) {
        const int fd = ::open(name.c_str(), O_RDONLY);
        std::size_t lines = 0;
        ssize_t got;
        while ((got = ::read(fd, buffer.get(), BufferSize)) > 0) {
            const char* p = buffer.get();
            const char* const end = p + got;
            while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
                ++lines;
                p = static_cast<const char*>(lf) + 1;
            }
        }
        ::close(fd);
        benchmark::DoNotOptimize(lines);
    }
}

// The fields' bytes of one line (its CR LF or LF taken off), cut short where the line ends.
void Store(TBankSatz& entry, const char* line, const char* end)
{
    if (end != line && end[-1] == '\r')
        --end;
    const auto length = static_cast<std::size_t>(end - line);
    if (length >= 127) {  // a full line, the usual case: fixed sizes, as a copy by hand would do
        entry.BLZ.Assign(line, 8);
        entry.Bankname.Assign(line + 8, 50);
        entry.PLZ.Assign(line + 93, 5);
        entry.Ort.Assign(line + 98, 29);
        return;
    }
    const auto put = [&](auto& field, std::size_t from, std::size_t count) {
        field.Assign(line + from - 1, from > length ? 0 : std::min(count, length - from + 1));
    };
    put(entry.BLZ, 1, 8);
    put(entry.Bankname, 9, 50);
    put(entry.PLZ, 94, 5);
    put(entry.Ort, 99, 29);
}

std::array<TBankSatz, BankMax> handTable;

// Each buffer is split at its LFs; a line not yet ended moves to the front for the next read.
void BM_Floor_ReadSplitAndCopy(benchmark::State& state)
{
    const std::string name = TableFolder() + "/blz.asc";
    const std::unique_ptr<char[]> buffer(new char[BufferSize]);
    std::size_t lines = 0;
    for (auto _ : state) {
        const int fd = ::open(name.c_str(), O_RDONLY);
        lines = 0;
        std::size_t carried = 0;
        ssize_t got;
        while ((got = ::read(fd, buffer.get() + carried, BufferSize - carried)) > 0) {
            const char* p = buffer.get();
            const char* const end = p + carried + got;
            while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
                Store(handTable.at(lines++), p, static_cast<const char*>(lf));
                p = static_cast<const char*>(lf) + 1;
            }
            carried = static_cast<std::size_t>(end - p);
            if (carried == BufferSize)
                std::abort();  // a line longer than the buffer: not in this file
            std::memmove(buffer.get(), p, carried);
        }
        ::close(fd);
        if (carried != 0)
            Store(handTable.at(lines++), buffer.get(), buffer.get() + carried);
        benchmark::DoNotOptimize(handTable);
    }
    // The same job as the loader's: the same entries.
    if (::chdir(TableFolder().c_str()) != 0)
        std::abort();
    LadeBankdaten(1);
    const auto same = [](const TBankSatz& a, const TBankSatz& b) {
        return a.BLZ == b.BLZ && a.Bankname == b.Bankname && a.PLZ == b.PLZ && a.Ort == b.Ort;
    };
    for (std::int32_t i = 1; i <= BankMax; ++i)
        if (lines != static_cast<std::size_t>(BankMax) ||
            !same(handTable[static_cast<std::size_t>(i - 1)], BankDaten[i])) {
            state.SkipWithError("not the loader's table");
            break;
        }
}
}  // namespace

BENCHMARK_CAPTURE(BM_LadeBankdaten, table, TableFolder, BankMax)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Floor_ReadAndSplit)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Floor_ReadSplitAndCopy)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(BM_LadeBankdaten, cr_run, CrRunFolder, 1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(BM_LadeBankdaten, no_line_end, NoLineEndFolder, 1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK_MAIN();
