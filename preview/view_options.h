// The command line of zeraview.
//
//   zeraview [options] JOB|-
//     -o FILE            the PDF (default: JOB with its extension replaced by .pdf,
//                        for - standard output; none when --png or --term is given)
//     --png DIR          one PNG a page into DIR, named page-NNN.png
//     --term             the pages drawn in the terminal
//     --blocks           in the terminal, block characters even where it has graphics
//     --dpi N            resolution of the PNGs (default 150)
//     --pages LIST       only these pages: N, A-B, A-, -B, joined by commas; the log
//                        keeps all
//     --reader-view      pages of vertical writing turned a quarter clockwise
//     --guides           printable area, text origin and step origins drawn
//     --log FILE         the layout log, every skipped command included; - for
//                        standard output
//     --keep-pair-blank  print the blank sent after a horizontal pair
//     --no-margin-return CR goes to the printable area's left edge
//     --no-scale-advance scaled characters keep their advance
//     --seven-bit        bytes 0x80-0x9F are graphic, not C1 controls
#pragma once

#include <string>

#include "preview/lips_printer.h"
#include "preview/renderer.h"

struct ViewOptions {
  std::string input;  // a path, or "-" for standard input
  std::string pdfPath;  // "" for none; "-" for standard output
  std::string pngDirectory;
  std::string logPath;  // "" for none; "-" for standard output
  bool term = false;    // draw the pages in the terminal
  bool blocks = false;  // there with block characters only
  RenderOptions render;
  InterpretOptions interpret;
  bool help = false;
};

// Fills `options` from the command line. Returns 0, or -1 with `error` set.
int parseViewOptions(int argc, const char* const* argv, ViewOptions& options, std::string& error);

// The PDF path for an input path: its extension replaced by ".pdf".
std::string defaultPdfPath(const std::string& input);

// Reads a page list, "1,3,5-7" (also "A-" and "-B"), into ranges. Returns
// 0, or -1 when a part is not a page or range of pages 1 to 99999.
int parsePageList(const char* text, std::vector<PageRange>& ranges);

extern const char kViewUsage[];
