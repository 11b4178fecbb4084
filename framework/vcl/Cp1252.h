#pragma once
// Every text of the program is 8-bit code page 1252; Qt speaks Unicode. The conversion
// happens here, at the widgets, and nowhere else.

#include <QString>
#include <string_view>

#include "rtl/SysUtils.h"

QString AnsiToQt(std::string_view text);

// A character that code page 1252 cannot hold becomes "?".
AnsiString QtToAnsi(const QString& text);
