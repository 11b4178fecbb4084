#pragma once
// Small helpers shared by the information windows.

#include "vcl/Forms.h"

class QLabel;
class QWidget;

// The labels of these windows size themselves to their text, keeping their left and top.
void SizeLabelsToText(QWidget* root);
void SizeToText(QLabel* label);

// Gives a panel a colour of its own, as the window's colour does not reach it.
void SetPanelColor(QWidget* panel, TColor color);
