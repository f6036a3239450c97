// The four settings screens of the main menu.
#pragma once

#include "ui/print_output.h"

// Each edits its part of the settings; Enter keeps the changes, ESC puts
// every value back.
void runStyleScreen();
void runHeaderFooterScreen();
void runOptionsScreen();

// Chooses destination, copies and page range; on Enter asks before printing
// and opens the output. Returns where to print, or none.
PrintOutput runPrintScreen();
