#pragma once
// The search window: find banks by part of their name and/or place, list the directory,
// switch between the reduced and the complete data set.

#include <cstdint>

#include "BankDaten.h"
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

// Writes an entry's four fields, as stored, into a row of the result table.
void SchreibeZeile(TStringGrid& grid, std::int32_t row, const TBankSatz& bank);
