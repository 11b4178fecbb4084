// The search window: its state after start, the key routing, the data-set switch, the error display.

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "support/ProgramWindows.h"
#include "vcl/Cp1252.h"

namespace {
// Both banks here are in Complete too. The two sets differ in size, so a BankAnzahl of 2 or 3
// tells the tests which one is loaded; adding an entry means changing those numbers in the tests.
const std::vector<BankFields> Reduced = {
    {"10000000", "Bundesbank", "10591", "Berlin"},
    {"20050550", "Hamburger Sparkasse", "20454", "Hamburg"},
};
// Berlin occurs twice here but once in Reduced, so a search for that place has different matches
// in the two sets. dataSetSwitch builds on this when it checks that the rows on show stay.
const std::vector<BankFields> Complete = {
    {"10000000", "Bundesbank", "10591", "Berlin"},
    {"10010010", "Postbank", "10559", "Berlin"},
    {"20050550", "Hamburger Sparkasse", "20454", "Hamburg"},
};
}  // namespace

// Qt Test runs the private slots; a slot whose name ends in _data fills a table, and its partner
// runs once for every row of it. Apart from errorDisplayText, the tests build a fresh
// ProgramWindows, which writes the data files, starts the program and records errors instead of
// showing them. No window state passes from one test or row to the next.
class SearchWindowTest : public QObject {
    Q_OBJECT

private slots:
    void stateAfterStart()
    {
        // The first list becomes blz.asc, the second blz2.asc. A null pointer writes no file,
        // which is how the later tests bring about a failed load.
        ProgramWindows w(&Reduced, &Complete);
        TStringGrid& g = w.grid();
        QCOMPARE(w.form->windowTitle(), QString("Bankleitzahlen finden - leicht gemacht ..."));
        QVERIFY(w.errors.empty());
        const char* headers[] = {"Bankleitzahl", "Bankname", "PLZ", "Ort"};
        // The widths add up to 474, which fits into the grid's 501 pixels checked at the end of
        // this test.
        const int widths[] = {64, 250, 40, 120};
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(g.Cell(c, 0), AnsiString(headers[c]));
            QCOMPARE(g.ColWidth(c), widths[c]);
            // Row 1 is blank although two banks are loaded: starting fills the table, not the
            // grid.
            QVERIFY(g.Cell(c, 1).empty());
        }
        QCOMPARE(g.ColCount(), 4);
        QCOMPARE(g.DefaultRowHeight(), 18);
        // The header and one blank data row; the grid has this size even with nothing to list.
        QCOMPARE(g.RowCount(), 2);
        QCOMPARE(g.FixedRows(), 1);
        QCOMPARE(g.Row(), 1);
        QCOMPARE(g.Col(), 0);
        QVERIFY(w.form->EBankname->text().isEmpty());
        QVERIFY(w.form->EOrt->text().isEmpty());
        QVERIFY(w.form->RadioButton2->isChecked());
        QVERIFY(!w.form->RadioButton1->isChecked());
        // The size of Reduced, so RadioButton2, checked above, stands for the reduced set.
        QCOMPARE(BankAnzahl, 2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.form->EBankname));
        QCOMPARE(w.form->centralWidget()->size(), QSize(541, 444));
        // A normal window, so that the program keeps its taskbar entry, with only a close box.
        QCOMPARE(w.form->windowType(), Qt::Window);
        const Qt::WindowFlags flags = w.form->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Equal minimum and maximum sizes keep the user from resizing the window.
        QCOMPARE(w.form->minimumSize(), w.form->maximumSize());
        QCOMPARE(w.form->StringGrid1->geometry(), QRect(20, 160, 501, 257));
    }

    void startWithoutReducedSet()
    {
        ProgramWindows w(nullptr, &Complete);
        // Comes before errors[0] is read: a failing QCOMPARE leaves the test function, so an empty
        // list is never indexed.
        QCOMPARE(w.errors.size(), std::size_t(1));
        QCOMPARE(w.errors[0].caption, AnsiString("Zandrel"));
        QCOMPARE(w.errors[0].text, AnsiString("Datei nicht gefunden."));
        // The error sink appends to visibleAtError together with errors, so the same index belongs
        // to the same error. It notes false both when the window does not exist yet and when it is
        // hidden.
        QVERIFY(!w.visibleAtError[0]);  // the box comes before the window
        QVERIFY(w.form->isVisible());
        QCOMPARE(w.grid().RowCount(), 2);
        QCOMPARE(w.grid().Cell(0, 0), AnsiString("Bankleitzahl"));
        QVERIFY(w.form->RadioButton2->isChecked());
    }

    // The rows fit one rule: a full stop is added when the last byte is above 0x2E, the full stop
    // itself. Blank (0x20), exclamation mark (0x21) and comma (0x2C) lie below it and add nothing,
    // and an empty message stays empty.
    void errorDisplayText_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("letter") << QByteArray("Datei nicht gefunden") << QByteArray("Datei nicht gefunden.");
        QTest::newRow("digit") << QByteArray("E/A-Fehler 32") << QByteArray("E/A-Fehler 32.");
        QTest::newRow("exclamation") << QByteArray("Leider ...!") << QByteArray("Leider ...!");
        QTest::newRow("full stop") << QByteArray("Ende.") << QByteArray("Ende.");
        QTest::newRow("blank") << QByteArray("Ende ") << QByteArray("Ende ");
        // The boundary case: the slash is 0x2F, one above the full stop, so it still gets one.
        QTest::newRow("slash") << QByteArray("a/") << QByteArray("a/.");
        QTest::newRow("comma") << QByteArray("a,") << QByteArray("a,");
        QTest::newRow("empty") << QByteArray("") << QByteArray("");
        // Guards the sign of the byte: 0xFC is 252 as unsigned but -4 as a signed char, which
        // would compare below 0x2E and lose the full stop.
        QTest::newRow("umlaut") << QByteArray("Bereichspr\xFC") << QByteArray("Bereichspr\xFC.");
        // clang-format on
    }
    void errorDisplayText()
    {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, shown);
        QCOMPARE(QByteArray::fromStdString(ErrorDisplayText(message.toStdString())), shown);
    }

    // The focus columns hold object names, which keyRouting looks up with findChild. Keys and
    // modifiers are cast to int because the type of a value must match that of its column.
    void keyRouting_data()
    {
        // clang-format off
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("pressed");  // the button clicked, or empty
        QTest::addColumn<QString>("focusAfter");
        const int none = Qt::NoModifier;
        QTest::newRow("Enter in name") << "EBankname" << int(Qt::Key_Return) << none << "Button1" << "EBankname";
        QTest::newRow("Enter in place") << "EOrt" << int(Qt::Key_Enter) << none << "Button1" << "EOrt";
        QTest::newRow("Enter in grid") << "StringGrid1" << int(Qt::Key_Return) << none << "Button1" << "StringGrid1";
        QTest::newRow("Enter on radio") << "RadioButton2" << int(Qt::Key_Return) << none << "Button1" << "RadioButton2";
        // A focused push button takes Enter for itself; from the fields, the grid and the radio
        // button Enter goes to Button1. Esc goes to Button2 from everywhere tried here.
        QTest::newRow("Enter on list all") << "Button3" << int(Qt::Key_Return) << none << "Button3" << "Button3";
        QTest::newRow("Enter on close") << "Button2" << int(Qt::Key_Return) << none << "Button2" << "Button2";
        QTest::newRow("Esc in name") << "EBankname" << int(Qt::Key_Escape) << none << "Button2" << "EBankname";
        QTest::newRow("Esc on list all") << "Button3" << int(Qt::Key_Escape) << none << "Button2" << "Button3";
        // With a modifier held, Enter and Esc press nothing and leave the focus alone.
        QTest::newRow("Shift+Enter") << "EOrt" << int(Qt::Key_Return) << int(Qt::ShiftModifier) << "" << "EOrt";
        QTest::newRow("Ctrl+Enter") << "Button3" << int(Qt::Key_Return) << int(Qt::ControlModifier) << "" << "Button3";
        QTest::newRow("Ctrl+Esc") << "EBankname" << int(Qt::Key_Escape) << int(Qt::ControlModifier) << "" << "EBankname";
        QTest::newRow("Alt+Esc") << "Button1" << int(Qt::Key_Escape) << int(Qt::AltModifier) << "" << "Button1";
        QTest::newRow("Tab") << "EBankname" << int(Qt::Key_Tab) << none << "" << "EOrt";
        QTest::newRow("Tab into grid") << "Button1" << int(Qt::Key_Tab) << none << "" << "StringGrid1";
        QTest::newRow("Tab out of grid") << "StringGrid1" << int(Qt::Key_Tab) << none << "" << "Button2";
        // RadioButton1 lies between Button3 and RadioButton2 in the order, but Tab passes over it
        // while it is unchecked. Arrow keys do not, which arrowOntoRadioButtonSwitches covers.
        QTest::newRow("Tab skips unselected radio") << "Button3" << int(Qt::Key_Tab) << none << "" << "RadioButton2";
        QTest::newRow("Tab wraps") << "RadioButton2" << int(Qt::Key_Tab) << none << "" << "EBankname";
        // Qt reports Shift+Tab as Key_Backtab with Shift still set, so the row sends both.
        QTest::newRow("Shift+Tab wraps") << "EBankname" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "" << "RadioButton2";
        QTest::newRow("Shift+Tab skips radio") << "RadioButton2" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "" << "Button3";
        // On buttons the arrows walk the focus order: Left and Up go back, Right and Down go on,
        // wrapping at the end. The edit field and the grid keep the arrows for themselves, as the
        // rows further down show.
        QTest::newRow("Left on search") << "Button1" << int(Qt::Key_Left) << none << "" << "EOrt";
        QTest::newRow("Right on search") << "Button1" << int(Qt::Key_Right) << none << "" << "StringGrid1";
        QTest::newRow("Up on close") << "Button2" << int(Qt::Key_Up) << none << "" << "StringGrid1";
        QTest::newRow("Down on reduced wraps") << "RadioButton2" << int(Qt::Key_Down) << none << "" << "EBankname";
        QTest::newRow("Right in name moves the caret") << "EBankname" << int(Qt::Key_Right) << none << "" << "EBankname";
        QTest::newRow("Down in grid moves the cell") << "StringGrid1" << int(Qt::Key_Down) << none << "" << "StringGrid1";
        QTest::newRow("Ctrl+A in grid") << "StringGrid1" << int(Qt::Key_A) << int(Qt::ControlModifier) << "" << "StringGrid1";
        // clang-format on
    }
    void keyRouting()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, pressed);
        QFETCH(QString, focusAfter);

        ProgramWindows w(&Reduced, &Complete);
        QWidget* target = w.form->findChild<QWidget*>(focus);
        // A mistyped name in the table gives null here and fails the row instead of crashing it.
        QVERIFY(target != nullptr);
        target->setFocus();
        // focusWidget is null unless the window is active, so this also proves that the window was
        // activated.
        QCOMPARE(QApplication::focusWidget(), target);
        // The spies are connected before the key is sent, so they count the clicks that the key
        // causes.
        QSignalSpy b1(w.form->Button1, &QAbstractButton::clicked);
        QSignalSpy b2(w.form->Button2, &QAbstractButton::clicked);
        QSignalSpy b3(w.form->Button3, &QAbstractButton::clicked);
        const QModelIndexList selected = w.grid().selectionModel()->selectedIndexes();

        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(b1.count(), pressed == "Button1" ? 1 : 0);
        QCOMPARE(b2.count(), pressed == "Button2" ? 1 : 0);
        QCOMPARE(b3.count(), pressed == "Button3" ? 1 : 0);
        // Button2 closes the window, after which focusWidget may be null. The focusAfter value of
        // those rows is therefore not checked.
        if (pressed != "Button2")
            QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        QVERIFY(w.form->RadioButton2->isChecked());  // none of these switches the data set
        QCOMPARE(BankAnzahl, 2);
        // Nor selects cells (with the one data row Down has nowhere to go).
        QCOMPARE(w.grid().selectionModel()->selectedIndexes(), selected);
    }

    // After Alt the menu bar has the keyboard: Esc leaves the menu and Enter chooses the
    // highlighted item, neither presses a button of the window.
    void menuBarKeepsItsKeys()
    {
        ProgramWindows w(&Reduced, &Complete);
        w.form->EBankname->setFocus();
        QSignalSpy b1(w.form->Button1, &QAbstractButton::clicked);
        QSignalSpy b2(w.form->Button2, &QAbstractButton::clicked);
        // Must come before the spy on Support1 is made: it cuts every connection of that action's
        // signals and would take the spy with it.
        QObject::disconnect(w.form->Support1, nullptr, nullptr, nullptr);  // no modal window here
        QSignalSpy support(w.form->Support1, &QAction::triggered);

        QTest::keyClick(w.form->EBankname, Qt::Key_Alt);
        QCOMPARE(QApplication::focusWidget(), w.form->MainMenu1);
        QTest::keyClick(w.form->MainMenu1, Qt::Key_Escape);
        // Still visible, so Esc did not reach Button2, which would have closed the window.
        QVERIFY(w.form->isVisible());
        QCOMPARE(QApplication::focusWidget(), w.form->EBankname);

        QTest::keyClick(w.form->EBankname, Qt::Key_Alt);
        QTest::keyClick(w.form->MainMenu1, Qt::Key_Return);
        QCOMPARE(support.count(), 1);
        QCOMPARE(b1.count(), 0);
        QCOMPARE(b2.count(), 0);
    }

    // Centred on the screen by the outer size: as much room left as right and above as below,
    // the odd pixel right and below.
    void opensCentredOnTheScreen()
    {
        ProgramWindows w(&Reduced, &Complete);
        // Lets pending window events run, so that the frame's size and position are settled before
        // they are measured.
        QCoreApplication::processEvents();
        const QRect outer = w.form->frameGeometry();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(area.contains(outer));
        // QRect::right() is the last pixel inside, for both rectangles, so the differences are
        // true gaps. With an area of 0 to 799 and a window 557 wide, 243 pixels remain: the window
        // covers 121 to 677, leaving 121 on the left and 122 on the right.
        const int left = outer.left() - area.left(), right = area.right() - outer.right();
        const int top = outer.top() - area.top(), bottom = area.bottom() - outer.bottom();
        QVERIFY2(right - left == 0 || right - left == 1, qPrintable(QString("left %1, right %2").arg(left).arg(right)));
        QVERIFY2(bottom - top == 0 || bottom - top == 1, qPrintable(QString("top %1, bottom %2").arg(top).arg(bottom)));
    }

    void closeEndsTheWindow()
    {
        ProgramWindows w(&Reduced, &Complete);
        // click() runs the connected handlers before it returns, so the window's state can be
        // checked at once.
        w.form->Button2->click();
        QVERIFY(!w.form->isVisible());
    }

    // An arrow key that moves the focus onto the unselected radio button clicks it.
    void arrowOntoRadioButtonSwitches_data()
    {
        // clang-format off
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        // The three rows reach RadioButton1 from both sides: forward from Button3 and back from
        // RadioButton2.
        QTest::newRow("Down on list all") << "Button3" << int(Qt::Key_Down);
        QTest::newRow("Up on reduced") << "RadioButton2" << int(Qt::Key_Up);
        QTest::newRow("Left on reduced") << "RadioButton2" << int(Qt::Key_Left);
        // clang-format on
    }
    void arrowOntoRadioButtonSwitches()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        ProgramWindows w(&Reduced, &Complete);
        QWidget* target = w.form->findChild<QWidget*>(focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.form->RadioButton1));
        QVERIFY(w.form->RadioButton1->isChecked());
        QVERIFY(!w.form->RadioButton2->isChecked());
        // The size of Complete: moving the focus has loaded the other file, not just moved the
        // mark.
        QCOMPARE(BankAnzahl, 3);
        // Now the complete set's button is the tab stop.
        w.form->Button3->setFocus();
        // The same key from the same button lands on RadioButton2 in keyRouting, where that one is
        // checked.
        QTest::keyClick(w.form->Button3, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.form->RadioButton1));
    }

    void dataSetSwitch()
    {
        ProgramWindows w(&Reduced, &Complete);
        w.Search("", "Berlin");
        const auto rowsBefore = w.Rows();

        QTest::mouseClick(w.form->RadioButton1, Qt::LeftButton);
        QVERIFY(w.form->RadioButton1->isChecked());
        QCOMPARE(BankAnzahl, 3);
        QCOMPARE(w.Rows(), rowsBefore);  // the rows on show stay

        // Clicking the selected button does not load again: change the file to see.
        TempDir::Write("blz2.asc", FileOf({Reduced[0]}));
        QTest::mouseClick(w.form->RadioButton1, Qt::LeftButton);
        // The file now holds one bank, so loading it again would give 1.
        QCOMPARE(BankAnzahl, 3);

        // blz.asc was not rewritten, so switching back brings its two banks.
        QTest::mouseClick(w.form->RadioButton2, Qt::LeftButton);
        QVERIFY(w.form->RadioButton2->isChecked());
        QCOMPARE(BankAnzahl, 2);
        QVERIFY(w.errors.empty());
    }

    void failedSwitchKeepsTheNewSelection()
    {
        ProgramWindows w(&Reduced, nullptr);
        QTest::mouseClick(w.form->RadioButton1, Qt::LeftButton);
        QCOMPARE(w.errors.size(), std::size_t(1));
        QCOMPARE(w.errors[0].text, AnsiString("Datei nicht gefunden."));
        // The mark moves although the load failed, while the table keeps the reduced set's two
        // banks. Button and table disagree from here on.
        QVERIFY(w.form->RadioButton1->isChecked());
        QVERIFY(!w.form->RadioButton2->isChecked());
        QCOMPARE(BankAnzahl, 2);
        // No retry by clicking it again; the other button loads, then this one retries.
        QTest::mouseClick(w.form->RadioButton1, Qt::LeftButton);
        QCOMPARE(w.errors.size(), std::size_t(1));
        QTest::mouseClick(w.form->RadioButton2, Qt::LeftButton);
        QTest::mouseClick(w.form->RadioButton1, Qt::LeftButton);
        // The count adds up over the whole test: one error for each switch to the missing file,
        // none for the load of the reduced set in between.
        QCOMPARE(w.errors.size(), std::size_t(2));
    }

    // A character that code page 1252 cannot hold is searched as "?".
    void typedTextInCodePage1252()
    {
        ProgramWindows w(&Reduced, &Complete);
        // Typed as text, as an input method would deliver it.
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                        QString::fromUtf8("M\u00fcnchen \u20ac \u0141 \U0001F600"));
        // sendEvent delivers the event before it returns. With Key_unknown the field has just the
        // event's text to go by.
        QApplication::sendEvent(w.form->EBankname, &typed);
        // The umlaut becomes 0xFC and the euro sign 0x80. The last character takes two UTF-16
        // units in the QString, yet must give a single question mark.
        QCOMPARE(QtToAnsi(w.form->EBankname->text()), AnsiString("M\xFCnchen \x80 ? ?"));
    }
};

// Supplies main, which creates the QApplication that widgets need before it runs the tests. The
// moc output is included below because the Q_OBJECT class is defined in a source file, not a
// header.
QTEST_MAIN(SearchWindowTest)
#include "SearchWindowTest.moc"
