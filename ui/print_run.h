// One print of the interactive program: one file as one job.
#pragma once

#include "ui/print_output.h"

// Prints the file path to output (nothing when either is missing), with a
// counting pass first when a header or footer shows the page count; in the
// output-check mode it shows the page, step and line counts instead.
void printRun(const char* path, PrintOutput& output);
