/*
 * Checks the support and about windows: their colours and layout in a grabbed image, what their
 * links hand to the shell, and how they behave when shown modally. Before each test row init
 * builds new windows and sets an opener that records calls in opened_; cleanup removes it and then
 * destroys the windows. The modal tests go through RunModal, which runs a callback while ShowModal
 * blocks, so they take readings there and compare them afterwards. One test removes the recorder
 * to follow a link down to a started program.
 */
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <map>
#include <memory>

#include "About.h"
#include "INI.h"
#include "support.h"
#include "support/Modal.h"
#include "support/Pixels.h"
#include "support/ProgramWindows.h"
#include "vcl/ColorButton.h"
#include "vcl/Cp1252.h"
#include "vcl/LinkLabel.h"
#include "vcl/Shell.h"

namespace {
const std::vector<BankFields> Banks = {{"10000000", "Bundesbank", "10591", "Berlin"}};

// Shows a form modally, runs `whileShown` while it is up and closes it if that did not. Returns
// whether `whileShown` left it open.
bool RunModal(TForm* form, const std::function<void()>& whileShown)
{
    bool leftOpen = false;
    // ShowModal blocks until the form closes, so the work is done in the second function, which
    // gets the modal window meanwhile. Visibility is read there too, before the form is closed for
    // a callback that left it open.
    const ModalRun run = WhileModal([form] { form->ShowModal(); },
                                    [&](QWidget* modal) {
                                        whileShown();
                                        leftOpen = modal->isVisible();
                                    });
    // QFAIL returns without a value and cannot be used in a function that returns bool. qFail just
    // records the failure, and the calling test goes on to its own checks.
    if (run.window != form || run.gaveUp)
        QTest::qFail("the form did not come up modally, or did not go", __FILE__, __LINE__);
    return leftOpen;
}

TForm* FormNamed(const QString& name)
{
    // Tables hold names because they are filled before init builds the forms. Any name but
    // "support" gives the about form.
    return name == "support" ? static_cast<TForm*>(SupportF) : static_cast<TForm*>(AboutF);
}

// The window's pixels outside the given areas, and whether they all have the colour.
bool OnlyColourOutside(const QImage& image, const QList<QRect>& areas, std::uint32_t colour, QString& where)
{
    // Stops at the first wrong pixel and describes it in where, as column, row and six hex digits.
    // When the result is true, where stays as it was.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool excluded =
                std::any_of(areas.begin(), areas.end(), [&](const QRect& r) { return r.contains(x, y); });
            if (!excluded && At(image, x, y) != colour) {
                where = QString("%1,%2 is %3").arg(x).arg(y).arg(At(image, x, y), 6, 16, QChar('0'));
                return false;
            }
        }
    return true;
}

QRect InWindow(QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

bool HasColour(const QImage& image, std::uint32_t colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (At(image, x, y) == colour)
                return true;
    return false;
}

// The colour most pixels of an area have: a label's background, between its letters.
std::uint32_t Dominant(const QImage& image, const QRect& area)
{
    // A tie goes to the lowest colour value, since the map is sorted and max_element keeps the
    // first of equals. The area must hold at least one pixel, or there is no entry to return.
    std::map<std::uint32_t, int> count;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++count[At(image, x, y)];
    return std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3)); }

// Every argument of a call to the shell.
QString Described(const TShellCall& call)
{
    // A null parameter reads as none while an empty string stays empty, so a comparison can tell
    // the two apart.
    const auto text = [](const std::optional<AnsiString>& t) { return t ? AnsiToQt(*t) : QString("none"); };
    const QString owner = call.owner == nullptr                   ? QString("none")
                          : call.owner == Application->MainForm() ? QString("main window")
                                                                  : call.owner->objectName();
    return QString("owner: %1, operation: %2, file: %3, parameters: %4, directory: %5, show: %6")
        .arg(owner, text(call.operation), AnsiToQt(call.file), text(call.parameters), text(call.directory))
        .arg(call.showCommand);
}
}  // namespace

class WindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void supportShowsTheSettingsColours();
    void aboutShowsTheSettingsColoursAndTitle();
    void linksGoToTheOpener();
    void linksRunTheDesktopOpener_data();
    void linksRunTheDesktopOpener();
    void linksOpenOncePerClick_data();
    void linksOpenOncePerClick();
    void mailLinkTakesTheNameUnencoded_data();
    void mailLinkTakesTheNameUnencoded();
    void firstModalShowingIsCentredOnTheMainForm_data();
    void firstModalShowingIsCentredOnTheMainForm();
    void laterShowingsComeBackWhereClosed_data();
    void laterShowingsComeBackWhereClosed();
    void dialogKeysDoNothing_data();
    void dialogKeysDoNothing();
    void supportClosesByButtonAndCloseBox_data();
    void supportClosesByButtonAndCloseBox();

private:
    std::unique_ptr<ProgramWindows> windows_;
    std::vector<TShellCall> opened_;
};

void WindowsTest::init()
{
    windows_ = std::make_unique<ProgramWindows>(&Banks, nullptr, ProgramWindows::Created);
    opened_.clear();
    SetShellOpenerForTesting([this](const TShellCall& call) { opened_.push_back(call); });
}

void WindowsTest::cleanup()
{
    // An empty function takes out the recorder, which holds a pointer to this object, before the
    // windows go.
    SetShellOpenerForTesting({});
    windows_.reset();
}

void WindowsTest::supportShowsTheSettingsColours()
{
    QCOMPARE(SupportF->windowTitle(), AnsiToQt("Telefonische Unterst\xFCtzung"));
    QCOMPARE(SupportF->centralWidget()->size(), QSize(535, 177));
    QCOMPARE(SupportF->BorderStyle(), bsToolWindow);
    const QImage image = Grab(SupportF);
    QCOMPARE(image.size(), QSize(535, 177));

    auto* bar = SupportF->findChild<QWidget*>("GradientPanel2");
    // 126 + 51 is 177, so the bar ends exactly at the window's lower edge and row 176 is its last.
    QCOMPARE(InWindow(bar), QRect(0, 126, 535, 51));
    for (int x : {0, 200, 534})
        QCOMPARE(At(image, x, 126), 0xE9E9E9u);
    QCOMPARE(At(image, 5, 176), 0x000080u);
    // Red falls by 233 over 50 steps, about 4 or 5 a row, so a strict comparison can be asked of
    // each row. Column 5 stays clear of the button, which starts at 432.
    for (int y = 127; y < 177; ++y)
        QVERIFY(qRed(At(image, 5, y)) < qRed(At(image, 5, y - 1)));

    // Outside the labels and the bar everything has the window's colour, and so have the
    // labels' backgrounds.
    QList<QRect> drawn{InWindow(bar)};
    // The button needs no area of its own: at rows 136 to 165 it lies within the bar, which is
    // already in the list.
    for (QLabel* label : SupportF->findChildren<QLabel*>()) {
        drawn.push_back(InWindow(label));
        QCOMPARE(Dominant(image, InWindow(label)), 0xE9E9E9u);
        QCOMPARE(label->size(), label->sizeHint());
    }
    QString where;
    QVERIFY2(OnlyColourOutside(image, drawn, 0xE9E9E9, where), qPrintable(where));

    auto* number = SupportF->findChild<QLabel*>("Label6");
    QCOMPARE(number->pos(), QPoint(176, 72));
    QCOMPARE(number->size(), number->sizeHint());
    // Searched in the label's part of the image alone, as the last row of the bar has this colour
    // too.
    QVERIFY(HasColour(image.copy(InWindow(number)), 0x000080));

    auto* button = SupportF->findChild<TColorButton*>("BSchliessen");
    // Octal, because a hex escape takes in the hex digits that follow and would swallow the e of
    // en.
    QCOMPARE(button->text(), AnsiToQt("Schlie\337en"));
    QCOMPARE(InWindow(button), QRect(432, 136, 65, 30));
}

