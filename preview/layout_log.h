// The layout log: every page, character, rule and command of a previewed job,
// one per line, tab-separated, so that positions can be checked with a script.
//
//   # page  kind  x  y  size  advance  set  jis  unicode  font  attributes
//   1  page     2480.31 3507.87 -  -   -      -    -       -         A4 300 dpi
//   1  glyph    118.11  158.11  40 22  roman  41   U+0041  80 Mincho -
//   1  glyph    140.11  158.11  40 44  kanji  467C U+65E5  80 Mincho bold,underline
//   1  rule     138.11  138.11  2  -   -      -    -       -         kind 3 direction 5 style 0 arms 22x24
//   1  command  162.11  158.11  -  -   -      -    -       -         CR return
//   1  skip     ...                                                  ESC[5z unknown command
//
// Positions and sizes are dots of the job's resolution from the paper's top-left
// corner (x across, y down), as the sheet lies in the printer; a glyph's x, y are
// its cell's left end and baseline (the bottom of the cell), a rule's the centre
// of its cell. Kinds: page, glyph, space, rule, margin (ESC[0;2t, a text or step
// origin), command (understood, draws nothing), skip (not supported: skipped and
// counted), note (something the previewer inferred or replaced). The page column
// is "-" for commands after the last page ejected. The last line counts pages,
// glyphs and skipped commands.
//
// A page drawn in a terminal adds a line of kind view: x and y are the first
// column and row of the picture (from 1; 0 when it was drawn at the cursor),
// size and advance its columns and rows, and the attributes how it was drawn
// and the area it was drawn in:
//
//   2  view  1  1  38  23  -  -  -  -  blocks, area 80x23
#pragma once

#include <string>

#include "preview/lips_printer.h"

std::string layoutLog(const PreviewJob& job);

// The parts of the log, for writing it a page at a time: the column header,
// one page's lines (its page line when it was ejected, then its items), and
// the closing line, from the job's counts.
extern const char kLayoutLogHeader[];
std::string layoutLogPage(const PreviewPage& page);
std::string layoutLogSummary(const PreviewJob& job);

// One display item as a log line, without the page column and the line end.
std::string layoutLogLine(const DisplayItem& item);

// The view line of a page drawn in a terminal, with its line end.
std::string layoutLogViewLine(int page, int column, int row, int columns, int rows, const std::string& details);
