#pragma once
// Exceptions of the run-time library. Every message is 8-bit code page 1252 text.

#include <stdexcept>
#include <string>

using AnsiString = std::string;

class Exception : public std::exception {
public:
    explicit Exception(AnsiString message) : message_(std::move(message)) {}
    const AnsiString& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    AnsiString message_;
};

// A failed file operation, with its error code (see IoCode).
class EInOutError : public Exception {
public:
    explicit EInOutError(int code);
    int ErrorCode() const noexcept { return code_; }

private:
    int code_;
};

// A table index outside its bounds.
class ERangeError : public Exception {
public:
    ERangeError();
};

class EIntOverflow : public Exception {
public:
    EIntOverflow();
};

// The message of an I/O error code: "Datei nicht gefunden" for 2, "E/A-Fehler %d" for codes
// without a text of their own.
AnsiString IoErrorMessage(int code);

// Error codes of the file layer: Windows' error numbers (2 to 32) and the run-time library's
// own I/O error numbers (100 and up), which the messages are keyed by. A failure gets the
// same code and message on every system.
namespace IoCode {
inline constexpr int FileNotFound = 2;
inline constexpr int InvalidName = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int NotEnoughMemory = 8;
inline constexpr int ReadFault = 30;
inline constexpr int SharingViolation = 32;
inline constexpr int ReadBeyondEof = 100;
inline constexpr int DiskFull = 101;
inline constexpr int InvalidNumericInput = 106;
// Any other system error e becomes OtherBase + e ("E/A-Fehler 1xxx"); as e is the system's own
// number, the same failure may show another number on another system.
inline constexpr int OtherBase = 1000;
}  // namespace IoCode

// Maps a POSIX errno value to the file layer's code (see IoCode).
int IoCodeFromErrno(int err);
