#pragma once
// The application object and the form class of our window layer on Qt Widgets.

#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "rtl/SysUtils.h"

class QApplication;
class QAbstractButton;
class QAction;
class QEventLoop;
class QRadioButton;

using TObject = QObject;

// A colour as 0xRRGGBB.
using TColor = std::uint32_t;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TPosition { poDesigned, poScreenCenter, poMainFormCenter };

class TForm;

// Holds the title, the forms and the default error display. One exists per run.
class TApplication {
public:
    // Uses the running QApplication, or makes one that reads nothing from the command line.
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    const AnsiString& Title() const { return title_; }
    void SetTitle(const AnsiString& title) { title_ = title; }

    // Creates a form, owned by the application, and runs its create handler under the guard.
    // The first form created is the main form. The reference, which must outlive the
    // application, is set back to null when the application ends and the form with it.
    template <class T>
    void CreateForm(T*& reference)
    {
        forgets_.emplace_back([&reference] { reference = nullptr; });
        reference = new T();
        Adopt(reference);
    }

    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and runs the message loop until it is closed. Returns the exit code.
    int Run();

    // The default error display: the message, with "." appended when it is not empty and its
    // last byte is greater than ".", under the title, with the error icon and an OK button.
    void ShowException(const AnsiString& message);
    void HandleException(std::exception_ptr error);

    // Tests replace the message box by a recorder. Gets the caption and the text as shown.
    using ErrorSink = std::function<void(const AnsiString& caption, const AnsiString& text)>;
    void SetErrorSink(ErrorSink sink) { errorSink_ = std::move(sink); }

    // The forms, in creation order.
    const std::vector<std::unique_ptr<TForm>>& Forms() const { return forms_; }

private:
    void Adopt(TForm* form);

    std::unique_ptr<QApplication> ownApp_;
    AnsiString title_;
    std::vector<std::unique_ptr<TForm>> forms_;
    std::vector<std::function<void()>> forgets_;  // one per CreateForm, for its reference
    TForm* mainForm_ = nullptr;
    ErrorSink errorSink_;
};

extern TApplication* Application;

// The text the error display shows for a message.
AnsiString ErrorDisplayText(const AnsiString& message);

// Gives a form or a panel a colour of its own; controls on it without one show it too.
void SetControlColor(QWidget* control, TColor color);

// Runs a handler; an exception stops it and goes to the default error display.
void Guarded(const std::function<void()>& handler);

// Binds a click, menu command or radio selection to a handler that runs under the guard.
template <class Form>
void BindClick(QAbstractButton* button, Form* form, void (Form::*handler)(TObject*));
template <class Form>
void BindClick(QAction* action, Form* form, void (Form::*handler)(TObject*));
// A radio button's handler runs only when the button turns from unselected to selected.
template <class Form>
void BindRadioClick(QRadioButton* button, Form* form, void (Form::*handler)(TObject*));

// A window of the program. Its components come from a stored layout (a Designer .ui file);
// the derived class calls InitLayout() once the layout is set up.
class TForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // Handlers, bound by the derived class.
    std::function<void()> OnCreate;
    std::function<void()> OnShow;

    // Shows the window: the show handler runs first, before the window becomes visible.
    void Show();
    // Shows the window modally: the other windows take no input until it is closed.
    void ShowModal();
    // The framework's close operation: ends the program for the main form, hides the others.
    void Close() { close(); }

    TColor Color() const;
    void SetColor(TColor color);
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }

    // False while a modal display of another form blocks this one.
    bool Enabled() const { return blockedBy_ == nullptr; }

    // The controls of the window (direct children of its client area) in tab order.
    QList<QWidget*> TabOrder() const;

protected:
    // Applies what the stored layout says beyond Qt's own properties: the dynamic properties
    // "clientWidth"/"clientHeight" (fixed client size), "fontHeight" (font height in pixels, on
    // the form or any component), "autoSize" (a label sized to its text), "cancel" (a cancel button), "borderStyle" and "position".
    void InitLayout();

    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TApplication;
    void RunCreateHandler();
    void ApplyWindowFlags();
    bool RouteKey(QWidget* focus, QKeyEvent* key);
    QWidget* Neighbour(QWidget* from, bool forward, bool tabStopsOnly) const;
    void PlaceForModal();
    void CentreOnScreen();

    TFormBorderStyle borderStyle_ = bsSizeable;
    TPosition position_ = poDesigned;
    bool shownBefore_ = false;
    bool centreWhenFramed_ = false;
    QPoint closedAt_;
    QEventLoop* modalLoop_ = nullptr;
    TForm* blockedBy_ = nullptr;
};

// --- template definitions ---

#include <QAbstractButton>
#include <QAction>
#include <QRadioButton>

template <class Form>
void BindClick(QAbstractButton* button, Form* form, void (Form::*handler)(TObject*))
{
    QObject::connect(button, &QAbstractButton::clicked, form,
                     [form, handler, button] { Guarded([&] { (form->*handler)(button); }); });
}

template <class Form>
void BindClick(QAction* action, Form* form, void (Form::*handler)(TObject*))
{
    QObject::connect(action, &QAction::triggered, form,
                     [form, handler, action] { Guarded([&] { (form->*handler)(action); }); });
}

template <class Form>
void BindRadioClick(QRadioButton* button, Form* form, void (Form::*handler)(TObject*))
{
    QObject::connect(button, &QAbstractButton::toggled, form, [form, handler, button](bool on) {
        if (on)
            Guarded([&] { (form->*handler)(button); });
    });
}
