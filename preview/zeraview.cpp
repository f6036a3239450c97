#include "preview/zeraview.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/console.h"
#include "preview/glyph_fonts.h"
#include "preview/layout_log.h"

namespace {

constexpr size_t kReadChunk = 64 * 1024;

int fail(std::FILE* messages, const std::string& what, const std::string& why) {
  std::fprintf(messages, "zeraview: %s: %s\n", what.c_str(), why.c_str());
  return kViewFailed;
}

// Where the pages go as the printer model finishes them: the log, the PDF
// and the PNGs, each opened when its first page comes. A failure is kept and
// stops the drawing; the job is still read to its end for the log.
struct Outputs {
  const ViewOptions& options;
  std::FILE* log = nullptr;
  std::FILE* pdfFile = nullptr;
  PdfStream* pdf = nullptr;
  bool pngDirectoryMade = false;
  int selected = 0;  // pages in the range
  RenderResult result;  // pages drawn, PNG files, warnings
  std::string failedWhat;  // set with failedWhy on the first failure
  std::string failedWhy;
};

void failOutput(Outputs& out, const std::string& what, const std::string& why) {
  if (!out.failedWhat.empty()) return;
  out.failedWhat = what;
  out.failedWhy = why;
}

int writeToFile(void* context, const unsigned char* data, unsigned length) {
  return std::fwrite(data, 1, length, static_cast<std::FILE*>(context)) == length ? 0 : -1;
}

std::string outputName(const std::string& path) { return path == "-" ? "standard output" : path; }

void addToPdf(Outputs& out, const PreviewPage& page) {
  const ViewOptions& o = out.options;
  if (!out.pdf) {
    out.pdfFile = o.pdfPath == "-" ? stdout : std::fopen(o.pdfPath.c_str(), "wb");
    if (!out.pdfFile) return failOutput(out, o.pdfPath, std::strerror(errno));
    out.pdf = pdfOpen(writeToFile, out.pdfFile);
  }
  pdfAddPage(out.pdf, page, o.render, out.result);
}

void addPng(Outputs& out, const PreviewPage& page) {
  const ViewOptions& o = out.options;
  if (!out.pngDirectoryMade) {
    std::error_code error;
    std::filesystem::create_directories(o.pngDirectory, error);
    if (error) return failOutput(out, o.pngDirectory, error.message());
    out.pngDirectoryMade = true;
  }
  if (renderPngPage(page, o.render, o.pngDirectory, out.result) != 0)
    failOutput(out, o.pngDirectory, out.result.error);
}

void takePage(void* context, const PreviewPage& page) {
  Outputs& out = *static_cast<Outputs*>(context);
  if (out.log) {
    std::string lines = layoutLogPage(page);
    if (std::fwrite(lines.data(), 1, lines.size(), out.log) != lines.size())
      failOutput(out, outputName(out.options.logPath), std::strerror(errno));
  }
  if (!out.failedWhat.empty() || !inRange(page, out.options.render)) return;
  ++out.selected;
  if (!out.options.pdfPath.empty()) addToPdf(out, page);
  if (!out.options.pngDirectory.empty() && out.failedWhat.empty()) addPng(out, page);
}

// Reads up to `size` bytes, fewer only at the end of the input.
size_t readFully(std::FILE* in, unsigned char* buffer, size_t size) {
  size_t got = 0;
  while (got < size) {
    size_t n = std::fread(buffer + got, 1, size - got, in);
    if (n == 0) break;
    got += n;
  }
  return got;
}

// The job as it is read: its first chunk, looked at before anything is
// written, then the rest; the whole job is kept for the terminal.
struct JobInput {
  std::FILE* in = nullptr;
  std::string name;  // for messages
  unsigned char* buffer = nullptr;
  size_t firstLength = 0;
  std::string kept;  // the whole job, for --term
};

// Feeds the job to the printer model as it is read, a chunk at a time
// (without a printer, only keeps it).
int readJob(JobInput& input, bool keep, LipsPrinter* printer, std::FILE* messages) {
  size_t n = input.firstLength;
  while (n > 0) {
    if (printer) printerFeed(*printer, input.buffer, n);
    if (keep) input.kept.append(reinterpret_cast<const char*>(input.buffer), n);
    n = readFully(input.in, input.buffer, kReadChunk);
  }
  if (std::ferror(input.in)) return fail(messages, input.name, std::strerror(errno));
  if (printer) printerFinish(*printer);
  return kViewOk;
}

// Flushes and closes a stream (standard output is only flushed); false when
// any write to it failed. The flush is checked on its own: fclose may report
// success for buffered bytes that the device refused.
bool closeStream(std::FILE* f) {
  bool ok = std::fflush(f) == 0 && !std::ferror(f);
  int error = errno;
  if (f != stdout) ok = std::fclose(f) == 0 && ok;
  if (!ok && errno == 0) errno = error;
  return ok;
}

// Closes the PDF; the first failure, of the pages or of a close, wins.
void closePdf(Outputs& out) {
  const ViewOptions& o = out.options;
  if (out.pdf) {
    RenderResult closing;
    if (pdfClose(out.pdf, closing) != 0) failOutput(out, outputName(o.pdfPath), closing.error);
    out.pdf = nullptr;
  }
  if (out.pdfFile) {
    if (!closeStream(out.pdfFile)) failOutput(out, outputName(o.pdfPath), std::strerror(errno));
    out.pdfFile = nullptr;
  }
}

// Ends the log with the job's counts and closes it.
void closeLog(Outputs& out, const PreviewJob& job) {
  if (!out.log) return;
  std::string summary = layoutLogSummary(job);
  bool ok = std::fwrite(summary.data(), 1, summary.size(), out.log) == summary.size();
  if (!closeStream(out.log) || !ok) failOutput(out, outputName(out.options.logPath), std::strerror(errno));
  out.log = nullptr;
}

void printWarnings(std::FILE* messages, const std::vector<std::string>& warnings) {
  for (const std::string& w : warnings) std::fprintf(messages, "zeraview: %s\n", w.c_str());
}

// The pages of the job in the terminal: browsed where someone is at the
// keyboard, else drawn one after another.
int drawInTerminal(const ViewOptions& options, const TermJob& job, const std::string& name, TermSetup& term,
                   Outputs& out, std::FILE* messages) {
  std::vector<int> numbers;
  for (int n = 1; n <= job.pageCount; ++n)
    if (inPageList(n, options.render.pages)) numbers.push_back(n);
  TermScreen& screen = term.screen;
  screen.view.render = options.render;
  screen.view.interpret = options.interpret;
  screen.view.graphicsAllowed = !options.blocks;
  TermRun run;
  int status;
  if (term.interactive && term.keys) {
    if (term.programMode) term.programMode(true);
    status = browsePages(job, name, numbers, screen, *term.keys, stdout, out.log, run);
    if (term.programMode) term.programMode(false);
  } else {
    status = showPagesInTurn(job, name, numbers, screen.view, stdout, out.log, run);
  }
  // Warnings the PDF or the PNGs gave already are not said twice.
  for (const std::string& w : run.warnings)
    if (std::find(out.result.warnings.begin(), out.result.warnings.end(), w) == out.result.warnings.end())
      std::fprintf(messages, "zeraview: %s\n", w.c_str());
  if (status != 0) return fail(messages, "standard output", run.error);
  return kViewOk;
}

// What the messages after reading say about the job, from whichever pass read it.
struct JobCounts {
  int selected = 0;  // pages in the range
  int skipped = 0;
  bool ended = false;
};

}  // namespace

