// A PDF job on a LIPS queue, drawn by Ghostscript.
//
// Every document that is neither text nor raw reaches the filter as PDF:
// CUPS turns PostScript, images and what desktop programs print into PDF,
// and its pdftopdf filter then chooses the pages (page-ranges, page-set),
// turns them (landscape, orientation-requested), puts several on a sheet
// (number-up) and makes collated copies itself. The copies it leaves to the
// printer it names among the first lines of the PDF:
//
//   %%PDFTOPDFNumCopies : 3
//
// Ghostscript's LIPS drivers draw each page as a raster image inside one
// whole LIPS job (job start, pages, job end), at the queue's level:
//
//   LIPSLevel  device  dots per inch   two-sided
//   LIPS2      lips2p  240             no
//   LIPS3      lips3   300             no
//   LIPS4      lips4   600, 1200 in    Duplex, Tumble for the short edge
//                      the fine mode
//
// lips4v, LIPS IV's vector device, is left aside: a raster page prints the
// same on every LIPS printer, whatever its vector commands and fonts.
// The paper is fixed to the queue's size in the whole points by which the
// drivers know each LIPS paper code (A5 is 421 x 595 to them; other sizes
// go out as a free size), and every page is fitted to it. The paper source
// goes as Casset, which the drivers send as the same feed command zeraf
// sends for -m.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cups/cups_options.h"

struct PdfJobPlan {
  // Ghostscript's command line, its name first, reading the PDF from
  // standard input and writing the job to standard output.
  std::vector<std::string> ghostscript;
  // One line each, as TextJobPlan's.
  std::vector<std::string> warnings;
};

// pdfStart: the first bytes of the PDF, where pdftopdf names the copies.
PdfJobPlan planPdfJob(const std::vector<CupsOption>& queueDefaults, const std::vector<CupsOption>& jobOptions,
                      const std::string& copies, std::string_view pdfStart);

// True when the first bytes of a file show a PDF: "%PDF-" within the first
// kPdfHeaderWindow bytes, as PDF readers allow.
inline constexpr size_t kPdfHeaderWindow = 1024;
bool looksLikePdf(std::string_view start);

// The filter for a PDF at path (standard input when null): the job on
// standard output, CUPS' message lines on standard error, named by
// programName and the job's title. Ghostscript's own messages become DEBUG
// lines. Returns 0, or 1 after an ERROR line: the input is no PDF, or
// Ghostscript could not be run, failed, or made no job of it.
int runPdfJob(const char* programName, const char* title, const std::vector<CupsOption>& queueDefaults,
              const std::vector<CupsOption>& jobOptions, const std::string& copies, const char* path);
