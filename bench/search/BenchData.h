#pragma once
// The data files of the search benchmarks, made from the Bundesbank file that Debian's
// libktoblzcheck1v5 ships: the complete set as converted, and a full table of 25000 entries
// made of the complete set repeated.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Bench {

namespace fs = std::filesystem;

// The newest blz_DATE.txt, or an empty path.
inline fs::path BundesbankFile()
{
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(ZANDREL_BLZ_DIR, ec))
        if (e.path().filename().string().starts_with("blz_") && e.path().extension() == ".txt")
            found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found.empty() ? fs::path() : found.back();
}

inline std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A private folder with complete/ (blz.asc, blz2.asc as converted) and table/ (blz.asc as
// converted, blz2.asc with 25000 lines). Removed at exit. Aborts when the source is missing.
class DataDirs {
public:
    DataDirs()
    {
        const fs::path source = BundesbankFile();
        if (source.empty()) {
            std::fprintf(stderr, "no blz_*.txt in %s (package libktoblzcheck1v5)\n", ZANDREL_BLZ_DIR);
            std::exit(1);
        }
        std::string pattern = (fs::temp_directory_path() / "zandrel-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root_ = pattern;
        const std::string convert =
            std::string("'") + ZANDREL_BLZ_CONVERT + "' '" + source.string() + "' '" + complete().string() + "'";
        if (std::system(convert.c_str()) != 0)
            std::abort();
        fs::create_directories(table());
        fs::copy_file(complete() / "blz.asc", table() / "blz.asc");
        WriteAll(table() / "blz2.asc", Repeated(ReadAll(complete() / "blz2.asc"), 25000));
    }
    ~DataDirs()
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    DataDirs(const DataDirs&) = delete;
    DataDirs& operator=(const DataDirs&) = delete;

    fs::path complete() const { return root_ / "complete"; }
    fs::path table() const { return root_ / "table"; }

    // The lines of bytes, repeated from the start until there are count of them.
    static std::string Repeated(const std::string& bytes, std::size_t count)
    {
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t lf = bytes.find('\n', at);
            const std::size_t end = lf == std::string::npos ? bytes.size() : lf + 1;
            lines.push_back(bytes.substr(at, end - at));
            at = end;
        }
        std::string out;
        for (std::size_t i = 0; i < count && !lines.empty(); ++i)
            out += lines[i % lines.size()];
        return out;
    }

private:
    fs::path root_;
};

}  // namespace Bench
