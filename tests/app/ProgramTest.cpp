// The start-up, the end of the program, the menu's modal windows and the error box.

#include <QAbstractButton>
#include <QMenuBar>
#include <QMessageBox>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "About.h"
#include "support.h"
#include "support/Modal.h"
#include "support/ProgramWindows.h"
#include "vcl/Cp1252.h"

namespace {
const std::vector<BankFields> Banks = {
    {"10000000", "Bundesbank", "10591", "Berlin"},
    {"10050000", "Berliner Sparkasse", "10889", "Berlin"},
    {"20050550", "Hamburger Sparkasse", "20454", "Hamburg"},
};
const std::vector<BankFields> Complete = {
    {"10000000", "Bundesbank", "10591", "Berlin"},
    {"10010010", "Postbank", "10559", "Berlin"},
    {"10050000", "Berliner Sparkasse", "10889", "Berlin"},
    {"20050550", "Hamburger Sparkasse", "20454", "Hamburg"},
};

// Records, for each of the program's windows as it is being built, its class and the title then.
class CreationWatch : public QObject {
public:
    QStringList created;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            const QString name = watched->metaObject()->className();
            if (name.startsWith('T') && name.endsWith('F') && name != "TForm" && !seen_.contains(watched)) {
                seen_.insert(watched);
                created << name + " " + AnsiToQt(Application->Title());
            }
        }
        return false;
    }

private:
    QSet<QObject*> seen_;
};

// The menu bar's entry with this text, clicked with the mouse.
void ChooseFromMenu(TZandrelF* form, const QString& text)
{
    for (QAction* action : form->MainMenu1->actions())
        if (action->text() == text) {
            QTest::mouseClick(form->MainMenu1, Qt::LeftButton, {}, form->MainMenu1->actionGeometry(action).center());
            return;
        }
    QFAIL(qPrintable("no menu entry " + text));
}

// Clicks and keys for each kind of control of the search window, and both menu entries.
void SendInput(TZandrelF* f)
{
    for (QWidget* target : std::initializer_list<QWidget*>{f->Button1, f->Button3, f->RadioButton1, f->Button2})
        QTest::mouseClick(target, Qt::LeftButton);
    QTest::mouseClick(f->StringGrid1->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
    QTest::keyClicks(f->EBankname, "xy");
    QTest::keyClick(f->EOrt, Qt::Key_Backspace);
    QTest::keyClick(f->EOrt, Qt::Key_Return);
    QTest::keyClick(f->Button3, Qt::Key_Space);
    QTest::keyClick(f->RadioButton2, Qt::Key_Up);
    QTest::keyClick(f->EBankname, Qt::Key_Escape);
    ChooseFromMenu(f, "Support");
    ChooseFromMenu(f, "Info ...");
}

TForm* FormNamed(const QString& name)
{
    return name == "SupportF" ? static_cast<TForm*>(SupportF) : static_cast<TForm*>(AboutF);
}
}  // namespace

class ProgramTest : public QObject {
    Q_OBJECT

private slots:
    void startUp();
    void programEndsWhenTheSearchWindowCloses_data();
    void programEndsWhenTheSearchWindowCloses();
    void menuShowsItsWindowModally_data();
    void menuShowsItsWindowModally();
    void modalWindowBlocksTheSearchWindow_data();
    void modalWindowBlocksTheSearchWindow();
    void errorBoxAtStart();
};

