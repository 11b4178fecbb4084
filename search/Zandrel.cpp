#include "Zandrel.h"

#include <climits>

#include "About.h"
#include "support.h"
#include "vcl/Cp1252.h"
#include "vcl/Grids.h"

TZandrelF* ZandrelF = nullptr;

TZandrelF::TZandrelF(QWidget* parent) : TForm(parent)
{
    setupUi(this);
    InitLayout();
    // The entry fields take text of any length.
    EBankname->setMaxLength(INT_MAX);
    EOrt->setMaxLength(INT_MAX);

    OnShow = [this] { FormShow(this); };
    BindClick(Button1, this, &TZandrelF::Button1Click);
    BindClick(Button2, this, &TZandrelF::Button2Click);
    BindClick(Button3, this, &TZandrelF::Button3Click);
    BindRadioClick(RadioButton1, this, &TZandrelF::RadioButton1Click);
    BindRadioClick(RadioButton2, this, &TZandrelF::RadioButton2Click);
    BindClick(Info1, this, &TZandrelF::Info1Click);
    BindClick(Support1, this, &TZandrelF::Support1Click);
}

void TZandrelF::FormShow(TObject*)
{
    StringGrid1->SetDefaultRowHeight(18);
    StringGrid1->SetCell(0, 0, "Bankleitzahl");
    StringGrid1->SetCell(1, 0, "Bankname");
    StringGrid1->SetCell(2, 0, "PLZ");
    StringGrid1->SetCell(3, 0, "Ort");
    StringGrid1->SetColWidth(0, 64);
    StringGrid1->SetColWidth(1, 250);
    StringGrid1->SetColWidth(2, 40);
    StringGrid1->SetColWidth(3, 120);
    StringGrid1->SetRowCount(2);
    StringGrid1->ClearRow(1);
    EBankname->setText(QString());
    EOrt->setText(QString());
    // Comes last, so that headings and inputs are already reset if the load throws.
    LadeBankdaten(1);
}

void TZandrelF::Button1Click(TObject*)
{
    // Nothing can change the inputs during the pass, so they are read once.
    const AnsiString name = QtToAnsi(EBankname->text());
    const AnsiString ort = QtToAnsi(EOrt->text());
    WriteSearchResult(*StringGrid1, [&](auto addRow) { SearchHits(name, ort, addRow); });
}

void TZandrelF::Button2Click(TObject*) { Close(); }

void TZandrelF::Button3Click(TObject*)
{
    TStringGrid& grid = *StringGrid1;
    TGridUpdate update(grid);
    const std::int32_t n = BankAnzahl;
    for (std::int32_t i = 1; i <= n; ++i)
        WriteRow(grid, i, BankDaten[i]);
    grid.SetRowCount(n + 1);
}

void WriteRow(TStringGrid& grid, std::int32_t row, const TBankSatz& bank)
{
    grid.SetCell(0, row, bank.BLZ);
    grid.SetCell(1, row, bank.Bankname);
    grid.SetCell(2, row, bank.PLZ);
    grid.SetCell(3, row, bank.Ort);
}

void TZandrelF::RadioButton1Click(TObject*) { LadeBankdaten(2); }

void TZandrelF::RadioButton2Click(TObject*) { LadeBankdaten(1); }

void TZandrelF::Info1Click(TObject*) { AboutF->ShowModal(); }

void TZandrelF::Support1Click(TObject*) { SupportF->ShowModal(); }
