#include "vcl/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QWindow>
#include <new>

#include "vcl/Cp1252.h"

TApplication* Application = nullptr;

namespace {
// QApplication keeps references to these for its whole life.
int fakeArgc = 1;
char fakeProgram[] = "zandrel";
char* fakeArgv[] = {fakeProgram, nullptr};

void SetUpLook()
{
    // One look on every desktop. The layouts name MS Sans Serif and Arial; where those are not
    // installed, the nearest fonts stand in (Liberation Sans has Arial's widths).
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QFont::insertSubstitutions("MS Sans Serif", {"Microsoft Sans Serif", "Liberation Sans", "Arial"});
    QFont::insertSubstitutions("arial", {"Arial", "Liberation Sans"});
    QFont::insertSubstitutions("Arial", {"Liberation Sans"});
}

QWidget* PushButtonOrNull(QWidget* w) { return qobject_cast<QPushButton*>(w); }

// The stored layouts name these settings as the enumerations do; the index of a name is its value.
constexpr const char* BorderStyleNames[] = {"bsNone",   "bsSingle",     "bsSizeable",
                                            "bsDialog", "bsToolWindow", "bsSizeToolWin"};
constexpr const char* PositionNames[] = {"poDesigned", "poScreenCenter", "poMainFormCenter"};

// A layout's named setting, if it has one. A name that is not in the list is a fault of the
// layout: it is reported and the setting keeps its default.
template <typename Enum, std::size_t N>
void ReadNamedProperty(const QObject& form, const char* property, const char* const (&names)[N], Enum& value)
{
    const QVariant v = form.property(property);
    if (!v.isValid())
        return;
    const QByteArray name = v.toString().toLatin1();
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i]) {
            value = static_cast<Enum>(i);
            return;
        }
    qWarning("%s: unknown %s \"%s\"", qPrintable(form.objectName()), property, name.constData());
}
}  // namespace

AnsiString ErrorDisplayText(const AnsiString& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        return message + ".";
    return message;
}

void Guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        if (Application != nullptr)
            Application->HandleException(std::current_exception());
    }
}

// ---------------------------------------------------------------------------------------------

TApplication::TApplication()
{
    if (QCoreApplication::instance() == nullptr)
        ownApp_ = std::make_unique<QApplication>(fakeArgc, fakeArgv);
    QApplication::setQuitOnLastWindowClosed(false);
    SetUpLook();
    // The program's icon, under MAINICON, its name in the Windows resource script too.
    if (QFile::exists(":/MAINICON"))
        QApplication::setWindowIcon(QIcon(":/MAINICON"));
    Application = this;
}

TApplication::~TApplication()
{
    // Forms go first, the newest first, then the references to them; the QApplication last.
    while (!forms_.empty())
        forms_.pop_back();
    for (const auto& forget : forgets_)
        forget();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Adopt(TForm* form)
{
    forms_.emplace_back(form);
    if (mainForm_ == nullptr) {
        mainForm_ = form;
        form->ApplyWindowFlags();  // the main form keeps a normal window, for its taskbar entry
    }
    form->RunCreateHandler();
}

int TApplication::Run()
{
    if (mainForm_ == nullptr)
        return 0;
    mainForm_->Show();
    QApplication::exec();
    return 0;
}

void TApplication::ShowException(const AnsiString& message)
{
    const AnsiString text = ErrorDisplayText(message);
    if (errorSink_) {
        errorSink_(title_, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, AnsiToQt(title_), AnsiToQt(text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void TApplication::HandleException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        ShowException(e.Message());
    } catch (const std::bad_alloc&) {
        ShowException("Zu wenig Arbeitsspeicher");
    } catch (const std::exception& e) {
        ShowException(e.what());
    } catch (...) {
        ShowException("Unbekannter Fehler");
    }
}

// ---------------------------------------------------------------------------------------------

TForm::TForm(QWidget* parent) : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    qApp->installEventFilter(this);
}

TForm::~TForm()
{
    if (modalLoop_ != nullptr)
        modalLoop_->quit();
}

void TForm::RunCreateHandler()
{
    if (OnCreate)
        Guarded(OnCreate);
}

void TForm::InitLayout()
{
    const auto fontHeight = [](QWidget* w) {
        const QVariant h = w->property("fontHeight");
        if (h.isValid()) {
            QFont f = w->font();
            f.setPixelSize(h.toInt());
            w->setFont(f);
        }
    };
    fontHeight(this);
    for (QWidget* w : findChildren<QWidget*>())
        fontHeight(w);
    // Labels marked "autoSize" keep their left and top and take the size of their text.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->property("autoSize").toBool())
            label->resize(label->sizeHint());
    // The stand-in fonts run a little wider than the fonts the layouts name: a radio button's
    // caption must not be cut, so the button grows to the right where it needs to.
    for (QRadioButton* radio : findChildren<QRadioButton*>())
        if (radio->sizeHint().width() > radio->width())
            radio->resize(radio->sizeHint().width(), radio->height());

    ReadNamedProperty(*this, "borderStyle", BorderStyleNames, borderStyle_);
    ReadNamedProperty(*this, "position", PositionNames, position_);

    // Only the selected radio button is a tab stop.
    for (QRadioButton* radio : findChildren<QRadioButton*>()) {
        const auto tabStop = [radio](bool on) { radio->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus); };
        tabStop(radio->isChecked());
        connect(radio, &QAbstractButton::toggled, this, tabStop);
    }

    const QVariant cw = property("clientWidth");
    const QVariant ch = property("clientHeight");
    if (cw.isValid() && ch.isValid() && centralWidget() != nullptr) {
        centralWidget()->setFixedSize(cw.toInt(), ch.toInt());
        adjustSize();
        setFixedSize(sizeHint());
    }
    ApplyWindowFlags();
}

void TForm::ApplyWindowFlags()
{
    const bool visible = isVisible();
    Qt::WindowFlags flags = Qt::Window;
    switch (borderStyle_) {
    case bsNone: flags |= Qt::FramelessWindowHint; break;
    case bsToolWindow:
    case bsSizeToolWin:
        // A small caption with only a close box. The main form stays a normal window, so that
        // the program keeps its taskbar entry.
        if (Application == nullptr || Application->MainForm() != this)
            flags = Qt::Tool;
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    case bsDialog:
    case bsSingle:
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        if (borderStyle_ == bsSingle)
            flags |= Qt::WindowMinimizeButtonHint;
        break;
    case bsSizeable: break;
    }
    setWindowFlags(flags);
    if (visible)
        show();
}

TColor TForm::Color() const
{
    const QColor c = palette().color(QPalette::Window);
    return (static_cast<TColor>(c.red()) << 16) | (static_cast<TColor>(c.green()) << 8) | static_cast<TColor>(c.blue());
}

void SetControlColor(QWidget* control, TColor color)
{
    QPalette p = control->palette();
    p.setColor(QPalette::Window, QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF));
    control->setPalette(p);
    control->setAutoFillBackground(true);
}

