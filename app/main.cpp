// Zandrel: finds German bank sort codes by part of a bank's name and/or place.

#include "Startup.h"
#include "vcl/Forms.h"

int main()
{
    TApplication application;
    StartProgram(application);
    return application.Run();
}
