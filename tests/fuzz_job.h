// One print job for the engine's fuzz targets: an option set, header and
// footer texts and the text itself, all taken from one input.
//
// Input layout:
//   10 bytes   the option set (see takeFuzzJob in fuzz_job.cpp): paper,
//              orientation, level, vertical writing, kinsoku, steps, keisen,
//              kanji code, markup prefix, sizes, page range, margins
//   header     up to a NUL byte, when the option bytes ask for a header
//   footer     up to a NUL byte, when they ask for a footer
//   the rest   the text
#pragma once

#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "lips/printer_channel.h"
#include "tests/fuzz_target.h"

struct FuzzJob {
  std::vector<std::string> options;  // words after "zeraf"
  std::string text;
};

FuzzJob takeFuzzJob(FuzzBytes& in);

// Fresh state, the job's options parsed as zeraf parses its command line,
// and error exits that record instead of ending the program. False when the
// options are an option error (zeraf would have ended there).
bool startFuzzJob(const FuzzJob& job);

// What the filter does with one file on h: job start, the file made ready
// (with its counting pass when the total page count is shown), the printing
// pass, job end. inputFile is open on the text; path is its name for the
// headers (null for standard input). Checks on the way that the bytes begin
// with the job start and end with the job end (for a memory handle), that
// the line buffer is empty after the pass, and that the pass put the text
// settings back. False when the text could not be made ready.
bool runFuzzJob(const PrinterHandle& h, const char* path, TextControls controls = TextControls::obey);
