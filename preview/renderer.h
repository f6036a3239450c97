// Draws the pages of a previewed job with cairo: a PDF (fonts embedded, text
// searchable) or one PNG image a page.
//
// Typefaces: Mincho is IPAMincho, Gothic IPAGothic, Round-Gothic Motoya L
// Maruberi (its vertical forms, where it has none, from IPAGothic), found by
// fontconfig. A character missing from its typeface is taken from the other
// two; one missing from all is drawn as the geta mark 〓.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "preview/lips_printer.h"

struct RenderOptions {
  int firstPage = 1;  // page numbers as ejected, 1 for the first
  int lastPage = INT_MAX;
  bool readerView = false;  // pages of vertical writing turned a quarter clockwise
  bool guides = false;      // printable area, text origin and step origins
  int pngDpi = 150;
};

struct RenderResult {
  int pages = 0;
  std::vector<std::string> files;     // PNG files written
  std::vector<std::string> warnings;  // missing fonts and characters, once each
  std::string error;                  // set when the result is -1
};

// Receives the PDF bytes; returns 0, or -1 when they cannot be written.
using PdfWriter = int (*)(void* context, const unsigned char* data, unsigned length);

// Renders the pages in range to a PDF. Returns 0, or -1 with result.error set.
int renderPdf(const PreviewJob& job, const RenderOptions& options, PdfWriter write, void* context,
              RenderResult& result);
// Renders the pages in range to `directory`/page-NNN.png (NNN the page number,
// three digits). The directory must exist. Returns 0, or -1 with result.error set.
int renderPngs(const PreviewJob& job, const RenderOptions& options, const std::string& directory,
               RenderResult& result);

// A PDF written a page at a time, for jobs too long to hold: pdfOpen starts
// it (the writer receives the first bytes at once), pdfAddPage draws one page,
// pdfClose ends it and frees the stream; it returns 0, or -1 with result.error.
struct PdfStream;
PdfStream* pdfOpen(PdfWriter write, void* context);
void pdfAddPage(PdfStream* stream, const PreviewPage& page, const RenderOptions& options, RenderResult& result);
int pdfClose(PdfStream* stream, RenderResult& result);

// Renders one page to `directory`/page-NNN.png, adding to result. Returns 0,
// or -1 with result.error set.
int renderPngPage(const PreviewPage& page, const RenderOptions& options, const std::string& directory,
                  RenderResult& result);

// Whether the options select a page: ejected, its number in the range.
bool inRange(const PreviewPage& page, const RenderOptions& options);

// How many of the job's pages the options select.
int pagesInRange(const PreviewJob& job, const RenderOptions& options);

// The font file drawn for a typeface (80, 81, 82), or "" when none was found.
std::string fontFileFor(int face);
