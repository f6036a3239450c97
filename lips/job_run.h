// What both front ends do around the passes of a job: make a file ready for
// its printing pass, with the counting pass first when a header or footer
// shows the total page count, and end the job's output.
#pragma once

#include "lips/printer_channel.h"

// True when the header or the footer shows the total page count ("%P"), so
// that each file is read twice: counted, then printed.
bool showsTotalPages();

// Makes inputFile, open on path (null for standard input), ready for its
// printing pass: setInputFile, and when the total page count is shown, the
// counting pass, after which engine.job.totalPages is set and inputFile is
// back at the start of its text. Returns 0, or -1 with errno set when the
// text could not be kept for reading twice, read whole or rewound.
int prepareInputFile(const char* path);

// Ends the job's output after endJob: finishes the local printer's job, or
// sends what a stream still buffers and closes it (standard output is only
// flushed); the dry-run handle has nothing to end. Returns 0, or -1 with
// errno set when any output of the job failed; for the local printer,
// localPrinterFailure() then tells what went wrong.
int closeJobOutput(const PrinterHandle& h);
