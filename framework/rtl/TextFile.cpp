#include "rtl/TextFile.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
constexpr std::size_t BufferSize = 64 * 1024;
constexpr char CtrlZ = '\x1A';

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Of the 32 bytes from p, those that are LF or CR, as bytes of all ones.
__attribute__((target("avx2"))) inline __m256i LineBreakBytes(const char* p) noexcept
{
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    return _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n')), _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r')));
}

// The first LF or CR in [p, end), or end: one pass finds both.
__attribute__((target("avx2"))) const char* FindLineBreakAvx2(const char* p, const char* end) noexcept
{
    for (; end - p >= 32; p += 32) {
        const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(LineBreakBytes(p)));
        if (mask != 0)
            return p + __builtin_ctz(mask);
    }
    for (; p < end; ++p)
        if (*p == '\n' || *p == '\r')
            return p;
    return end;
}

// True when the n bytes from p, n >= 32, hold no LF and no CR. The last block of 32 overlaps the
// one before, so the loop runs as often for every line of one length and its exit is foreseen.
__attribute__((target("avx2"))) bool NoLineBreakAvx2(const char* p, std::size_t n) noexcept
{
    const char* const last = p + n - 32;
    __m256i any = LineBreakBytes(last);
    for (; p < last; p += 32)
        any = _mm256_or_si256(any, LineBreakBytes(p));
    return _mm256_testz_si256(any, any) != 0;
}

// The lines of a fixed-column file are all of one length: the break is first checked for where the
// line before had its own, by a loop whose exit is foreseen, and searched for only when it is not
// there. Lines shorter than one block are searched for at once.
__attribute__((target("avx2"))) const char* FindLineBreakAfterAvx2(const char* p, const char* end,
                                                                   std::size_t guess) noexcept
{
    if (guess >= 32 && static_cast<std::size_t>(end - p) > guess && (p[guess] == '\n' || p[guess] == '\r') &&
        NoLineBreakAvx2(p, guess))
        return p + guess;
    return FindLineBreakAvx2(p, end);
}

// The first byte in [p, end) that is not a CR, or end.
__attribute__((target("avx2"))) const char* SkipCrsAvx2(const char* p, const char* end) noexcept
{
    const __m256i cr = _mm256_set1_epi8('\r');
    for (; end - p >= 32; p += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const auto other = ~static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, cr)));
        if (other != 0)
            return p + __builtin_ctz(other);
    }
    while (p < end && *p == '\r')
        ++p;
    return p;
}

// AVX2 instructions fault on a processor without them. Until this initializer has run the value is
// false, so an earlier search takes the memchr path, with the same result.
const bool hasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

// Without AVX2, two memchr calls: the first LF, then the first CR before it.
const char* FindLineBreak(const char* p, const char* end, std::size_t /*guess*/) noexcept
{
    const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    const char* lineEnd = lf != nullptr ? static_cast<const char*>(lf) : end;
    const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(lineEnd - p));
    return cr != nullptr ? static_cast<const char*>(cr) : lineEnd;
}

// The first byte in [p, end) that is not a CR, or end: a run of CRs, all of them dropped, is
// passed over at the speed of a search, not a byte at a time.
const char* SkipCrs(const char* p, const char* end) noexcept
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (hasAvx2)
        return SkipCrsAvx2(p, end);
#endif
    constexpr std::uint64_t crs = 0x0D0D0D0D0D0D0D0DULL;
    for (; end - p >= 32; p += 32) {
        std::uint64_t words[4];
        std::memcpy(words, p, sizeof words);
        if (((words[0] ^ crs) | (words[1] ^ crs) | (words[2] ^ crs) | (words[3] ^ crs)) != 0)
            break;
    }
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (const std::uint64_t other = word ^ crs; other != 0)
            return p +
                   (std::endian::native == std::endian::little ? std::countr_zero(other) : std::countl_zero(other)) / 8;
    }
    while (p < end && *p == '\r')
        ++p;
    return p;
}

#ifdef _WIN32
// The system's codes are the file layer's: 2, 3, 5 and 32 mean the same there. The caller reads
// the code as the argument, before the exception is allocated, which may change it.
[[noreturn]] void Fail(DWORD err) { throw EInOutError(static_cast<int>(err)); }
#else
[[noreturn]] void Fail(int err) { throw EInOutError(IoCodeFromErrno(err)); }

