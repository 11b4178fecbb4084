#pragma once
// The window with the maker's support telephone number.

#include "ui_support.h"
#include "vcl/Forms.h"

class TSupportF : public TForm, private Ui::TSupportF {
    Q_OBJECT

public:
    TSupportF();

    void FormCreate(TObject* Sender);
    void BSchliessenClick(TObject* Sender);
};

extern TSupportF* SupportF;
