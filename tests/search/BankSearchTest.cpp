// "Suchen" and "Alles anzeigen": which rows they leave in the result table.

#include <QDir>
#include <QTest>
#include <fstream>

#include "rtl/Strings.h"
#include "support/AllocationFailure.h"
#include "support/ProgramWindows.h"
#include "vcl/Cp1252.h"

namespace {
// Both constants are longer than the fields they go into, 50 bytes for a name and 29 for a place,
// so the table holds them cut off. The length cases in inputs_data rely on that.
const std::string LongName = "Volksbank-Raiffeisenbank-Genossenschaftsbank-Kreditinstitut";  // 59, no blank
const std::string LongOrt = "Sankt-Peter-Ording-Nordseeheilbad";                             // 33

// Hits are expected in this order, so moving an entry changes the expected lists below. The 10591
// in the sixth-last entry's neighbourhood is deliberate twice over: it is the postcode of the
// first entry and part of a name in the seventh.
const std::vector<BankFields> Banks = {
    {"10000000", "Bundesbank", "10591", "Berlin"},
    {"10050000", "Berliner Sparkasse", "10889", "Berlin"},
    {"70150000", "Stadtsparkasse M\xFCnchen", "80791", "M\xFCnchen"},
    {"70020270", "UniCredit Bank - HypoVereinsbank", "80311", "M\xFCnchen"},
    {"20050550", "Hamburger Sparkasse", "20454", "Hamburg"},
    {"37050198", "Sparkasse K\xF6lnBonn", "50667", "K\xF6ln"},
    {"12345678", "Bank 10591 Test", "99999", "Testort"},
    {"87654321", LongName, "25826", LongOrt},
};

QString Q(const std::string& cp1252) { return AnsiToQt(cp1252); }

// Collects column 0 from row 1 on, because row 0 holds the header. After a search without hits it
// would return one empty string, so those cases compare Rows() with NoHit instead.
std::vector<std::string> Blzs(const ProgramWindows& w)
{
    std::vector<std::string> blz;
    for (int r = 1; r < w.grid().RowCount(); ++r)
        blz.push_back(w.grid().Cell(0, r));
    return blz;
}

// One row in the form Rows() gives, four cells joined by bars: the message stands in the name
// column and the other three cells are empty.
const std::string NoHit = "|Leider keine Daten gefunden!||";
}  // namespace