int runZeraview(const ViewOptions& options, std::FILE* messages, TermSetup* term) {
  if (options.pdfPath == "-" && isConsole(1))
    return fail(messages, "standard output", "is a terminal; name the PDF with -o FILE");
  if (options.term && !term) return fail(messages, "--term", "no terminal to draw on");
  JobInput input;
  input.name = options.input == "-" ? "standard input" : options.input;
  input.in = options.input == "-" ? stdin : std::fopen(options.input.c_str(), "rb");
  if (!input.in) return fail(messages, options.input, std::strerror(errno));
  auto buffer = std::make_unique<unsigned char[]>(kReadChunk);
  input.buffer = buffer.get();
  input.firstLength = readFully(input.in, input.buffer, kReadChunk);
  struct CloseInput {
    std::FILE* in;
    ~CloseInput() {
      if (in != stdin) std::fclose(in);
    }
  } closeInput{input.in};
  if (std::ferror(input.in)) return fail(messages, input.name, std::strerror(errno));
  // Nothing is written for an input that is not a job, or without fonts.
  if (!startsAsLipsJob(input.buffer, input.firstLength)) {
    std::fprintf(messages, "zeraview: %s: not a LIPS job\n", input.name.c_str());
    return kViewNotAJob;
  }
  // A job named like its PDF (a document handed over by mistake is refused above).
  if (options.pdfPath == options.input && options.input != "-") {
    std::fprintf(messages, "zeraview: %s: the PDF would overwrite the job; name it with -o\n", input.name.c_str());
    return kViewBadUsage;
  }
  if (!anyFontFound()) {
    std::fprintf(messages, "zeraview: %s\n", kNoFontError);
    return kViewFailed;
  }

  Outputs out{options};
  if (!options.logPath.empty()) {
    out.log = options.logPath == "-" ? stdout : std::fopen(options.logPath.c_str(), "w");
    if (!out.log) return fail(messages, options.logPath, std::strerror(errno));
    std::fputs(kLayoutLogHeader, out.log);
  }
  // The pass that writes the log, the PDF and the PNGs, when any is asked
  // for; the terminal reads the job in one of its own. The printer holds a
  // lexer and a page; it lives on the heap, not the stack.
  const bool outputs = !options.pdfPath.empty() || !options.pngDirectory.empty() || out.log;
  auto printer = std::make_unique<LipsPrinter>();
  printerStart(*printer, options.interpret, takePage, &out);
  int status = readJob(input, options.term, outputs ? printer.get() : nullptr, messages);
  const PreviewJob& job = printer->job;
  closePdf(out);
  if (status != kViewOk) {
    closeLog(out, job);
    return status;
  }
  JobCounts counts{out.selected, job.skippedCount, job.ended};
  TermJob termJob;
  if (options.term) {
    std::string error;
    if (openTermJob(std::move(input.kept), options.interpret, termJob, error) != 0) {
      closeLog(out, job);
      return fail(messages, input.name, error);
    }
    if (!outputs) {
      counts = {0, termJob.skippedCount, termJob.ended};
      for (int n = 1; n <= termJob.pageCount; ++n) counts.selected += inPageList(n, options.render.pages);
    }
  }
  finishWarnings(out.result);
  printWarnings(messages, out.result.warnings);
  if (out.failedWhat.empty() && counts.selected == 0) {
    closeLog(out, job);
    return fail(messages, input.name, "no pages in the range");
  }
  if (!counts.ended)
    std::fprintf(messages, "zeraview: %s: job cut off before its end; the pages it has are drawn\n",
                 input.name.c_str());
  if (counts.skipped > 0)
    std::fprintf(messages, "zeraview: %d command%s not supported, skipped%s\n", counts.skipped,
                 counts.skipped == 1 ? "" : "s", options.logPath.empty() ? " (--log lists them)" : "");
  if (options.term && out.failedWhat.empty())
    status = drawInTerminal(options, termJob, input.name, *term, out, messages);
  closeLog(out, job);
  if (!out.failedWhat.empty()) return fail(messages, out.failedWhat, out.failedWhy);
  return status;
}
