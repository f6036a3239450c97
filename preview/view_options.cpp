#include "preview/view_options.h"

#include <climits>
#include <cstdlib>
#include <cstring>

const char kViewUsage[] =
    "usage: zeraview [options] JOB|-\n"
    "  -o FILE             the PDF (default: JOB.pdf; for - standard output;\n"
    "                      none with --png or --term)\n"
    "  --png DIR           one PNG a page into DIR (page-NNN.png)\n"
    "  --term              draw the pages in the terminal\n"
    "  --blocks            there with block characters, not the terminal's graphics\n"
    "  --dpi N             resolution of the PNGs (default 150)\n"
    "  --pages LIST        only these pages (N, A-B, A-, -B; joined by commas: 1,3,5-7)\n"
    "  --reader-view       turn pages of vertical writing for reading\n"
    "  --guides            draw the printable area, text origin and step origins\n"
    "  --log FILE          write the layout log, every skipped command included\n"
    "                      (- for standard output)\n"
    "  --keep-pair-blank   print the blank sent after a horizontal pair\n"
    "  --no-margin-return  CR goes to the printable area's left edge\n"
    "  --no-scale-advance  scaled characters keep their advance\n"
    "  --seven-bit         bytes 0x80-0x9F are graphic, not C1 controls\n";

namespace {

// A whole decimal number 1..99999; -1 otherwise.
int parsePositive(const char* text) {
  if (!*text) return -1;
  int value = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9' || value > 9999) return -1;
    value = value * 10 + (*p - '0');
  }
  return value > 0 ? value : -1;
}

}  // namespace

int parsePageList(const char* text, std::vector<PageRange>& ranges) {
  ranges.clear();
  std::string list = text;
  size_t start = 0;
  for (;;) {
    size_t comma = list.find(',', start);
    std::string part = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    size_t dash = part.find('-');
    std::string first = dash == std::string::npos ? part : part.substr(0, dash);
    std::string last = dash == std::string::npos ? part : part.substr(dash + 1);
    if (first.empty() && last.empty()) return -1;
    PageRange range;
    range.first = first.empty() ? 1 : parsePositive(first.c_str());
    range.last = last.empty() ? INT_MAX : parsePositive(last.c_str());
    if (range.first <= 0 || range.last <= 0 || range.first > range.last) return -1;
    ranges.push_back(range);
    if (comma == std::string::npos) return 0;
    start = comma + 1;
  }
}

std::string defaultPdfPath(const std::string& input) {
  size_t slash = input.rfind('/');
  size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = input.rfind('.');
  if (dot != std::string::npos && dot > nameStart) return input.substr(0, dot) + ".pdf";
  return input + ".pdf";
}

int parseViewOptions(int argc, const char* const* argv, ViewOptions& options, std::string& error) {
  options = {};
  bool pdfNamed = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](const char*& out) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    const char* v = nullptr;
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      return 0;
    } else if (arg == "-o") {
      if (!value(v)) return -1;
      options.pdfPath = v;
      pdfNamed = true;
    } else if (arg == "--png") {
      if (!value(v)) return -1;
      options.pngDirectory = v;
    } else if (arg == "--dpi") {
      if (!value(v)) return -1;
      options.render.pngDpi = parsePositive(v);
      if (options.render.pngDpi < 10 || options.render.pngDpi > 2400) {
        error = "--dpi takes 10 to 2400";
        return -1;
      }
    } else if (arg == "--pages") {
      if (!value(v)) return -1;
      if (parsePageList(v, options.render.pages) != 0) {
        error = std::string("--pages: not a list of pages: ") + v;
        return -1;
      }
    } else if (arg == "--log") {
      if (!value(v)) return -1;
      options.logPath = v;
    } else if (arg == "--term") {
      options.term = true;
    } else if (arg == "--blocks") {
      options.blocks = true;
    } else if (arg == "--reader-view") {
      options.render.readerView = true;
    } else if (arg == "--guides") {
      options.render.guides = true;
    } else if (arg == "--keep-pair-blank") {
      options.interpret.absorbPairBlank = false;
    } else if (arg == "--no-margin-return") {
      options.interpret.marginReturn = false;
    } else if (arg == "--no-scale-advance") {
      options.interpret.scaleAdvance = false;
    } else if (arg == "--seven-bit") {
      options.interpret.eightBitControls = false;
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + arg;
      return -1;
    } else if (options.input.empty()) {
      options.input = arg;
    } else {
      error = "one job at a time: " + arg;
      return -1;
    }
  }
  if (options.input.empty()) {
    error = "no job given";
    return -1;
  }
  // A PDF unless the pages go elsewhere and none was asked for.
  if (!pdfNamed && options.pngDirectory.empty() && !options.term)
    options.pdfPath = options.input == "-" ? "-" : defaultPdfPath(options.input);
  int onStandardOutput = (options.pdfPath == "-") + (options.logPath == "-") + options.term;
  if (onStandardOutput > 1) {
    error = options.term ? "--term draws on standard output: name the PDF and the log with files"
                         : "the PDF and the log cannot both go to standard output";
    return -1;
  }
  return 0;
}
