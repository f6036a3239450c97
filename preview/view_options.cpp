#include "preview/view_options.h"

#include <cstdlib>
#include <cstring>

const char kViewUsage[] =
    "usage: zeraview [options] JOB|-\n"
    "  -o FILE             the PDF (default: JOB.pdf; for - standard output)\n"
    "  --png DIR           one PNG a page into DIR (page-NNN.png)\n"
    "  --dpi N             resolution of the PNGs (default 150)\n"
    "  --pages A-B         only these pages (A, A-, -B, A-B)\n"
    "  --reader-view       turn pages of vertical writing for reading\n"
    "  --guides            draw the printable area, text origin and step origins\n"
    "  --log FILE          write the layout log, every skipped command included\n"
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

bool parsePages(const char* text, RenderOptions& render) {
  const char* dash = std::strchr(text, '-');
  std::string first = dash ? std::string(text, dash) : std::string(text);
  std::string last = dash ? std::string(dash + 1) : first;
  render.firstPage = first.empty() ? 1 : parsePositive(first.c_str());
  render.lastPage = last.empty() ? INT_MAX : parsePositive(last.c_str());
  return render.firstPage > 0 && render.lastPage > 0 && render.firstPage <= render.lastPage &&
         !(first.empty() && last.empty());
}

}  // namespace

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
      if (!parsePages(v, options.render)) {
        error = std::string("--pages: not a page range: ") + v;
        return -1;
      }
    } else if (arg == "--log") {
      if (!value(v)) return -1;
      options.logPath = v;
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
  if (!pdfNamed) {
    if (options.input != "-") {
      options.pdfPath = defaultPdfPath(options.input);
    } else if (options.pngDirectory.empty()) {
      options.pdfPath = "-";
    }
  }
  if (options.pdfPath == options.input && options.input != "-") {
    error = "the PDF would overwrite the job: " + options.input;
    return -1;
  }
  return 0;
}
