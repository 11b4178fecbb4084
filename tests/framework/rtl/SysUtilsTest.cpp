/*
 * Checks the run-time error texts and codes: a number becomes a German message, exceptions carry
 * these messages, and errno values map to such numbers.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "rtl/SysUtils.h"

TEST(IoErrorMessage, ByCode)
{
    const struct {
        int code;
        const char* message;
    } cases[] = {
        {2, "Datei nicht gefunden"},
        {3, "Ung\xFCltiger Dateiname"},
        {4, "Zu viele ge\366ffnete Dateien"},
        {5, "Dateizugriff verweigert"},
        {100, "Versuch hinter dem Dateiende zu lesen"},
        {101, "Zu wenig Speicherplatz"},
        {106, "Ung\xFCltige numerische Eingabe"},
        {32, "E/A-Fehler 32"},
        {0, "E/A-Fehler 0"},
        {-7, "E/A-Fehler -7"},
        {1005, "E/A-Fehler 1005"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IoErrorMessage(c.code), c.message) << c.code;
        // An exception built from a code must carry the same text as the function gives.
        const EInOutError e(c.code);
        EXPECT_EQ(e.ErrorCode(), c.code);
        EXPECT_EQ(e.Message(), c.message);
    }
}

TEST(Exceptions, Messages)
{
    // The umlaut is an octal escape because a hex one would take the following f as a further
    // digit.
    EXPECT_EQ(ERangeError().Message(), "Fehler bei Bereichspr\374fung");
    EXPECT_EQ(EIntOverflow().Message(), "Integer\374berlauf");
    // Caught as the base class Exception, it still gives its own message.
    try {
        throw ERangeError();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Fehler bei Bereichspr\374fung");
    }
}

TEST(IoCodeFromErrno, Mapping)
{
    // ENOSPC and EROFS come back as errno plus 1000, which keeps them clear of the small codes
    // above them.
    const struct {
        int err;
        int code;
    } cases[] = {
        {ENOENT, 2},
        {ENOTDIR, 3},
        {ENAMETOOLONG, 3},
        {ELOOP, 3},
        {EMFILE, 4},
        {ENFILE, 4},
        {EACCES, 5},
        {EPERM, 5},
        {EISDIR, 5},
        {ENOMEM, 8},
        {EIO, 30},
        {EAGAIN, 32},
        {EWOULDBLOCK, 32},
        {ETXTBSY, 32},
        {ENOSPC, 1000 + ENOSPC},
        {EROFS, 1000 + EROFS},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IoCodeFromErrno(c.err), c.code) << c.err;
}
