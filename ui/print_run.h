// One print of the interactive program: one file as one job.
#pragma once

#include <string>

#include "ui/print_output.h"

// What became of a print, for the main screen's status row.
struct PrintOutcome {
  enum class Kind { nothing, printed, failed, checked };
  Kind kind = Kind::nothing;
  int pages = 0;  // kind printed: pages sent (of each copy)
};

// Prints the file path (as the file system names it) to output as one job,
// with a counting pass first when a header or footer shows the total page
// count; nothing is opened or sent when either is missing. In the
// output-check mode (settings.infoOnly) nothing is sent and the page, step
// and line counts are shown. Closes a stream output at the end. A file that
// cannot be opened, and an output or a read that failed during the job,
// are shown in error boxes; the job itself always runs to its end.
PrintOutcome printRun(const char* path, PrintOutput& output);

// The status row's text (Shift JIS) after the print screen: what was
// printed ("印刷しました: 3 ページ"), or why nothing was: no file chosen,
// the print cancelled, a failure. Empty after the output check.
std::string printStatusText(const char* path, const PrintOutput& output, const PrintOutcome& outcome);