void WindowsTest::aboutShowsTheSettingsColoursAndTitle()
{
    QCOMPARE(AboutF->windowTitle(), AnsiToQt("\334ber dieses Programm..."));
    QCOMPARE(AboutF->BorderStyle(), bsToolWindow);
    auto* title = AboutF->findChild<QLabel*>("Label4");
    QCOMPARE(title->text(), QString("Korvell Software - Zandrel"));
    QCOMPARE(title->pos(), QPoint(16, 0));
    QCOMPARE(title->size(), title->sizeHint());

    const QImage image = Grab(AboutF);
    QCOMPARE(image.size(), QSize(521, 329));

    auto* logo = AboutF->findChild<QLabel*>("Image1");
    QCOMPARE(InWindow(logo), QRect(8, 56, 89, 89));
    QCOMPARE(logo->pixmap().size(), QSize(89, 89));
    // The logo is drawn as it is, at its top-left corner.
    QCOMPARE(image.copy(InWindow(logo)), logo->pixmap().toImage().convertToFormat(QImage::Format_RGB32));

    // Everything but the labels, the logo and the group box's frame line shows the colour.
    const QRect box = InWindow(AboutF->findChild<QGroupBox*>("GroupBox1"));
    QList<QRect> drawn{InWindow(logo)};
    for (QLabel* label : AboutF->findChildren<QLabel*>())
        drawn.push_back(InWindow(label));
    // The frame is left out as four strips 3 pixels wide, which keeps the inside of the box under
    // test. right() is left + width - 1, so right() - 2 starts the last three columns.
    for (const QRect& edge :
         {QRect(box.left(), box.top(), box.width(), 3), QRect(box.left(), box.bottom() - 2, box.width(), 3),
          QRect(box.left(), box.top(), 3, box.height()), QRect(box.right() - 2, box.top(), 3, box.height())})
        drawn.push_back(edge);
    QString where;
    QVERIFY2(OnlyColourOutside(image, drawn, 0xE9E9E9, where), qPrintable(where));
    // The logo is a QLabel too, but its commonest colour depends on the picture and not on the
    // window.
    for (QLabel* label : AboutF->findChildren<QLabel*>())
        if (label != logo) {
            QCOMPARE(Dominant(image, InWindow(label)), 0xE9E9E9u);
            QCOMPARE(label->size(), label->sizeHint());
        }
}

void WindowsTest::linksGoToTheOpener()
{
    auto* internet = AboutF->findChild<TLinkLabel*>("Label30");
    auto* mail = AboutF->findChild<TLinkLabel*>("Label31");
    // The labels show the addresses the links go to.
    const QString mailLink = MailLink;
    // mid(7) drops the 7 characters of "eMail: "; putting them back in front and comparing shows
    // that they were there.
    QCOMPARE("eMail: " + mail->text().mid(7), mail->text());
    // The constant ends at the equals sign; the subject comes after it, as the recorded call below
    // shows.
    QCOMPARE(mailLink, "mailto:" + mail->text().mid(7) + "?subject=");
    QCOMPARE(QString(InternetLink), "http://" + internet->text().mid(10));
    QVERIFY(internet->text().startsWith("Internet: "));

    // The clicks do not read the labels.
    mail->setText("x");
    internet->setText("y");
    Click(mail);
    Click(internet);
    QStringList calls;
    for (const TShellCall& call : opened_)
        calls << Described(call);
    // Whole descriptions are compared, so an extra call, a changed order or a null turned into an
    // empty string fails too. The 1 at the end is SW_SHOWNORMAL.
    QCOMPARE(calls, (QStringList{
                        "owner: main window, operation: none, file: mailto:info@korvell.example?subject=Zandrel, "
                        "parameters: none, directory: none, show: 1",
                        "owner: main window, operation: none, file: http://www.korvell.example, "
                        "parameters: none, directory: none, show: 1",
                    }));
}

void WindowsTest::linksRunTheDesktopOpener_data()
{
    // clang-format off
    QTest::addColumn<QString>("label");
    QTest::addColumn<QByteArray>("link");
    QTest::newRow("e-mail") << "Label31" << QByteArray("mailto:info@korvell.example?subject=Zandrel");
    QTest::newRow("internet") << "Label30" << QByteArray("http://www.korvell.example");
    // No label: handed to the shell directly, as a product name with these would be.
    QTest::newRow("blanks, & and #") << "" << QByteArray("mailto:info@korvell.example?subject=Bank & Co #1");
    // clang-format on
}

