// texttolips, the CUPS filter: a text job on a queue becomes a LIPS job.
//
// CUPS starts it as
//   texttolips job-id user title copies options [file]
// with the queue's name as word 0, the text in file (standard input when
// there is none), the queue's PPD named by $PPD and the document's type in
// $CONTENT_TYPE. It writes the job to standard output as a printer stream
// (every LF as CR LF), the same bytes as `zeraf` with the same options
// writes to a file, except that by default the text's own control bytes and
// escape sequences are left out (ZerafControls). Standard error carries
// CUPS' message lines: "WARNING:" for an option that cannot be honoured and
// for characters of a UTF-8 text that print as the geta mark (the job goes
// on), "INFO:" for the controls left out, "ERROR:" for a failure that stops
// the job. A job that is already in the printer's language
// (application/vnd.cups-raw, application/octet-stream) passes through
// unchanged; any other document comes as PDF and Ghostscript draws it.
#pragma once

#include <string>

#include "cups/text_job.h"
#include "lips/printer_channel.h"

// What CUPS puts in the environment for the filter; null when unset.
struct FilterEnvironment {
  const char* ppdPath = nullptr;      // $PPD
  const char* contentType = nullptr;  // $CONTENT_TYPE
};

// The whole filter. Returns the exit status: 0, or 1 after a failure
// (reported on standard error).
int runTextToLips(int argc, char** argv, const FilterEnvironment& environment);

// True for the document types that go to the printer as they are.
bool isRawContentType(const char* contentType);

// True for a text job: text/plain, or no type (the filter run by hand).
// CUPS names the type of the document as it was sent, so a job of any other
// type that is not raw reaches this filter as PDF, made by CUPS' filters
// (cups/pdf_job.h).
bool isTextContentType(const char* contentType);

// Prints the text at path (standard input when null) to out as one job: one
// pass for each page range of the plan (one pass when it has none), each on
// a new sheet after the pages of the pass before. Returns 0, or -1 with
// errno set when the text could not be opened or read; the job is then left
// without its end.
int printTextJob(const TextJobPlan& plan, const char* path, const PrinterHandle& out);
