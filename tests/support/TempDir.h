#pragma once
// A fresh folder for one test, made the current directory while the object lives.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

class TempDir {
public:
    TempDir()
    {
#ifdef _WIN32
        // No mkdtemp there: the first free name with this process's number.
        const auto temp = std::filesystem::temp_directory_path();
        const std::string stem = "zandrel-" + std::to_string(::_getpid()) + "-";
        int n = 0;
        do
            path_ = temp / (stem + std::to_string(n++));
        while (!std::filesystem::create_directory(path_));
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "zandrel-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
#endif
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    static void Write(const std::filesystem::path& file, std::string_view bytes)
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};