// A stand-in xdg-open, first on the PATH, records its arguments: the link, as the only one.
void WindowsTest::linksRunTheDesktopOpener()
{
#ifdef Q_OS_WIN
    QSKIP("the desktop opener is xdg-open only on Linux");
#else
    QFETCH(QString, label);
    QFETCH(QByteArray, link);
    // Takes out the recorder set by init, so that the link goes on to the desktop's opener.
    SetShellOpenerForTesting({});
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QString script = bin.filePath("xdg-open"), arguments = bin.filePath("arguments");
    // Written aside and moved, so that the file is whole once it is there.
    TempDir::Write(script.toStdString(), R"(#!/bin/sh
printf '%s\0' "$@" > "$0.part" && mv "$0.part" "$(dirname "$0")/arguments"
)");
    QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    // The old folders stay in the search, after the new one, because the script itself needs mv
    // and dirname.
    qputenv("PATH", QFile::encodeName(bin.path()) + ":" + path);
    if (label.isEmpty())
        ShellExecute(Application->MainForm(), nullptr, link.toStdString(), nullptr, nullptr, SW_SHOWNORMAL);
    else
        Click(AboutF->findChild<TLinkLabel*>(label));
    // Put back before the checks, since a failed QVERIFY returns at once and would leave the
    // changed PATH to later tests.
    qputenv("PATH", path);
    // The script runs as a process of its own, so its file can appear after the call has returned.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(arguments), 10000);
    QFile recorded(arguments);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    // The script ends each argument with a zero byte. Split at its blanks, the link with Bank & Co
    // #1 would give four pieces with zero bytes between them and fail.
    QCOMPARE(recorded.readAll(), link + '\0');
#endif
}

void WindowsTest::linksOpenOncePerClick_data()
{
    // clang-format off
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("e-mail, double click") << "Label31" << true;
    QTest::newRow("e-mail, released elsewhere") << "Label31" << false;
    QTest::newRow("internet, double click") << "Label30" << true;
    QTest::newRow("internet, released elsewhere") << "Label30" << false;
    // clang-format on
}

void WindowsTest::linksOpenOncePerClick()
{
    QFETCH(QString, label);
    QFETCH(bool, doubleClick);
    auto* link = AboutF->findChild<TLinkLabel*>(label);
    AboutF->Show();
    QVERIFY(QTest::qWaitForWindowExposed(AboutF));
    // Through the window, as Qt's platform plugin delivers it.
    QWindow* window = AboutF->windowHandle();
    const QPoint at = link->mapTo(AboutF, QPoint(3, 3));
    if (doubleClick) {
        // Two presses and two releases reach the window, yet the link may open just once.
        QTest::mouseDClick(window, Qt::LeftButton, {}, at);
        QCOMPARE(opened_.size(), std::size_t(1));
    } else {
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::mouseRelease(window, Qt::LeftButton, {}, link->mapTo(AboutF, QPoint(link->width() + 30, 3)));
        QCOMPARE(opened_.size(), std::size_t(0));
    }
}

void WindowsTest::mailLinkTakesTheNameUnencoded_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("program") << QByteArray(ProduktName);
    // Octal before the b, which a hex escape would take in; the r and l after the other two
    // umlauts are no hex digits.
    QTest::newRow("blanks, &, # and umlauts") << QByteArray("Bank & Co #1 \334berweisung f\xFCr M\xFCller");
    QTest::newRow("empty") << QByteArray();
    // clang-format on
}

void WindowsTest::mailLinkTakesTheNameUnencoded()
{
    QFETCH(QByteArray, name);
    // Compared as bytes: blanks, & and # stay as they are and an umlaut stays a single byte, with
    // no percent codes.
    QCOMPARE(QByteArray::fromStdString(MailLinkFor(name.toStdString())),
             QByteArray("mailto:info@korvell.example?subject=") + name);
}

void WindowsTest::firstModalShowingIsCentredOnTheMainForm_data()
{
    // clang-format off
    QTest::addColumn<QString>("form");
    QTest::addColumn<QRect>("main");  // position and size
    QTest::addColumn<QPoint>("expected");
    // The form is 535 by 177: (600 - 535) / 2 is 32 and (400 - 177) / 2 is 111, each added to the
    // main form's 100.
    QTest::newRow("support") << "support" << QRect(100, 100, 600, 400) << QPoint(132, 211);
    QTest::newRow("about") << "about" << QRect(100, 100, 600, 400) << QPoint(139, 135);
    // One pixel more each way makes the differences even, 66 and 224, so 33 and 112 are exact,
    // where the first row dropped a half.
    QTest::newRow("odd halves") << "support" << QRect(100, 100, 601, 401) << QPoint(133, 212);
    // (300 - 535) / 2 and (100 - 177) / 2 are cut toward zero: -117 and -38.
    QTest::newRow("smaller main form") << "support" << QRect(200, 150, 300, 100) << QPoint(83, 112);
    // 0 - 117 and 20 - 38 are negative, so the form is held at 0 both ways.
    QTest::newRow("near the corner") << "support" << QRect(0, 20, 300, 100) << QPoint(0, 0);
    // clang-format on
}

