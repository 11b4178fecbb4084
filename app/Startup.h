#pragma once
// The program's start-up, shared by main and by the tests and benchmarks that need its windows.

#include "vcl/Forms.h"

// Sets the title "Zandrel" and creates the windows, each once: ZandrelF, AboutF, SupportF. The
// title comes first, so that every error box bears it, also one of a create handler; the first
// window created is the main window. All three are hidden afterwards.
void StartProgram(TApplication& application);
