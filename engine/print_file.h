// The print job driver: one pass of the text of inputFile through the
// engine, from its first byte to its last.
//
// A pass starts from a cleared PassState (page counters, decoder, markup,
// line buffer) and puts back at its end the settings that in-text commands
// changed. What outlives a pass: the character sets the printer holds, a
// colour set by an in-text command, and the total page count of a counting
// pass (JobState).
#pragma once

#include "lips/printer_channel.h"

// How the text reaches the line: through the plain run wherever it can take
// the bytes (the common stuff of a text, placed in one go), or through the
// stages byte by byte. The two give the same bytes; the second exists for
// the check that they do.
enum class TextRoad : uint8_t { plainRuns, stagesOnly };

// Prints inputFile to h. Preconditions: settings and geometry current;
// beginJob sent on h in this run; inputFile open where printing starts and
// setInputFile run for it. Sends no form feed and no job end. Afterwards
// engine.pass.page tells where the text ended (pageIndex, stepIndex,
// lineCount) and the text settings are back.
void printFile(const PrinterHandle& h, TextRoad road = TextRoad::plainRuns);

// The counting pass before a printing pass whose header or footer shows
// the total page count: printFile against the dry-run handle, then
// engine.job.totalPages = the page index reached. The printer's character
// sets are afterwards as before it, so that the printing pass sends the
// designations that the counting pass only recorded. The caller rewinds
// inputFile for the printing pass.
void countPages();

// Keeps, and puts back, the settings that in-text commands may change;
// restoring also clears the indents, every decoration and mark and an open
// command, and recomputes the geometry.
void saveTextSettings();
void restoreTextSettings();
