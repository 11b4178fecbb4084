#include "Controls.h"

#include <QLabel>

void SizeToText(QLabel* label)
{
    label->resize(label->sizeHint());
}

void SizeLabelsToText(QWidget* root)
{
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->pixmap().isNull())
            SizeToText(label);
}

void SetPanelColor(QWidget* panel, TColor color)
{
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF));
    panel->setPalette(p);
    panel->setAutoFillBackground(true);
}