// The title first, then the three windows in order, the first the main window, none shown; the
// references to the windows are null again once the application has ended.
void ProgramTest::startUp()
{
    {
        TApplication app;
        CreationWatch watch;
        qApp->installEventFilter(&watch);
        StartProgram(app);
        qApp->removeEventFilter(&watch);

        QCOMPARE(watch.created, (QStringList{"TZandrelF Zandrel", "TAboutF Zandrel", "TSupportF Zandrel"}));
        QCOMPARE(app.Title(), AnsiString("Zandrel"));
        QCOMPARE(app.Forms().size(), std::size_t(3));
        QCOMPARE(app.Forms()[0].get(), static_cast<TForm*>(ZandrelF));
        QCOMPARE(app.Forms()[1].get(), static_cast<TForm*>(AboutF));
        QCOMPARE(app.Forms()[2].get(), static_cast<TForm*>(SupportF));
        QCOMPARE(app.MainForm(), static_cast<TForm*>(ZandrelF));
        for (const auto& form : app.Forms())
            QVERIFY(!form->isVisible());
        // The create handlers have run.
        QCOMPARE(AboutF->Color(), 0xE9E9E9u);
        QCOMPARE(SupportF->Color(), 0xE9E9E9u);
    }
    QVERIFY(ZandrelF == nullptr);
    QVERIFY(AboutF == nullptr);
    QVERIFY(SupportF == nullptr);
}

void ProgramTest::programEndsWhenTheSearchWindowCloses_data()
{
    // clang-format off
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("infoAndSupportFirst");
    QTest::newRow("Schlie\xC3\237en") << "button" << false;
    QTest::newRow("Esc") << "Esc" << false;
    QTest::newRow("close request") << "close" << false;
    QTest::newRow("after Info and Support") << "button" << true;
    // clang-format on
}

// The message loop returns, with exit code 0.
void ProgramTest::programEndsWhenTheSearchWindowCloses()
{
    QFETCH(QString, route);
    QFETCH(bool, infoAndSupportFirst);
    ProgramWindows w(&Banks, nullptr, ProgramWindows::Created);
    bool stillRunning = false;
    ModalRun info, support;
    QTimer::singleShot(0, w.form, [&] {
        if (infoAndSupportFirst) {
            info = WhileModal([&] { ChooseFromMenu(w.form, "Info ..."); });
            support = WhileModal([&] { ChooseFromMenu(w.form, "Support"); });
        }
        if (route == "button")
            QTest::mouseClick(w.form->Button2, Qt::LeftButton);
        else if (route == "Esc")
            QTest::keyClick(w.form->EBankname, Qt::Key_Escape);
        else
            w.form->windowHandle()->close();
    });
    // The way out, should the loop go on.
    QTimer::singleShot(5000, w.form, [&] {
        stillRunning = true;
        QCoreApplication::exit(1);
    });
    QCOMPARE(w.app->Run(), 0);
    QVERIFY(!stillRunning);
    QVERIFY(!w.form->isVisible());
    if (infoAndSupportFirst) {
        QCOMPARE(info.window.data(), static_cast<QWidget*>(AboutF));
        QCOMPARE(support.window.data(), static_cast<QWidget*>(SupportF));
        QVERIFY(!AboutF->isVisible());
        QVERIFY(!SupportF->isVisible());
    }
    QVERIFY(w.errors.empty());
}

void ProgramTest::menuShowsItsWindowModally_data()
{
    // clang-format off
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("window");
    QTest::newRow("Info") << "Info ..." << "AboutF";
    QTest::newRow("Support") << "Support" << "SupportF";
    // clang-format on
}

// The entry's own window, modal, and the handler returns only once it is closed.
void ProgramTest::menuShowsItsWindowModally()
{
    QFETCH(QString, entry);
    QFETCH(QString, window);
    ProgramWindows w(&Banks, nullptr);
    TForm* expected = FormNamed(window);
    bool returned = false, returnedWhileUp = true, visibleWhileUp = false, searchEnabledWhileUp = true;
    Qt::WindowModality modality = Qt::NonModal;
    const ModalRun run = WhileModal(
        [&] {
            ChooseFromMenu(w.form, entry);
            returned = true;
        },
        [&](QWidget* modal) {
            returnedWhileUp = returned;
            visibleWhileUp = modal->isVisible();
            modality = modal->windowModality();
            searchEnabledWhileUp = w.form->Enabled();
        });
    QVERIFY(returned);
    QCOMPARE(run.window.data(), static_cast<QWidget*>(expected));
    QVERIFY(!run.gaveUp);
    QVERIFY(!returnedWhileUp);
    QVERIFY(visibleWhileUp);
    QCOMPARE(modality, Qt::ApplicationModal);
    QVERIFY(!searchEnabledWhileUp);
    QVERIFY(!expected->isVisible());
    QVERIFY(w.form->Enabled());
    QVERIFY(w.form->isVisible());
}

