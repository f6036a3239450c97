// Stand-in until the print run is built.
#include "ui/print_run.h"

void printRun(const char*, PrintOutput&) {}
