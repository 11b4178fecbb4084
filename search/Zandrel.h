#pragma once
// The search window: find banks by part of their name and/or place, list the directory,
// switch between the reduced and the complete data set.

#include <cstdint>
#include <string_view>

#include "BankDaten.h"
#include "Suche.h"
#include "ui_Zandrel.h"
#include "vcl/Forms.h"

class TStringGrid;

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

// Whether an entry is a hit of the search for the two upper-cased inputs: by name and place,
// by place only or by name only, as the inputs are filled; never when both are empty. The
// comparisons use instruction set S (see SuchLauf).
template <TSuchStufe S>
bool IstTreffer(const TBankSatz& bank, const TSuchmuster& name, const TSuchmuster& ort, TStufe<S> stufe) noexcept
{
    if (!name.empty() && !ort.empty())
        // Both must match; the shorter place field is looked at first, which gives the same
        // hits with fewer name comparisons.
        return ort.In(bank.Ort, stufe) && name.In(bank.Bankname, stufe);
    if (name.empty() && !ort.empty())
        return ort.In(bank.Ort, stufe);
    if (!name.empty() && ort.empty())
        return name.In(bank.Bankname, stufe);
    return false;
}

// Writes an entry's four fields, as stored, into a row of the result table.
void SchreibeZeile(TStringGrid& grid, std::int32_t row, const TBankSatz& bank);
