#pragma once
// The program's windows over small data files, started as the program starts them, for the tests.

#include <QApplication>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "About.h"
#include "BankDaten.h"
#include "BankFixture.h"
#include "Startup.h"
#include "TempDir.h"
#include "Zandrel.h"
#include "support.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"

struct ShownError {
    AnsiString caption, text;
};

class ProgramWindows {
public:
    // Shown: the search window is shown and active, as when the message loop starts. Created:
    // the three windows are only created, for a test that shows the search window itself.
    enum Start { Shown, Created };

    // Writes the data files (none when the list is null) and starts the program's windows. Errors
    // are recorded, not shown in a box, until a test clears the sink.
    ProgramWindows(const std::vector<BankFields>* reduced, const std::vector<BankFields>* complete, Start start = Shown)
        : ProgramWindows(reduced != nullptr ? std::optional<std::string>(FileOf(*reduced)) : std::nullopt,
                         complete != nullptr ? std::optional<std::string>(FileOf(*complete)) : std::nullopt, start)
    {}
    ProgramWindows(const std::optional<std::string>& reduced, const std::optional<std::string>& complete,
                   Start start = Shown)
    {
        if (reduced)
            TempDir::Write("blz.asc", *reduced);
        if (complete)
            TempDir::Write("blz2.asc", *complete);
        app = std::make_unique<TApplication>();
        app->SetErrorSink([this](const AnsiString& caption, const AnsiString& text) {
            errors.push_back({caption, text});
            visibleAtError.push_back(ZandrelF != nullptr && ZandrelF->isVisible());
        });
        StartProgram(*app);
        form = ZandrelF;
        if (start == Shown)
            Show();
    }
    // The windows go first, before the records that their error sink writes to.
    ~ProgramWindows() { app.reset(); }
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // Shows the search window as the message loop does when it starts, and makes it active.
    void Show()
    {
        form->Show();
        QApplication::setActiveWindow(form);
        (void)QTest::qWaitForWindowActive(form);
    }

    TStringGrid& grid() const { return *form->StringGrid1; }

    // The grid's rows below the header, as lines "blz|name|plz|ort".
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int r = 1; r < grid().RowCount(); ++r)
            rows.push_back(grid().Cell(0, r) + "|" + grid().Cell(1, r) + "|" + grid().Cell(2, r) + "|" +
                           grid().Cell(3, r));
        return rows;
    }

    void Search(const QString& name, const QString& ort)
    {
        form->EBankname->setText(name);
        form->EOrt->setText(ort);
        form->Button1->click();
    }

    TempDir dir;
    std::unique_ptr<TApplication> app;
    TZandrelF* form = nullptr;
    std::vector<ShownError> errors;
    std::vector<bool> visibleAtError;
};
