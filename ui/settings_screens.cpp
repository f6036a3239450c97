// Stand-ins until the settings screens are built.
#include "ui/settings_screens.h"

void runStyleScreen() {}
void runHeaderFooterScreen() {}
void runOptionsScreen() {}
PrintOutput runPrintScreen() { return {}; }
