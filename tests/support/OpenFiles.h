#pragma once
// Whether a file is left open, and another program that holds a file open for writing, on
// Linux and on Windows.

#include <string>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#endif

// Holds an existing file open for writing while it lives, as an editor would: on Linux with a
// lock for writing; on Windows sharing everything, so that only the reader's sharing decides.
class HeldForWriting {
public:
    explicit HeldForWriting(const std::string& name)
    {
#ifdef _WIN32
        handle_ = ::CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        held_ = handle_ != INVALID_HANDLE_VALUE;
#else
        // Not waiting: a reader that left its lock behind fails the test instead of hanging it.
        fd_ = ::open(name.c_str(), O_RDWR);
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
#endif
    }
    ~HeldForWriting()
    {
#ifdef _WIN32
        if (handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_);
#else
        if (fd_ >= 0)
            ::close(fd_);
#endif
    }
    HeldForWriting(const HeldForWriting&) = delete;
    HeldForWriting& operator=(const HeldForWriting&) = delete;

    bool held() const { return held_; }

private:
#ifdef _WIN32
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    int fd_ = -1;
#endif
    bool held_ = false;
};

// Whether no one holds the file any more: on Linux no lock on it; on Windows no handle at all,
// since it opens with no sharing (a folder too). A missing file is held by no one.
inline bool HeldByNoOne(const std::string& name)
{
#ifdef _WIN32
    const HANDLE h = ::CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND;
    ::CloseHandle(h);
    return true;
#else
    const int fd = ::open(name.c_str(), O_RDWR);
    const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0)
        ::close(fd);
    return free;
#endif
}

// Made before an operation on a file, asked after it: whether the operation left nothing open.
// On Linux the process has as many descriptors as before; on Windows, where Wine keeps no
// reliable count of a process's handles, no one holds the file.
class NothingLeftOpen {
public:
#ifdef _WIN32
    explicit NothingLeftOpen(std::string file) : file_(std::move(file)) {}
    bool operator()() const { return HeldByNoOne(file_); }

private:
    std::string file_;
#else
    explicit NothingLeftOpen(const std::string&) : before_(Descriptors()) {}
    bool operator()() const { return Descriptors() == before_; }

private:
    static int Descriptors()
    {
        int n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
            ++n;
        return n;
    }
    int before_;
#endif
};