// Qt Test runs each private slot as a test, and inputs once for every row that inputs_data
// supplies. Each test builds its own ProgramWindows, whose first argument is the table loaded at
// the start and whose second is the one RadioButton1 switches to.
class BankSearchTest : public QObject {
    Q_OBJECT

private slots:
    void inputs_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ort");
        QTest::addColumn<QStringList>("found");  // sort codes, in table order; empty: no hit
        const QStringList savingsBanks = {"10050000", "70150000", "20050550", "37050198"};
        QTest::newRow("name only") << "sparkasse" << "" << savingsBanks;
        QTest::newRow("name capitalised") << "Sparkasse" << "" << savingsBanks;
        QTest::newRow("name upper case") << "SPARKASSE" << "" << savingsBanks;
        QTest::newRow("place only") << "" << "Berlin" << QStringList{"10000000", "10050000"};
        QTest::newRow("name and place") << "sparkasse" << "berlin" << QStringList{"10050000"};
        QTest::newRow("name matches, place not") << "Bundesbank" << "Hamburg" << QStringList{};
        // Two empty inputs give no hit rather than the whole table, although a single empty input
        // puts no restriction on its field.
        QTest::newRow("both empty") << "" << "" << QStringList{};
        QTest::newRow("umlaut as stored") << "" << Q("m\xFCnchen") << QStringList{"70150000", "70020270"};
        // Upper-casing leaves umlauts alone, so the stored small one never equals the capital one
        // typed here, while the plain letters around it match in either case.
        QTest::newRow("upper-case umlaut") << "" << Q("M\xDCNCHEN") << QStringList{};
        QTest::newRow("umlaut spelt out") << "" << "muenchen" << QStringList{};
        // Stored names are padded with blanks to 50 bytes, so a blank is found in every shorter
        // name. Only the last entry, whose 50 bytes are all filled and hold no blank, drops out.
        QTest::newRow("single blank") << " " << "" << QStringList{"10000000", "10050000", "70150000", "70020270", "20050550", "37050198", "12345678"};
        // Padding counts as text: "Bundesbank" and "HypoVereinsbank" end their names and match
        // through the blank behind them, "Bank 10591 Test" through a real one.
        QTest::newRow("trailing blank counts") << "bank " << "" << QStringList{"10000000", "70020270", "12345678"};
        QTest::newRow("leading blank counts") << " bank" << "" << QStringList{"70020270"};
        // Name input is compared with the name alone. The entry with postcode 10591 is therefore
        // missing, and only the one with these digits in its name is found.
        QTest::newRow("sort code typed") << "10591" << "" << QStringList{"12345678"};
        QTest::newRow("postcode as place") << "" << "10591" << QStringList{};
        QTest::newRow("name of 50") << Q(LongName.substr(0, 50)) << "" << QStringList{"87654321"};
        // The text is a true part of the long name, but one byte longer than the stored field, so
        // it cannot occur there. The place of 30 fails against 29 bytes in the same way.
        QTest::newRow("name of 51") << Q(LongName.substr(0, 51)) << "" << QStringList{};
        QTest::newRow("place of 29") << "" << Q(LongOrt.substr(0, 29)) << QStringList{"87654321"};
        QTest::newRow("place of 30") << "" << Q(LongOrt.substr(0, 30)) << QStringList{};
        // clang-format on
    }
    void inputs()
    {
        QFETCH(QString, name);
        QFETCH(QString, ort);
        QFETCH(QStringList, found);
        ProgramWindows w(&Banks, nullptr);
        w.Search(name, ort);
        std::vector<std::string> expected;
        for (const QString& blz : found)
            expected.push_back(blz.toStdString());
        if (expected.empty()) {
            // Without a hit the grid still has a data row, the one with the message, which is why
            // the checks on FixedRows and Row below hold for both branches.
            QCOMPARE(w.Rows(), std::vector<std::string>{NoHit});
        } else {
            QCOMPARE(Blzs(w), expected);
        }
        QCOMPARE(w.grid().FixedRows(), 1);
        QCOMPARE(w.grid().Row(), 1);
        QCOMPARE(w.grid().Col(), 0);
        // The inputs stay as typed.
        QCOMPARE(w.form->EBankname->text(), name);
    }

    void hitRowsHoldTheFieldsAsStored()
    {
        ProgramWindows w(&Banks, nullptr);
        w.Search("hypo", "");
        QCOMPARE(w.Rows().size(), std::size_t(1));
        std::string name = "UniCredit Bank - HypoVereinsbank";
        // The name has 32 characters, so 18 blanks are added. The place checked below comes back
        // without padding.
        name.resize(50, ' ');  // blanks of the fixed columns stay
        QCOMPARE(w.grid().Cell(1, 1), name);
        QCOMPARE(w.grid().Cell(3, 1), AnsiString("M\xFCnchen"));
        QCOMPARE(w.grid().Cell(2, 1), AnsiString("80311"));
    }

    void searchesInARow()
    {
        ProgramWindows w(&Banks, nullptr);
        w.Search("sparkasse", "");
        const auto first = w.Rows();
        // Repeating a search must replace the rows, not append to them: four hits stay four. The
        // searches after it shrink the result to one row, then to the message, and let it grow
        // again.
        w.Search("sparkasse", "");
        QCOMPARE(w.Rows(), first);
        w.Search("", "Hamburg");
        QCOMPARE(Blzs(w), std::vector<std::string>{"20050550"});
        w.Search("nirgends", "");
        QCOMPARE(w.Rows(), std::vector<std::string>{NoHit});
        QCOMPARE(w.grid().RowCount(), 2);
        w.Search("", "Berlin");
        QCOMPARE(Blzs(w), (std::vector<std::string>{"10000000", "10050000"}));
    }

    void everyEntryAHit()
    {
        // Fills the table to its limit with entries that all match, so the grid needs BankMax rows
        // plus the header. BankDaten counts from 1, which makes BankMax its last valid index.
        std::vector<BankFields> many(BankMax, BankFields{"1", "Bank", "1", "Ort"});
        ProgramWindows w(&many, nullptr);
        QCOMPARE(BankAnzahl, BankMax);
        w.Search("bank", "");
        QCOMPARE(w.grid().RowCount(), BankMax + 1);
        QCOMPARE(w.grid().Cell(1, BankMax), BankDaten[BankMax].Bankname.str());
        // Scrolled to the end, the next search shows its result from row 1.
        w.grid().setFocus();
        QTest::keyClick(&w.grid(), Qt::Key_End, Qt::ControlModifier);
        QVERIFY(w.grid().TopRow() > 1);
        // This search hits every entry again, so the row count does not change and the return to
        // row 1 cannot be a side effect of a shrinking grid.
        w.Search("bank", "ort");
        QCOMPARE(w.grid().TopRow(), 1);
        QCOMPARE(w.grid().Row(), 1);
        QCOMPARE(w.grid().RowCount(), BankMax + 1);
    }

    void emptyTableFindsNothing()
    {
        const std::vector<BankFields> none;
        ProgramWindows w(&none, nullptr);
        QCOMPARE(BankAnzahl, 0);
        w.Search("bank", "");
        QCOMPARE(w.Rows(), std::vector<std::string>{NoHit});
    }

    void listing()
    {
        ProgramWindows w(&Banks, nullptr);
        // Leaves the grid with two rows, header and message, so that the listing has to enlarge it
        // to nine and overwrite the message.
        w.Search("nirgends", "");
        w.form->Button3->click();
        QCOMPARE(w.grid().RowCount(), int(Banks.size()) + 1);
        QCOMPARE(w.grid().FixedRows(), 1);
        QCOMPARE(w.grid().Cell(0, 0), AnsiString("Bankleitzahl"));
        for (std::size_t i = 0; i < Banks.size(); ++i) {
            // Rows() starts at 0 without the header while BankDaten starts at 1, hence i + 1.
            // Comparing with the stored fields rather than Banks allows for names and places that
            // were cut or padded.
            const TBankSatz& b = BankDaten[static_cast<std::int32_t>(i + 1)];
            QCOMPARE(w.Rows()[i], b.BLZ.str() + "|" + b.Bankname.str() + "|" + b.PLZ.str() + "|" + b.Ort.str());
        }
        const auto once = w.Rows();
        w.form->Button3->click();
        QCOMPARE(w.Rows(), once);
    }

    void listingAfterALongerListing()
    {
        const std::vector<BankFields> three(Banks.begin(), Banks.begin() + 3);
        ProgramWindows w(&three, &Banks);
        QTest::mouseClick(w.form->RadioButton1, Qt::LeftButton);
        w.form->Button3->click();
        QCOMPARE(w.grid().RowCount(), int(Banks.size()) + 1);
        // Goes back to the table of three after nine grid rows were in use; rows left over from
        // the longer listing would show up as extra sort codes.
        QTest::mouseClick(w.form->RadioButton2, Qt::LeftButton);
        w.form->Button3->click();
        QCOMPARE(Blzs(w), (std::vector<std::string>{"10000000", "10050000", "70150000"}));
    }

    void listingOfAnEmptyTableUnfixesTheHeader()
    {
        const std::vector<BankFields> none;
        ProgramWindows w(&none, &Banks);
        QCOMPARE(BankAnzahl, 0);
        w.form->Button3->click();
        QCOMPARE(w.grid().RowCount(), 1);
        // With the header as the only row there is nothing left to scroll beneath it, so it loses
        // its fixed state and the selection falls on row 0.
        QCOMPARE(w.grid().FixedRows(), 0);
        QCOMPARE(w.grid().Row(), 0);
        // A later listing keeps it unfixed; the next search fixes it again.
        QTest::mouseClick(w.form->RadioButton1, Qt::LeftButton);
        w.form->Button3->click();
        QCOMPARE(w.grid().RowCount(), int(Banks.size()) + 1);
        QCOMPARE(w.grid().FixedRows(), 0);
        QCOMPARE(w.grid().Cell(0, 0), AnsiString("Bankleitzahl"));
        w.Search("sparkasse", "");
        QCOMPARE(w.grid().FixedRows(), 1);
        QCOMPARE(w.grid().Row(), 1);
    }

    // A load that fails part-way leaves its first lines in the table under the old count.
    void listingAfterALoadThatFailedPartWay()
    {
        const std::vector<BankFields> two(Banks.begin(), Banks.begin() + 2);
        // One entry more than the table can take, so the load gets through the first BankMax
        // entries before the range error.
        std::vector<BankFields> tooMany(BankMax + 1, BankFields{"99999999", "Zuviel", "1", "X"});
        ProgramWindows w(&two, &tooMany);
        QTest::mouseClick(w.form->RadioButton1, Qt::LeftButton);
        QCOMPARE(w.errors.size(), std::size_t(1));
        QCOMPARE(w.errors[0].text, AnsiString("Fehler bei Bereichspr\374fung."));
        QCOMPARE(BankAnzahl, 2);
        w.form->Button3->click();
        // The count is still 2, but the entries behind it were overwritten, so the listing shows
        // two rows of the failed load. The search below reads the same entries and gives two hits
        // plus the header.
        QCOMPARE(Blzs(w), (std::vector<std::string>{"99999999", "99999999"}));
        w.Search("zuviel", "");
        QCOMPARE(w.grid().RowCount(), 3);
    }

    // Memory running out while the listing writes its cells: the rows written so far stay, the
    // row count keeps its old value, the error is shown.
    void listingThatFailsPartWay()
    {
        std::vector<BankFields> many;
        for (int i = 1; i <= 2000; ++i)
            many.push_back({std::to_string(10000000 + i), "Raiffeisenbank Musterstadt " + std::to_string(i), "12345",
                            "Neustadt an der Weinstrasse"});
        ProgramWindows w(&many, nullptr);
        // The blank before the 7 keeps numbers such as 17 out. The hits put entry 7 in row 1 and
        // entry 70 in row 2, never entry r in row r, so leftovers of this search cannot pass for
        // listed rows below.
        w.Search("musterstadt 7", "");
        const int before = w.grid().RowCount();
        QCOMPARE(before, 1 + 111);  // 7, 70 to 79, 700 to 799

        // The grid takes room for its cells in pages: the first one of the listing to be made lands
        // among its rows, and the small allocations of the window system are left alone.
        FailAllocation(1, 16384);
        w.form->Button3->click();
        QVERIFY(AllocationFailed());
        QCOMPARE(w.errors.size(), std::size_t(1));
        QCOMPARE(w.errors[0].text, AnsiString("Zu wenig Arbeitsspeicher."));
        QCOMPARE(w.grid().RowCount(), before);
        // Entries 1 to k in rows 1 to k, beyond the rows of the search, and nothing from the row
        // after the one that failed on.
        const auto holdsEntry = [&](int r) {
            return w.grid().Cell(0, r) == BankDaten[r].BLZ.str() && w.grid().Cell(3, r) == BankDaten[r].Ort.str();
        };
        int k = 0;
        while (k < BankAnzahl && holdsEntry(k + 1))
            ++k;
        // The lower bound puts the failure beyond the 111 rows of the search. The upper one leaves
        // at least one row for the loop below, which starts at k + 2 because row k + 1 may be
        // partly written.
        QVERIFY2(k >= before && k < BankAnzahl - 1, qPrintable(QString::number(k)));
        for (int r = k + 2; r <= BankAnzahl; ++r)
            QVERIFY(w.grid().Cell(0, r).empty());
        QCOMPARE(w.grid().FixedRows(), 1);
    }

    // The search over the real complete directory equals a plain filter over the raw lines.
    void realDirectory()
    {
        const QStringList files = QDir("/usr/share/ktoblzcheck").entryList({"blz_*.txt"}, QDir::Files, QDir::Name);
        if (files.isEmpty())
            QSKIP("the Bundesbank file of libktoblzcheck1v5 is not installed");
        std::ifstream in("/usr/share/ktoblzcheck/" + files.last().toStdString(), std::ios::binary);
        std::vector<std::string> raw;
        std::string converted;
        for (std::string line; std::getline(in, line);) {
            // Pads or cuts every line to 134 bytes, so that the substr calls with fixed offsets
            // stay within it. The converted line drops byte 8 and moves postcode and place to the
            // end: 8 + 58 + 27 + 5 + 35 = 133 bytes.
            line.resize(134, ' ');
            raw.push_back(line);
            converted += line.substr(0, 8) + line.substr(9, 58) + line.substr(107, 27) + line.substr(67, 5) +
                         line.substr(72, 35) + "\r\n";
        }
        QVERIFY(raw.size() > 1000);
        ProgramWindows w(std::optional<std::string>(converted), std::nullopt);
        QCOMPARE(BankAnzahl, std::int32_t(raw.size()));

        const struct {
            const char* name;
            const char* ort;
        } queries[] = {
            {"sparkasse", ""}, {"", "m\xFCnchen"}, {"volksbank", "berlin"}, {"deutsche bank", "k\xF6ln"}, {" eg", ""}};
        for (const auto& q : queries) {
            std::vector<std::string> expected;
            const std::string name = UpperCase(q.name), ort = UpperCase(q.ort);
            for (const auto& line : raw) {
                // Takes only the first 50 of 58 name bytes and 29 of 35 place bytes, the parts the
                // table keeps; a match further right must not be expected.
                const std::string bankname = UpperCase(line.substr(9, 50)), place = UpperCase(line.substr(72, 29));
                const bool nameOk = bankname.find(name) != std::string::npos;
                const bool ortOk = place.find(ort) != std::string::npos;
                if ((name.empty() || nameOk) && (ort.empty() || ortOk) && !(name.empty() && ort.empty()))
                    expected.push_back(line.substr(0, 8) + "|" + line.substr(9, 50) + "|" + line.substr(67, 5) + "|" +
                                       line.substr(72, 29));
            }
            // An empty expectation would never equal Rows(), which then holds the message row, and
            // would compare nothing of the directory.
            QVERIFY2(!expected.empty(), q.name);
            w.Search(Q(q.name), Q(q.ort));
            QCOMPARE(w.Rows(), expected);
        }
    }
};

// Creates the application object the windows need before any slot runs. The moc file is included
// here because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(BankSearchTest)
#include "BankSearchTest.moc"
