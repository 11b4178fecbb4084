#pragma once
// A helper shared by the information windows.

#include "vcl/Forms.h"

class QWidget;

// Gives a panel a colour of its own, as the window's colour does not reach it.
void SetPanelColor(QWidget* panel, TColor color);
