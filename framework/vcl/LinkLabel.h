#pragma once
// A label that is clicked like a button: the primary mouse button pressed on it and released
// over it. The second press of a double click is no click, and no key clicks it.

#include <QLabel>

#include "vcl/Forms.h"

class TLinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLinkLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

// Binds a label's click to a handler that runs under the guard.
template <class Form>
void BindClick(TLinkLabel* label, Form* form, void (Form::*handler)(TObject*))
{
    QObject::connect(label, &TLinkLabel::clicked, form,
                     [form, handler, label] { Guarded([&] { (form->*handler)(label); }); });
}
