// Zandrel: finds German bank sort codes by part of a bank's name and/or place.

#include "About.h"
#include "Zandrel.h"
#include "support.h"
#include "vcl/Forms.h"

int main()
{
    TApplication application;
    Application->SetTitle("Zandrel");
    Application->CreateForm(ZandrelF);
    Application->CreateForm(AboutF);
    Application->CreateForm(SupportF);
    return Application->Run();
}
