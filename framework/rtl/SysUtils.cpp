#include "rtl/SysUtils.h"

#include <cerrno>
#include <cstdio>

EInOutError::EInOutError(int code) : Exception(IoErrorMessage(code)), code_(code) {}

ERangeError::ERangeError() : Exception("Fehler bei Bereichspr\374fung") {}

EIntOverflow::EIntOverflow() : Exception("Integer\374berlauf") {}

AnsiString IoErrorMessage(int code)
{
    switch (code) {
    case IoCode::FileNotFound: return "Datei nicht gefunden";
    case IoCode::InvalidName: return "Ung\xFCltiger Dateiname";
    case IoCode::TooManyOpenFiles: return "Zu viele ge\366ffnete Dateien";
    case IoCode::AccessDenied: return "Dateizugriff verweigert";
    case IoCode::ReadBeyondEof: return "Versuch hinter dem Dateiende zu lesen";
    case IoCode::DiskFull: return "Zu wenig Speicherplatz";
    case IoCode::InvalidNumericInput: return "Ung\xFCltige numerische Eingabe";
    default: break;
    }
    char text[32];
    std::snprintf(text, sizeof text, "E/A-Fehler %d", code);
    return text;
}

int IoCodeFromErrno(int err)
{
    switch (err) {
    case ENOENT: return IoCode::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: return IoCode::InvalidName;
    case EMFILE:
    case ENFILE: return IoCode::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR: return IoCode::AccessDenied;
    case ENOMEM: return IoCode::NotEnoughMemory;
    case EIO: return IoCode::ReadFault;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Where both macros share a value, a second case label would not compile.
    case EWOULDBLOCK:
#endif
    case ETXTBSY: return IoCode::SharingViolation;
    // The offset keeps errno 32 (1032) apart from SharingViolation.
    default: return IoCode::OtherBase + err;
    }
}
