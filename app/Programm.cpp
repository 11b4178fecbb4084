/*
 * Names the application and creates its three windows, leaving Run to the caller.
 */
#include "Programm.h"

#include "About.h"
#include "Zandrel.h"
#include "support.h"

void Programmstart(TApplication& application)
{
    application.SetTitle("Zandrel");
    application.CreateForm(ZandrelF);
    application.CreateForm(AboutF);
    application.CreateForm(SupportF);
}
