/*
 * Starts the search window on data files a test supplies and lets the test drive it. SearchWindow
 * writes the files into its own temporary folder, creates the application and the form, and
 * records reported errors along with whether the form was on show at that moment. The form sits in
 * the global ZandrelF and the folder is the current directory, so keep only one object alive at a
 * time.
 */
#pragma once
// A running search window over small data files, for the tests.

#include <QApplication>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../support/BankFixture.h"
#include "../support/TempDir.h"
#include "BankDaten.h"
#include "Zandrel.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"

struct ShownError {
    AnsiString caption, text;
};

class SearchWindow {
public:
    // Writes the data files (none when the list is null) and starts the window as the program does.
    SearchWindow(const std::vector<BankZeile>* reduced, const std::vector<BankZeile>* complete)
        : SearchWindow(reduced != nullptr ? std::optional<std::string>(Datei(*reduced)) : std::nullopt,
                       complete != nullptr ? std::optional<std::string>(Datei(*complete)) : std::nullopt)
    {
    }
    SearchWindow(const std::optional<std::string>& reduced, const std::optional<std::string>& complete)
    {
        if (reduced)
            TempDir::Write("blz.asc", *reduced);
        if (complete)
            TempDir::Write("blz2.asc", *complete);
        app = std::make_unique<TApplication>();
        app->SetTitle("Zandrel");
        // Set before CreateForm, so that errors raised while the form is being created are caught
        // too. ZandrelF may still be null then, hence the test.
        app->SetErrorSink([this](const AnsiString& caption, const AnsiString& text) {
            errors.push_back({caption, text});
            visibleAtError.push_back(ZandrelF != nullptr && ZandrelF->isVisible());
        });
        app->CreateForm(ZandrelF);
        form = ZandrelF;
        form->Show();
        QApplication::setActiveWindow(form);
        (void)QTest::qWaitForWindowActive(form);
    }
    ~SearchWindow()
    {
        // The application goes while the temporary folder still exists. Clearing ZandrelF keeps
        // the next window's error sink from looking at the old pointer.
        app.reset();
        ZandrelF = nullptr;
    }

    TStringGrid& grid() const { return *form->StringGrid1; }

    // The grid's rows below the header, as lines "blz|name|plz|ort".
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int r = 1; r < grid().RowCount(); ++r)
            rows.push_back(grid().Cell(0, r) + "|" + grid().Cell(1, r) + "|" + grid().Cell(2, r) + "|" + grid().Cell(3, r));
        return rows;
    }

    void Search(const QString& name, const QString& ort)
    {
        form->EBankname->setText(name);
        form->EOrt->setText(ort);
        form->Button1->click();
    }

    // Declared first, so the folder exists before the constructor body writes into it and is
    // removed after the other members.
    TempDir dir;
    std::unique_ptr<TApplication> app;
    TZandrelF* form = nullptr;
    std::vector<ShownError> errors;
    // Parallel to errors: entry i belongs to errors[i].
    std::vector<bool> visibleAtError;
};
