#pragma once
// Reading a text file by lines: a line ends at LF or CR LF, a CR that is not followed by LF is
// dropped, a byte 0x1A (the end-of-file mark of DOS text files) where a line would begin ends
// the file, and the last line needs no line end.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "rtl/SysUtils.h"

class TTextReader {
public:
    static constexpr std::size_t KeepAll = static_cast<std::size_t>(-1);

    // Opens an existing file read-only, shared with readers only. Raises EInOutError.
    explicit TTextReader(const AnsiString& fileName);
    ~TTextReader();
    TTextReader(const TTextReader&) = delete;
    TTextReader& operator=(const TTextReader&) = delete;

    // True at the end of the data or at a byte 0x1A where a line begins. Raises EInOutError.
    // Inline for the usual case, the next line already in the buffer: the loader asks before
    // every line.
    bool Eof() { return (pos_ < end_ && buffer_[pos_] != '\x1A') ? false : EofSlow(); }

    // Reads the next line into line, without its line end. Only the first keep bytes of the line
    // are stored; the rest is skipped, so memory stays bounded whatever the line's length.
    void ReadLn(AnsiString& line, std::size_t keep = KeepAll);

    // The same, but returns the kept bytes in place where it can: the view points into the
    // reader's buffer or into line, and is valid until the next call on the reader.
    // Inline for the usual case, without copying: the line ends in the buffer with LF or CR LF
    // and holds no other CR.
    std::string_view ReadLnView(AnsiString& line, std::size_t keep = KeepAll)
    {
        if (pos_ < end_) {
            const char* start = buffer_.get() + pos_;
            const char* end = buffer_.get() + end_;
            const char* brk = findLineBreak_(start, end, lastLength_);
            std::size_t lineEnd = 0;
            if (brk < end && *brk == '\n')
                lineEnd = 1;
            else if (end - brk >= 2 && brk[1] == '\n')
                lineEnd = 2;
            if (lineEnd != 0) {
                const auto length = static_cast<std::size_t>(brk - start);
                pos_ += length + lineEnd;
                lastLength_ = length;
                return {start, std::min(length, keep)};
            }
        }
        return ReadLnCopy(line, keep);
    }

    void Close() noexcept;

private:
    // The first LF or CR in [p, end), or end, by the fastest search the processor has; guess is
    // where it is likely to be, the length of the line before.
    using LineBreakFinder = const char* (*)(const char* p, const char* end, std::size_t guess) noexcept;
    static const LineBreakFinder findLineBreak_;

    std::string_view ReadLnCopy(AnsiString& line, std::size_t keep);  // every other case
    bool Fill();                                                      // false at the end of the data
    bool EofSlow();

#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool dataEnded_ = false;
    std::size_t lastLength_ = 0;  // of the last line read in place
};
