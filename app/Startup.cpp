/*
 * Gives the caller's TApplication its title and windows; main calls Run only afterwards.
 */
#include "Startup.h"

#include "About.h"
#include "Zandrel.h"
#include "support.h"

void StartProgram(TApplication& application)
{
    application.SetTitle("Zandrel");
    application.CreateForm(ZandrelF);
    application.CreateForm(AboutF);
    application.CreateForm(SupportF);
}
