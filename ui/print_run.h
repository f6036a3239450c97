// One print of the interactive program: one file as one job.
#pragma once

#include "ui/print_output.h"

// Prints the file path (as the file system names it) to output as one job,
// with a counting pass first when a header or footer shows the total page
// count; nothing is opened or sent when either is missing. In the
// output-check mode (settings.infoOnly) nothing is sent and the page, step
// and line counts are shown. Closes a stream output at the end. A file that
// cannot be opened, and an output or a read that failed during the job,
// are shown in error boxes; the job itself always runs to its end.
void printRun(const char* path, PrintOutput& output);
