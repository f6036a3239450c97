// Page, step and line advance: where each flushed line goes on the paper.
//
// A page holds `steps` steps (column blocks side by side), each
// geometry.stepColumns columns wide and geometry.pageLines lines long. The
// composer only produces lines; each flush of the line buffer (flushLine,
// declared in line.h) decides here:
//   body line (not fieldMode)   the extra advance for taller characters, the
//       indentation (left indent, centring, right alignment), and whether
//       the line end closes the step, followed by the footer, the next step
//       or page, the form feed, the page range and the next header;
//   header or footer line (fieldMode)   the left, centre and right fields
//       spread over the full line (geometry.lineColumns), at the field
//       markers that the reader puts for each '|' (see LineState).
// Pages outside the requested range are composed and counted, but nothing of
// them is sent.
#pragma once

#include "engine/line.h"

// True when page pageIndex (from 0) lies in the range to print.
bool pageInRange(int16_t pageIndex);

// Renders a header or footer format text as one line through the reader.
void printFieldLine(const PrinterHandle& h, const char* text);

// Prints the header, when one is set, at the current position and moves
// down to the first text line.
void printHeader(const PrinterHandle& h);

// Prints the footer, when one is set, on the bottom line of the text area.
void printFooter(const PrinterHandle& h);

// Moves to the top-left of step engine.pass.page.stepIndex; only for steps > 1.
void moveToStepOrigin(const PrinterHandle& h);
