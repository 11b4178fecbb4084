// Loading a full table (25000 lines) against the floor: reading the same file and finding its
// line ends, storing nothing.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BankDaten.h"

namespace {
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
            std::snprintf(line, sizeof line, "%08d%-58s%-27s%05d%-35s\r\n", 10000000 + n, "Beispielbank f\xFCr Stra\xDF" "enbau",
                          "Beispielbank", 10000 + n, "Beispielstadt");
            source.push_back(line);
        }
    }
    std::string bytes;
    for (std::size_t i = 0; i < static_cast<std::size_t>(BankMax); ++i)
        bytes += source[i % source.size()];
    return bytes;
}

// A private folder holding blz.asc, the current directory from the first use on.
const std::string& File()
{
    static const std::string name = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "zandrel-bench-XXXXXX").string();
        if (::mkdtemp(dir.data()) == nullptr || ::chdir(dir.c_str()) != 0)
            std::abort();
        const std::string bytes = TableBytes();
        std::ofstream("blz.asc", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        static const std::string folder = dir;
        std::atexit([] { std::filesystem::remove_all(folder); });
        return std::string("blz.asc");
    }();
    return name;
}

// On a shared machine the fastest repetition is the steadiest measure.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void BM_LadeBankdaten(benchmark::State& state)
{
    File();
    for (auto _ : state) {
        LadeBankdaten(1);
        benchmark::DoNotOptimize(BankAnzahl);
    }
    if (BankAnzahl != BankMax)
        state.SkipWithError("not a full table");
}

void BM_Floor_ReadAndSplit(benchmark::State& state)
{
    const std::string& name = File();
    constexpr std::size_t BufferSize = 64 * 1024;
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
}  // namespace

BENCHMARK(BM_LadeBankdaten)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Floor_ReadAndSplit)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK_MAIN();
