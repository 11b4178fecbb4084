/*
 * Builds the support window and wires its close button; colour and border wait until the OnCreate
 * handler runs.
 */
#include "support.h"

#include "INI.h"

TSupportF* SupportF = nullptr;

TSupportF::TSupportF()
{
    setupUi(this);
    InitLayout();
    OnCreate = [this] { FormCreate(this); };
    BindClick(BSchliessen, this, &TSupportF::BSchliessenClick);
}

void TSupportF::FormCreate(TObject*)
{
    SetColor(FensterFarbe);
    SetBorderStyle(FensterRahmen);
}

void TSupportF::BSchliessenClick(TObject*) { Close(); }
