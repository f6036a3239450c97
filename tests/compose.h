// Runs a text through the text engine, for golden-byte tests of the reader,
// the decoder and placement.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/print_file.h"

// Fresh state; the options parsed as a command line (tests/options_helpers.h);
// the printer's character sets seeded as the job start seeds them; text
// written to a scratch file and printed by one pass of printFile to a memory
// handle. Returns the bytes of the pass (lines and header or footer lines,
// no job frame). beforePrinting, when given, runs with the file open and its
// facts set, right before the pass (to change the facts, or to count pages).
std::string printText(const std::string& text, const std::string& options = "",
                      const std::function<void()>& beforePrinting = {}, TextRoad road = TextRoad::plainRuns);

// Makes inputFile read text from a scratch file, as the print loop opens a
// named file, and runs setInputFile for it.
void openInputText(const std::string& text);

// Expected output as notation pieces (tests/notation.h); + joins two lists.
using Pieces = std::vector<std::string>;
Pieces operator+(Pieces a, const Pieces& b);

// At 300 dpi with the default margins and character size: the move from a
// header line to the first text line (the header margin, then one
// character), and the page change after a form feed or a full page.
Pieces belowHeader();
Pieces newPage();

// One row of a golden table: a text printed with options gives expect.
struct PrintCase {
  const char* name;
  const char* options;
  std::string text;
  Pieces expect;
};

// Prints each row's text and compares through the notation.
void expectPrinted(const std::vector<PrintCase>& cases);
