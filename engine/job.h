// A print job as every front end runs it:
//
//   beginJob       the job start and a fresh JobState
//   printJobFile   one input file: the counting pass first when a header or
//                  footer shows the total page count, then the printing pass
//   nextSheet      between files (or passes) that begin on a new sheet
//   finishJob      the job end
//
// The front end chooses the output, opens each input file, sets the
// settings for it and reports what went wrong; the engine does the rest.
#pragma once

#include <string>

#include "engine/engine_state.h"
#include "lips/printer_channel.h"

// Sends the job start on h and makes the job's state fresh: the character
// sets the printer holds are those the start designates. controls says what
// becomes of the control bytes the texts of the job hold: zeraf and zera
// send them, a shared print queue leaves them out.
void beginJob(const PrinterHandle& h, TextControls controls = TextControls::obey);

// Prints the text of inputFile, open on path (null for standard input), to
// h: setInputFile, and when the total page count is shown, the counting pass
// and a rewind (standard input from a pipe is kept in a temporary file for
// it), then the printing pass. Characters printed as the geta mark are noted
// in engine.job.getaNotes under noteName. Returns 0, or -1 with errno set
// when the text could not be kept, read whole or rewound (the printing pass
// has then run over what could be read, or not at all).
int printJobFile(const char* path, const char* noteName, const PrinterHandle& h);

// Ends the sheet in the printer and moves to the text origin of the next.
void nextSheet(const PrinterHandle& h);

// Sends the job end on h.
void finishJob(const PrinterHandle& h);

// True when the header or the footer shows the total page count ("%P"), so
// that each file is read twice: counted, then printed.
bool showsTotalPages();

// What is said of characters printed as the geta mark: "<name>: N
// characters printed as 〓 (not in CP932)".
std::string getaMessage(const std::string& name, long characters);