void TForm::SetColor(TColor color) { SetControlColor(this, color); }

void TForm::SetBorderStyle(TFormBorderStyle style)
{
    borderStyle_ = style;
    ApplyWindowFlags();
}

QList<QWidget*> TForm::TabOrder() const
{
    QList<QWidget*> order;
    QWidget* client = centralWidget();
    if (client == nullptr)
        return order;
    for (QWidget* w = client->nextInFocusChain(); w != client; w = w->nextInFocusChain())
        if (w->parentWidget() == client && w->focusPolicy() != Qt::NoFocus)
            order.push_back(w);
    return order;
}

void TForm::Show()
{
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    if (OnShow)
        Guarded(OnShow);
    if (position_ == poScreenCenter) {
        CentreOnScreen();
        centreWhenFramed_ = true;
    }
    show();
    raise();
    activateWindow();
    // The focus starts in the first control in tab order.
    if (QWidget* first = Neighbour(nullptr, true, true))
        first->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm::CentreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - frameGeometry().width()) / 2,
         area.y() + (area.height() - frameGeometry().height()) / 2);
}

bool TForm::event(QEvent* event)
{
    // The window manager's frame is known only once the window is up; centred by the inner size
    // before, the window is centred once more by its outer size as soon as the frame shows.
    if (centreWhenFramed_ && (event->type() == QEvent::Move || event->type() == QEvent::Paint)) {
        if (frameGeometry().size() != size()) {
            centreWhenFramed_ = false;
            CentreOnScreen();
        } else if (event->type() == QEvent::Paint) {
            centreWhenFramed_ = false;
        }
    }
    return QMainWindow::event(event);
}

void TForm::PlaceForModal()
{
    if (shownBefore_) {
        move(closedAt_);
        return;
    }
    shownBefore_ = true;
    const TForm* main = Application != nullptr ? Application->MainForm() : nullptr;
    if (main == nullptr || main == this)
        return;
    // Centred on the main form by the outer sizes; this window's frame is not known before it
    // is first shown, so it is taken to be as thick as the main form's.
    const QRect outer = main->frameGeometry();
    const QSize frame = outer.size() - main->size();
    const QSize mine = size() + frame;
    int left = outer.x() + (outer.width() - mine.width()) / 2;
    int top = outer.y() + (outer.height() - mine.height()) / 2;
    move(left < 0 ? 0 : left, top < 0 ? 0 : top);
}

