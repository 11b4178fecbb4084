#pragma once
// Runs an action that brings up a modal window and returns once it is closed, without letting a
// test hang on it.

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "vcl/Forms.h"

struct ModalRun {
    QPointer<QWidget> window;  // the modal window that came up while the action ran, or null
    bool gaveUp = false;       // windows had to be closed by the way out
};

// While the action runs, the first modal window that comes up is handed to `whileUp`, then
// closed if it is still open. The way out: when the action has not returned after a few seconds,
// every window but the main form is closed, and a loop that still does not end is ended.
inline ModalRun WhileModal(const std::function<void()>& action, const std::function<void(QWidget*)>& whileUp = {})
{
    ModalRun run;
    // Two timers: a timer's handler is not entered again while it runs, and `whileUp` may
    // itself end up in a loop that only the way out ends.
    QTimer finder, wayOut;
    QObject::connect(&finder, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return;
        finder.stop();
        run.window = modal;
        if (whileUp)
            whileUp(modal);
        if (modal->isVisible())
            modal->close();
    });
    const QDeadlineTimer closeOthers(5000), endLoops(6000);
    QObject::connect(&wayOut, &QTimer::timeout, [&] {
        if (endLoops.hasExpired()) {
            QCoreApplication::exit(1);
        } else if (closeOthers.hasExpired() && !run.gaveUp) {
            run.gaveUp = true;
            const QWidget* main = Application != nullptr ? Application->MainForm() : nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w != main)
                    w->close();
        }
    });
    finder.start(10);
    wayOut.start(100);
    action();
    return run;
}
