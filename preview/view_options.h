// The command line of zeraview.
//
//   zeraview [options] JOB|-
//     -o FILE            the PDF (default: JOB with its extension replaced by .pdf;
//                        for - standard output, or none when --png is given)
//     --png DIR          one PNG a page into DIR, named page-NNN.png
//     --dpi N            resolution of the PNGs (default 150)
//     --pages A-B        only pages A to B (also A, A-, -B); the log keeps all
//     --reader-view      pages of vertical writing turned a quarter clockwise
//     --guides           printable area, text origin and step origins drawn
//     --log FILE         the layout log, every skipped command included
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
  std::string logPath;
  RenderOptions render;
  InterpretOptions interpret;
  bool help = false;
};

// Fills `options` from the command line. Returns 0, or -1 with `error` set.
int parseViewOptions(int argc, const char* const* argv, ViewOptions& options, std::string& error);

// The PDF path for an input path: its extension replaced by ".pdf".
std::string defaultPdfPath(const std::string& input);

extern const char kViewUsage[];
