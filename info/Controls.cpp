/*
 * Fills a widget's background by changing its own palette and turning on auto-fill.
 */
#include "Controls.h"

#include <QWidget>

void SetPanelColor(QWidget* panel, TColor color)
{
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF));
    panel->setPalette(p);
    panel->setAutoFillBackground(true);
}