// ENOENT for a missing folder on the way is an invalid name, not a missing file.
int OpenErrorCode(const AnsiString& fileName, int err)
{
    if (err == ENOENT) {
        const auto slash = fileName.find_last_of('/');
        // A slash at index 0 means the file sits in the root, which needs no check. For
        // "/data/a.txt" the folder tested is "/data".
        if (slash != AnsiString::npos && slash != 0) {
            struct stat st {};
            if (::stat(fileName.substr(0, slash).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
                return IoCode::InvalidName;
        }
    }
    return IoCodeFromErrno(err);
}

// A shared lock on both lock kinds a writer may hold: a file that another program has locked
// for writing is refused, as a sharing violation.
void LockShared(int fd)
{
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        Fail(errno);
    // The zeroed fields matter: l_start and l_len of 0 cover the whole file however it grows, and
    // F_OFD_SETLK requires l_pid to be 0.
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
    const int command = F_OFD_SETLK;
#else
    const int command = F_SETLK;
#endif
    // POSIX lets a conflicting lock report EACCES or EAGAIN; both become EAGAIN, so that a
    // conflict yields one error code.
    if (::fcntl(fd, command, &lock) != 0)
        Fail(errno == EACCES ? EAGAIN : errno);
}
#endif
}  // namespace

const TTextReader::LineBreakFinder TTextReader::findLineBreak_ =
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    hasAvx2 ? FindLineBreakAfterAvx2 :
#endif
            FindLineBreak;

TTextReader::TTextReader(const AnsiString& fileName) : buffer_(new char[BufferSize])
{
#ifdef _WIN32
    HANDLE h = ::CreateFileA(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        Fail(::GetLastError());
    handle_ = h;
#else
    // Non-blocking open, so that a FIFO of that name cannot hang the program.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        throw EInOutError(OpenErrorCode(fileName, errno));
    fd_ = fd;
    try {
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            Fail(errno);
        // Only plain files are data files: a folder, a device or a pipe is refused.
        if (!S_ISREG(st.st_mode))
            throw EInOutError(IoCode::AccessDenied);
        LockShared(fd);
    } catch (...) {
        Close();
        throw;
    }
#endif
}

TTextReader::~TTextReader() { Close(); }

// Can be called repeatedly. Setting dataEnded_ makes later reads return an empty line instead of
// letting Fill use a closed handle.
void TTextReader::Close() noexcept
{
#ifdef _WIN32
    if (handle_ != nullptr) {
        ::CloseHandle(static_cast<HANDLE>(handle_));
        handle_ = nullptr;
    }
#else
    if (fd_ >= 0) {
        ::close(fd_);  // drops both locks
        fd_ = -1;
    }
#endif
    dataEnded_ = true;
    pos_ = end_ = 0;
}

bool TTextReader::Fill()
{
    if (dataEnded_)
        return false;
    pos_ = end_ = 0;
#ifdef _WIN32
    DWORD got = 0;
    if (!::ReadFile(static_cast<HANDLE>(handle_), buffer_.get(), static_cast<DWORD>(BufferSize), &got, nullptr))
        Fail(::GetLastError());
    const std::size_t n = got;
#else
    ssize_t got;
    do {
        got = ::read(fd_, buffer_.get(), BufferSize);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        Fail(errno);
    const auto n = static_cast<std::size_t>(got);
#endif
    if (n == 0) {
        dataEnded_ = true;
        return false;
    }
    end_ = n;
    return true;
}

bool TTextReader::EofSlow()
{
    if (pos_ == end_ && !Fill())
        return true;
    if (buffer_[pos_] == CtrlZ) {
        dataEnded_ = true;
        pos_ = end_ = 0;
        return true;
    }
    return false;
}

void TTextReader::ReadLn(AnsiString& line, std::size_t keep)
{
    const std::string_view kept = ReadLnView(line, keep);
    // A line gathered by the slow path is already in line; only a view into the buffer needs
    // copying.
    if (kept.data() != line.data())
        line.assign(kept);
}

std::string_view TTextReader::ReadLnCopy(AnsiString& line, std::size_t keep)
{
    line.clear();
    for (;;) {
        if (pos_ == end_ && !Fill())
            return line;
        // CRs at the front are dropped and hold no LF: a run of them is passed over before the
        // search for the LF would go through it too.
        const char* start = SkipCrs(buffer_.get() + pos_, buffer_.get() + end_);
        pos_ = static_cast<std::size_t>(start - buffer_.get());
        const std::size_t available = end_ - pos_;
        const auto* lf = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t segment = lf != nullptr ? static_cast<std::size_t>(lf - start) : available;

        // Store what the line may still keep, without its CRs.
        const char* p = start;
        const char* const segmentEnd = start + segment;
        while (p < segmentEnd && line.size() < keep) {
            const std::size_t room = keep - line.size();
            const std::size_t span = std::min<std::size_t>(room, static_cast<std::size_t>(segmentEnd - p));
            const auto* cr = static_cast<const char*>(std::memchr(p, '\r', span));
            if (cr == nullptr) {
                line.append(p, span);
                p += span;
            } else {
                line.append(p, static_cast<std::size_t>(cr - p));
                p = SkipCrs(cr + 1, segmentEnd);
            }
        }

        if (lf != nullptr) {
            pos_ += segment + 1;
            return line;
        }
        pos_ = end_;
    }
}
