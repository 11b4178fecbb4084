#pragma once
// Hands a document or address to the desktop, as the Windows shell's ShellExecuteA does.

#include <cstdint>
#include <functional>

#include "rtl/SysUtils.h"

class QWidget;

#ifndef SW_SHOWNORMAL
inline constexpr int SW_SHOWNORMAL = 1;
#endif

// Opens `file` unchanged with the desktop's opener. On Windows the arguments go to ShellExecuteA
// as they are; elsewhere `xdg-open` gets the text as its only argument and the rest is unused.
// Returns a value greater than 32 when the opener was started.
std::intptr_t ShellExecute(QWidget* owner, const char* operation, const AnsiString& file,
                           const char* parameters, const char* directory, int showCommand);

// Tests replace the opener by a recorder; an empty function restores the desktop's.
void SetShellOpenerForTesting(std::function<void(const AnsiString& file)> opener);