void ProgramTest::modalWindowBlocksTheSearchWindow_data() { menuShowsItsWindowModally_data(); }

// Clicks and keys sent to the search window's controls change nothing while the window is up;
// afterwards the search window is active again, as it was.
void ProgramTest::modalWindowBlocksTheSearchWindow()
{
    QFETCH(QString, entry);
    QFETCH(QString, window);
    ProgramWindows w(&Banks, &Complete);
    TZandrelF* f = w.form;
    f->EBankname->setText("sparkasse");
    f->Button1->click();
    f->EOrt->setText("Ham");
    f->EOrt->setFocus();
    const auto rows = w.Rows();
    QCOMPARE(rows.size(), std::size_t(2));
    QSignalSpy b1(f->Button1, &QAbstractButton::clicked);
    QSignalSpy b2(f->Button2, &QAbstractButton::clicked);
    QSignalSpy b3(f->Button3, &QAbstractButton::clicked);
    QSignalSpy r1(f->RadioButton1, &QAbstractButton::clicked);
    QSignalSpy info(f->Info1, &QAction::triggered);
    QSignalSpy support(f->Support1, &QAction::triggered);

    bool upAfterInput = false;
    const ModalRun run = WhileModal([&] { ChooseFromMenu(f, entry); },
                                    [&](QWidget* modal) {
                                        SendInput(f);
                                        upAfterInput = modal->isVisible();
                                    });
    QCOMPARE(run.window.data(), static_cast<QWidget*>(FormNamed(window)));
    QVERIFY(!run.gaveUp);
    QVERIFY(upAfterInput);
    QCOMPARE(info.count() + support.count(), 1);
    QCOMPARE(b1.count() + b2.count() + b3.count() + r1.count(), 0);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(f));
    QVERIFY(f->isVisible());
    QCOMPARE(f->EBankname->text(), QString("sparkasse"));
    QCOMPARE(f->EOrt->text(), QString("Ham"));
    QVERIFY(f->RadioButton2->isChecked());
    QCOMPARE(BankAnzahl, std::int32_t(Banks.size()));
    QCOMPARE(w.Rows(), rows);
    QCOMPARE(w.grid().Row(), 1);
}

// A missing "blz.asc": the box comes up before the search window, with the error icon, one OK
// button, the title as caption and the text after the full-stop rule.
void ProgramTest::errorBoxAtStart()
{
    ProgramWindows w(nullptr, &Complete, ProgramWindows::Created);
    w.app->SetErrorSink({});
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool boxFound = false, searchVisible = true;
    Qt::WindowModality modality = Qt::NonModal;
    const ModalRun run = WhileModal([&] { w.Show(); },
                                    [&](QWidget* modal) {
                                        auto* box = qobject_cast<QMessageBox*>(modal);
                                        if (box == nullptr)
                                            return;
                                        boxFound = true;
                                        caption = box->windowTitle();
                                        text = box->text();
                                        icon = box->icon();
                                        for (QAbstractButton* b : box->buttons())
                                            buttons << QString::number(box->standardButton(b), 16);
                                        modality = box->windowModality();
                                        searchVisible = w.form->isVisible();
                                        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                                            ok->click();
                                    });
    QVERIFY(boxFound);  // gone since: the box lives only while it is up
    QVERIFY(!run.gaveUp);
    QCOMPARE(caption, QString("Zandrel"));
    QCOMPARE(text, QString("Datei nicht gefunden."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QStringList{QString::number(QMessageBox::Ok, 16)});
    QCOMPARE(modality, Qt::ApplicationModal);
    QVERIFY(!searchVisible);
    QVERIFY(w.form->isVisible());
    QCOMPARE(w.grid().Cell(0, 0), AnsiString("Bankleitzahl"));
    QCOMPARE(w.grid().RowCount(), 2);
}

QTEST_MAIN(ProgramTest)
#include "ProgramTest.moc"