void WindowsTest::firstModalShowingIsCentredOnTheMainForm()
{
    QFETCH(QString, form);
    QFETCH(QRect, main);
    QFETCH(QPoint, expected);
    windows_->Show();
    ZandrelF->setFixedSize(main.size());
    ZandrelF->move(main.topLeft());
    TForm* modal = FormNamed(form);
    // Becomes null if the form is deleted, so it shows that closing hides the form and keeps the
    // object.
    QPointer<TForm> alive(modal);

    QPoint shownAt;
    // Starts at the value that fails below, as shown does, so a callback that did not run cannot
    // pass.
    bool mainEnabled = true;
    bool shown = false;
    // Just readings are taken in here: a failing QVERIFY would return from the lambda and not from
    // the test.
    RunModal(modal, [&] {
        shownAt = modal->frameGeometry().topLeft();
        mainEnabled = ZandrelF->Enabled();
        shown = modal->isVisible();
    });
    QVERIFY(shown);
    QCOMPARE(shownAt, expected);
    QVERIFY(!mainEnabled);
    QVERIFY(ZandrelF->Enabled());
    QVERIFY(alive);
    QVERIFY(!modal->isVisible());
}

void WindowsTest::laterShowingsComeBackWhereClosed_data()
{
    // clang-format off
    QTest::addColumn<QString>("form");
    QTest::newRow("support") << "support";
    QTest::newRow("about") << "about";
    // clang-format on
}

void WindowsTest::laterShowingsComeBackWhereClosed()
{
    QFETCH(QString, form);
    windows_->Show();
    ZandrelF->move(100, 100);
    TForm* modal = FormNamed(form);
    RunModal(modal, [&] { modal->move(300, 40); });
    // Moves the main form as well, so that centring a second time would shift with it instead of
    // giving the remembered place.
    ZandrelF->move(500, 300);
    QPoint shownAt;
    RunModal(modal, [&] { shownAt = modal->pos(); });
    QCOMPARE(shownAt, QPoint(300, 40));
}

void WindowsTest::dialogKeysDoNothing_data()
{
    // clang-format off
    QTest::addColumn<QString>("form");
    QTest::newRow("support") << "support";
    QTest::newRow("about") << "about";
    // clang-format on
}

void WindowsTest::dialogKeysDoNothing()
{
    QFETCH(QString, form);
    windows_->Show();
    TForm* modal = FormNamed(form);
    QSignalSpy closeClicks(SupportF->findChild<TColorButton*>("BSchliessen"), &QAbstractButton::clicked);
    QWidget* focusBefore = nullptr;
    QWidget* focusAfter = nullptr;
    const bool leftOpen = RunModal(modal, [&] {
        focusBefore = QApplication::focusWidget();
        // Sent to the window, so the keys take the usual way through focus and shortcuts. In an
        // ordinary dialog Return and Enter press the default button, Escape closes and Tab moves
        // the focus; here they must do none of this.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Backtab})
            QTest::keyClick(modal->windowHandle(), key);
        focusAfter = QApplication::focusWidget();
    });
    QVERIFY(leftOpen);
    QCOMPARE(focusAfter, focusBefore);
    QCOMPARE(closeClicks.count(), 0);
    QVERIFY(opened_.empty());
}

void WindowsTest::supportClosesByButtonAndCloseBox_data()
{
    // clang-format off
    QTest::addColumn<bool>("button");
    // Row names are read as UTF-8, so the sharp s is two bytes here, C3 and octal 237 (9F), unlike
    // the single byte in the button's caption.
    QTest::newRow("Schlie\xC3\237en") << true;
    QTest::newRow("close box") << false;
    // clang-format on
}

void WindowsTest::supportClosesByButtonAndCloseBox()
{
    QFETCH(bool, button);
    windows_->Show();
    QPointer<TForm> alive(SupportF);
    const bool leftOpen = RunModal(SupportF, [&] {
        if (button)
            Click(SupportF->findChild<TColorButton*>("BSchliessen"));
        else
            SupportF->close();
    });
    // False means the form was closed by the callback itself, before the helper had to step in.
    QVERIFY(!leftOpen);
    QVERIFY(alive);
    QVERIFY(ZandrelF->Enabled());
    QVERIFY(ZandrelF->isVisible());
}

QTEST_MAIN(WindowsTest)
#include "WindowsTest.moc"
