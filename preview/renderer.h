// Draws the pages of a previewed job with cairo: a PDF (fonts embedded, text
// searchable) or one PNG image a page.
//
// Typefaces: Mincho is IPAMincho, Gothic IPAGothic, Round-Gothic Motoya L
// Maruberi (its vertical forms, where it has none, from IPAGothic), found by
// fontconfig. A character missing from its typeface is taken from the other
// two; one missing from all is drawn as the geta mark 〓.
#pragma once

#include <cairo.h>

#include <climits>
#include <string>
#include <vector>

#include "preview/lips_printer.h"

// Pages first to last, numbered as ejected, 1 for the first.
struct PageRange {
  int first = 1;
  int last = INT_MAX;
  bool operator==(const PageRange&) const = default;
};

struct RenderOptions {
  std::vector<PageRange> pages;  // the pages drawn; all when empty
  bool readerView = false;  // pages of vertical writing turned a quarter clockwise
  bool guides = false;      // printable area, text origin and step origins
  int pngDpi = 150;
};

struct RenderResult {
  int pages = 0;
  std::vector<std::string> files;     // PNG files written
  std::vector<std::string> warnings;  // missing fonts, once each; see finishWarnings
  std::vector<char32_t> missing;      // characters that no font has, once each
  std::string error;                  // set when the result is -1
};

// Adds to the warnings one line for the characters that no font has, after
// the last page is drawn (renderPdf and renderPngs do it themselves).
void finishWarnings(RenderResult& result);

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

// The size of a page as drawn, in dots of the job: the sheet, or turned a
// quarter for the reader view.
void drawnPageSize(const PreviewPage& page, const RenderOptions& options, double& width, double& height);

// Draws a page on `cr` from its origin, `scale` device units a dot: white
// paper, then what the page holds, without a text layer (for pictures of
// any size, such as a page in the terminal).
void drawPageOn(cairo_t* cr, const PreviewPage& page, const RenderOptions& options, double scale,
                RenderResult& result);

// Whether the options select a page: ejected, its number in one of the ranges.
bool inRange(const PreviewPage& page, const RenderOptions& options);
// Whether a page number lies in one of the ranges (all pages when there are none).
bool inPageList(int number, const std::vector<PageRange>& pages);

// How many of the job's pages the options select.
int pagesInRange(const PreviewJob& job, const RenderOptions& options);

// The font file drawn for a typeface (80, 81, 82), or "" when none was found.
std::string fontFileFor(int face);
