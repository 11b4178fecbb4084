#pragma once
// The search window: find banks by part of their name and/or place, list the directory,
// switch between the reduced and the complete data set.

#include <cstdint>

#include "BankDaten.h"
#include "Matcher.h"
#include "ui_Zandrel.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"

class TZandrelF : public TForm, public Ui::TZandrelF {
    Q_OBJECT

public:
    explicit TZandrelF(QWidget* parent = nullptr);

    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void RadioButton1Click(TObject* Sender);
    void RadioButton2Click(TObject* Sender);
    void Info1Click(TObject* Sender);
    void Support1Click(TObject* Sender);
};

extern TZandrelF* ZandrelF;

// Writes an entry's four fields, as stored, into a row of the result table.
void WriteRow(TStringGrid& grid, std::int32_t row, const TBankSatz& bank);

// Hands each loaded entry that the search for the two inputs, as typed, lists to onHit, in
// table order.
template <class OnHit>
void SearchHits(const AnsiString& nameInput, const AnsiString& ortInput, OnHit&& onHit)
{
    const AnsiString nameText = UpperCase(nameInput);
    const AnsiString ortText = UpperCase(ortInput);
    const TSearchPattern name(nameText), ort(ortText);
    ForEachHit(name, ort, onHit);
}

// A search's steps on the result table, in one batch: the table emptied down to its header row;
// then runPass, given a function that fills the next row with a hit and brings that row in, runs the
// pass; "Leider keine Daten gefunden!" when no row was filled; the header row fixed again. A
// failure stops it where it happens.
template <class RunPass>
void WriteSearchResult(TStringGrid& grid, RunPass&& runPass)
{
    TGridUpdate update(grid);
    grid.SetRowCount(2);
    grid.ClearRow(1);
    grid.SetRowCount(1);
    std::int32_t row = 1;
    runPass([&](const TBankSatz& bank) {
        WriteRow(grid, row, bank);
        grid.SetRowCount(grid.RowCount() + 1);
        ++row;
    });
    if (grid.RowCount() == 1) {
        grid.SetRowCount(2);
        grid.SetCell(1, 1, "Leider keine Daten gefunden!");
    }
    grid.SetFixedRows(1);
}
