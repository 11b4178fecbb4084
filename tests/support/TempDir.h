/*
 * Gives a test an empty directory to work in: the constructor creates it and moves the process
 * there, the destructor moves back and deletes it. Write resolves relative names against the
 * current directory, so files land in the folder only while an object is alive.
 */
#pragma once
// A fresh folder for one test, made the current directory while the object lives.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

class TempDir {
public:
    TempDir()
    {
        // mkdtemp replaces the X's in place, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "zandrel-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~TempDir()
    {
        std::error_code ec;
        // Leaves the folder before deleting it; the error_code overloads report failures without
        // throwing from the destructor.
        std::filesystem::current_path(previous_, ec);
        // Gives the owner full rights again in case a test took them away, which would block the
        // deletion.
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
