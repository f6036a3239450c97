#include "preview/zeraview.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "preview/layout_log.h"

namespace {

constexpr size_t kReadChunk = 64 * 1024;

int writeToFile(void* context, const unsigned char* data, unsigned length) {
  return std::fwrite(data, 1, length, static_cast<std::FILE*>(context)) == length ? 0 : -1;
}

int fail(std::FILE* messages, const std::string& what, const std::string& why) {
  std::fprintf(messages, "zeraview: %s: %s\n", what.c_str(), why.c_str());
  return kViewFailed;
}

// Feeds the job to the printer model as it is read, a chunk at a time.
int readJob(const ViewOptions& options, LipsPrinter& printer, std::FILE* messages) {
  bool fromStdin = options.input == "-";
  std::FILE* in = fromStdin ? stdin : std::fopen(options.input.c_str(), "rb");
  if (!in) return fail(messages, options.input, std::strerror(errno));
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

int writeLog(const ViewOptions& options, const PreviewJob& job, std::FILE* messages) {
  std::FILE* out = std::fopen(options.logPath.c_str(), "w");
  if (!out) return fail(messages, options.logPath, std::strerror(errno));
  std::string log = layoutLog(job);
  bool ok = std::fwrite(log.data(), 1, log.size(), out) == log.size();
  ok = (std::fclose(out) == 0) && ok;
  return ok ? kViewOk : fail(messages, options.logPath, std::strerror(errno));
}

void reportWarnings(const RenderResult& result, std::FILE* messages) {
  for (const std::string& w : result.warnings) std::fprintf(messages, "zeraview: %s\n", w.c_str());
}

int writePdf(const ViewOptions& options, const PreviewJob& job, std::FILE* messages) {
  bool toStdout = options.pdfPath == "-";
  if (toStdout && isatty(fileno(stdout)))
    return fail(messages, "standard output", "is a terminal; name the PDF with -o FILE");
  std::FILE* out = toStdout ? stdout : std::fopen(options.pdfPath.c_str(), "wb");
  if (!out) return fail(messages, options.pdfPath, std::strerror(errno));
  RenderResult result;
  int status = renderPdf(job, options.render, writeToFile, out, result);
  bool closed = toStdout ? std::fflush(out) == 0 : std::fclose(out) == 0;
  reportWarnings(result, messages);
  if (status != 0) return fail(messages, toStdout ? "standard output" : options.pdfPath, result.error);
  if (!closed) return fail(messages, options.pdfPath, std::strerror(errno));
  return kViewOk;
}

int writePngs(const ViewOptions& options, const PreviewJob& job, std::FILE* messages) {
  std::error_code error;
  std::filesystem::create_directories(options.pngDirectory, error);
  if (error) return fail(messages, options.pngDirectory, error.message());
  RenderResult result;
  int status = renderPngs(job, options.render, options.pngDirectory, result);
  reportWarnings(result, messages);
  if (status != 0) return fail(messages, options.pngDirectory, result.error);
  return kViewOk;
}

}  // namespace

int runZeraview(const ViewOptions& options, std::FILE* messages) {
  LipsPrinter printer;
  printerStart(printer, options.interpret);
  int status = readJob(options, printer, messages);
  if (status != kViewOk) return status;
  const PreviewJob& job = printer.job;
  if (!options.logPath.empty() && (status = writeLog(options, job, messages)) != kViewOk) return status;
  if (pagesInRange(job, options.render) == 0)
    return fail(messages, options.input == "-" ? "standard input" : options.input, "no pages in the range");
  if (!options.pdfPath.empty() && (status = writePdf(options, job, messages)) != kViewOk) return status;
  if (!options.pngDirectory.empty() && (status = writePngs(options, job, messages)) != kViewOk) return status;
  if (job.skippedCount > 0)
    std::fprintf(messages, "zeraview: %d command%s not supported, skipped%s\n", job.skippedCount,
                 job.skippedCount == 1 ? "" : "s", options.logPath.empty() ? " (--log lists them)" : "");
  return kViewOk;
}
