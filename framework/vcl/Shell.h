#pragma once
// Hands a document or address to the desktop, as the Windows shell's ShellExecuteA does.

#include <cstdint>
#include <functional>
#include <optional>

#include "rtl/SysUtils.h"

class QWidget;

#ifndef SW_SHOWNORMAL
inline constexpr int SW_SHOWNORMAL = 1;
#endif

// Opens `file` unchanged with the desktop's opener. On Windows the arguments go to ShellExecuteA
// as they are; elsewhere `xdg-open` gets the text as its only argument and the rest is unused.
// Returns a value greater than 32 when the opener was started.
std::intptr_t ShellExecute(QWidget* owner, const char* operation, const AnsiString& file, const char* parameters,
                           const char* directory, int showCommand);

// One call as a test sees it: every argument, a null text as none.
struct TShellCall {
    QWidget* owner = nullptr;
    std::optional<AnsiString> operation;
    AnsiString file;
    std::optional<AnsiString> parameters;
    std::optional<AnsiString> directory;
    int showCommand = 0;
};

// Tests replace the opener by a recorder of the whole call; an empty function restores the
// desktop's.
void SetShellOpenerForTesting(std::function<void(const TShellCall& call)> opener);
