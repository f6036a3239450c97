#include "preview/zeraview.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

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

std::string pdfName(const ViewOptions& options) { return options.pdfPath == "-" ? "standard output" : options.pdfPath; }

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
      failOutput(out, out.options.logPath, std::strerror(errno));
  }
  if (!out.failedWhat.empty() || !inRange(page, out.options.render)) return;
  if (!out.options.pdfPath.empty()) addToPdf(out, page);
  if (!out.options.pngDirectory.empty() && out.failedWhat.empty()) addPng(out, page);
}

// Feeds the job to the printer model as it is read, a chunk at a time.
int readJob(const ViewOptions& options, std::FILE* in, LipsPrinter& printer, std::FILE* messages) {
  bool fromStdin = in == stdin;
  static unsigned char buffer[kReadChunk];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) printerFeed(printer, buffer, n);
  bool failed = std::ferror(in);
  int error = errno;
  if (!fromStdin) std::fclose(in);
  if (failed) return fail(messages, options.input, std::strerror(error));
  printerFinish(printer);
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

// Closes what is open; the first failure, of the pages or of a close, wins.
void closeOutputs(Outputs& out, const PreviewJob& job) {
  const ViewOptions& o = out.options;
  if (out.log) {
    std::string summary = layoutLogSummary(job);
    bool ok = std::fwrite(summary.data(), 1, summary.size(), out.log) == summary.size();
    if (!closeStream(out.log) || !ok) failOutput(out, o.logPath, std::strerror(errno));
    out.log = nullptr;
  }
  if (out.pdf) {
    RenderResult closing;
    if (pdfClose(out.pdf, closing) != 0) failOutput(out, pdfName(o), closing.error);
    out.pdf = nullptr;
  }
  if (out.pdfFile) {
    if (!closeStream(out.pdfFile)) failOutput(out, pdfName(o), std::strerror(errno));
    out.pdfFile = nullptr;
  }
}

}  // namespace

int runZeraview(const ViewOptions& options, std::FILE* messages) {
  if (options.pdfPath == "-" && isatty(fileno(stdout)))
    return fail(messages, "standard output", "is a terminal; name the PDF with -o FILE");
  std::FILE* in = options.input == "-" ? stdin : std::fopen(options.input.c_str(), "rb");
  if (!in) return fail(messages, options.input, std::strerror(errno));
  Outputs out{options};
  if (!options.logPath.empty()) {
    out.log = std::fopen(options.logPath.c_str(), "w");
    if (!out.log) {
      if (in != stdin) std::fclose(in);
      return fail(messages, options.logPath, std::strerror(errno));
    }
    std::fputs(kLayoutLogHeader, out.log);
  }
  // The printer holds a lexer and a page; it lives on the heap, not the stack.
  auto printer = std::make_unique<LipsPrinter>();
  printerStart(*printer, options.interpret, takePage, &out);
  int status = readJob(options, in, *printer, messages);
  const PreviewJob& job = printer->job;
  closeOutputs(out, job);
  if (status != kViewOk) return status;
  for (const std::string& w : out.result.warnings) std::fprintf(messages, "zeraview: %s\n", w.c_str());
  if (!out.failedWhat.empty()) return fail(messages, out.failedWhat, out.failedWhy);
  if (out.result.pages == 0)
    return fail(messages, options.input == "-" ? "standard input" : options.input, "no pages in the range");
  if (job.skippedCount > 0)
    std::fprintf(messages, "zeraview: %d command%s not supported, skipped%s\n", job.skippedCount,
                 job.skippedCount == 1 ? "" : "s", options.logPath.empty() ? " (--log lists them)" : "");
  return kViewOk;
}
