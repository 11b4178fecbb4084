/*
 * Sends each open request to the function held by TestOpener() if one is set, otherwise to
 * ShellExecuteA on Windows or a detached xdg-open elsewhere. All three paths answer on one scale,
 * so callers need only compare with 32.
 */
#include "vcl/Shell.h"

#include <QWidget>

#ifdef _WIN32
#include <shellapi.h>
#include <windows.h>
#undef ShellExecute
#ifdef _MSC_VER
#pragma comment(lib, "shell32.lib")
#endif
#else
#include "vcl/Cp1252.h"
#include <QProcess>
#endif

namespace {
// The local static is constructed on first use, so an opener can be set even during another file's
// static initialization.
std::function<void(const TShellCall&)>& TestOpener()
{
    static std::function<void(const TShellCall&)> opener;
    return opener;
}

// Keeps null apart from empty: null gives nullopt, "" an engaged empty text.
std::optional<AnsiString> Text(const char* text)
{
    return text != nullptr ? std::optional<AnsiString>(text) : std::nullopt;
}

// What ShellExecuteA answers when it succeeds, and when no program is found.
constexpr std::intptr_t Started = 42;
constexpr std::intptr_t NoAssociation = 31;
}  // namespace

void SetShellOpenerForTesting(std::function<void(const TShellCall& call)> opener) { TestOpener() = std::move(opener); }

std::intptr_t ShellExecute(QWidget* owner, const char* operation, const AnsiString& file, const char* parameters,
                           const char* directory, int showCommand)
{
    if (TestOpener()) {
        TestOpener()({owner, Text(operation), file, Text(parameters), Text(directory), showCommand});
        return Started;
    }
#ifdef _WIN32
    HWND window = owner != nullptr ? reinterpret_cast<HWND>(owner->winId()) : nullptr;
    // The HINSTANCE returned is no real handle, just a number, hence the cast.
    return reinterpret_cast<std::intptr_t>(
        ShellExecuteA(window, operation, file.c_str(), parameters, directory, showCommand));
#else
    (void)owner;
    (void)operation;
    (void)parameters;
    (void)directory;
    (void)showCommand;
    // No shell in between: the text is one argument, whatever characters it holds.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {AnsiToQt(file)}) ? Started : NoAssociation;
#endif
}