void TForm::ShowModal()
{
    if (modalLoop_ != nullptr)
        return;
    QWidget* previous = QApplication::activeWindow();
    std::vector<QPointer<TForm>> blocked;
    if (Application != nullptr)
        for (const auto& form : Application->Forms())
            if (form.get() != this && form->isVisible() && form->Enabled()) {
                form->blockedBy_ = this;
                blocked.emplace_back(form.get());
            }

    PlaceForModal();
    setWindowModality(Qt::ApplicationModal);
    // Kept above the main form by the window manager, so that the main form, which takes no
    // input meanwhile, never hides the modal window.
    if (TForm* main = Application != nullptr ? Application->MainForm() : nullptr; main != nullptr && main != this) {
        create();
        windowHandle()->setTransientParent(main->windowHandle());
    }
    show();
    raise();
    activateWindow();

    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;

    for (const auto& form : blocked)
        if (form != nullptr)
            form->blockedBy_ = nullptr;
    if (previous != nullptr) {
        previous->raise();
        previous->activateWindow();
    }
}

void TForm::closeEvent(QCloseEvent* event)
{
    if (Application != nullptr && Application->MainForm() == this) {
        event->accept();
        QCoreApplication::quit();
        return;
    }
    closedAt_ = pos();
    event->accept();  // hides the window; it stays alive until the program ends
    if (modalLoop_ != nullptr)
        modalLoop_->quit();
}

// ---------------------------------------------------------------------------------------------
// The dialog keys, routed by the form itself, since Qt gives default and cancel buttons a
// meaning only in a QDialog: Enter presses the focused push button or else the default
// button, Esc the first cancel button, Tab and Shift+Tab move among the tab stops, and an
// arrow key on a push button or radio button moves to the neighbouring control in tab order.

namespace {
bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: return true;
    default: return false;
    }
}
}  // namespace

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    // A window blocked by a modal display takes no input at all, like a disabled window: also
    // none that is sent to one of its controls directly rather than through the window system.
    if (blockedBy_ != nullptr && watched->isWidgetType() && IsInput(event->type()) &&
        static_cast<QWidget*>(watched)->window() == this)
        return true;
    // A key goes to the focused control first; what this filter routes it consumes, so a key
    // is never routed twice on its way up to the window.
    // The menu bar in keyboard mode (after Alt) keeps its own keys: Esc leaves the menu, Enter
    // chooses the highlighted item.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        QWidget* menu = menuWidget();
        if (w->window() == this && !(menu != nullptr && (w == menu || menu->isAncestorOf(w))))
            return RouteKey(w, static_cast<QKeyEvent*>(event));
    }
    return QMainWindow::eventFilter(watched, event);
}

QWidget* TForm::Neighbour(QWidget* from, bool forward, bool tabStopsOnly) const
{
    const QList<QWidget*> order = TabOrder();
    const auto usable = [tabStopsOnly](QWidget* w) {
        return w->isVisible() && w->isEnabled() && (!tabStopsOnly || (w->focusPolicy() & Qt::TabFocus));
    };
    if (order.isEmpty())
        return nullptr;
    const qsizetype n = order.size();
    qsizetype at = order.indexOf(from);
    if (at < 0)
        at = forward ? n - 1 : 0;
    for (qsizetype step = 1; step <= n; ++step) {
        QWidget* w = order[((at + (forward ? step : -step)) % n + n) % n];
        if (usable(w))
            return w;
    }
    return nullptr;
}

bool TForm::RouteKey(QWidget* focus, QKeyEvent* key)
{
    if (centralWidget() == nullptr)
        return false;
    const Qt::KeyboardModifiers held = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);

    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (held != Qt::NoModifier)
            return true;
        QAbstractButton* target = qobject_cast<QPushButton*>(PushButtonOrNull(focus));
        if (target == nullptr)
            for (QPushButton* b : centralWidget()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
                if (b->isDefault() && b->isVisible() && b->isEnabled()) {
                    target = b;
                    break;
                }
        if (target != nullptr)
            target->click();
        return true;
    }
    case Qt::Key_Escape:
        if (held != Qt::NoModifier)
            return true;
        // The first cancel button in creation order that can take the focus.
        for (QObject* child : centralWidget()->children()) {
            auto* b = qobject_cast<QPushButton*>(child);
            if (b != nullptr && b->property("cancel").toBool() && b->isVisible() && b->isEnabled() &&
                b->focusPolicy() != Qt::NoFocus) {
                b->click();
                break;
            }
        }
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (held & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        if (QWidget* next = Neighbour(focus, key->key() == Qt::Key_Tab && !(held & Qt::ShiftModifier), true))
            next->setFocus(key->key() == Qt::Key_Tab ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: {
        if (qobject_cast<QPushButton*>(focus) == nullptr && qobject_cast<QRadioButton*>(focus) == nullptr)
            return false;
        if (held & (Qt::ControlModifier | Qt::AltModifier))
            return true;
        const bool forward = key->key() == Qt::Key_Right || key->key() == Qt::Key_Down;
        QWidget* next = Neighbour(focus, forward, false);
        if (next == nullptr)
            return true;
        next->setFocus(Qt::OtherFocusReason);
        // A radio button that gets the focus by an arrow key is clicked.
        if (auto* radio = qobject_cast<QRadioButton*>(next); radio != nullptr && !radio->isChecked())
            radio->click();
        return true;
    }
    default: return false;
    }
}
