// Zandrel: finds German bank sort codes by part of a bank's name and/or place.

#include "Programm.h"
#include "vcl/Forms.h"

int main()
{
    TApplication application;
    Programmstart(application);
    return application.Run();
}
