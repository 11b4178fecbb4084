#pragma once
// The program's settings for the information and support windows.

#include "vcl/Forms.h"

inline constexpr char ProduktName[] = "Zandrel";
inline constexpr TColor FensterFarbe = 0xE9E9E9;
inline constexpr TFormBorderStyle FensterRahmen = bsToolWindow;
