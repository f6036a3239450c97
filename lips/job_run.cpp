#include "lips/job_run.h"

#include <cerrno>
#include <cstring>

#include "engine/input_file.h"
#include "engine/print_file.h"
#include "settings/settings.h"

namespace {

bool showsTotalPages(const OwnedText& format) { return format && std::strstr(format.get(), "%P") != nullptr; }

// Sets errno to the read error of inputFile and returns -1, or returns 0.
int checkRead() {
  if (!inputFile.failed()) return 0;
  errno = inputFile.readError();
  return -1;
}

}  // namespace

bool showsTotalPages() { return showsTotalPages(settings.headerFormat) || showsTotalPages(settings.footerFormat); }

int prepareInputFile(const char* path) {
  if (!showsTotalPages()) {
    setInputFile(path, inputFile);
    return 0;
  }
  // Standard input from a pipe is kept in a temporary file to be read again.
  if (inputFile.keepForRewind() < 0) return -1;
  setInputFile(path, inputFile);
  countPages();
  // A text read only in part would give a page count that is not the text's.
  if (checkRead() < 0) return -1;
  return inputFile.rewind();
}

int closeJobOutput(const PrinterHandle& h) {
  switch (h.kind) {
    case PrinterKind::localPrinter:
      return finishLocalPrinter();
    case PrinterKind::stream:
      if (h.stream->close() == 0) return 0;
      errno = h.stream->writeError();
      return -1;
    case PrinterKind::dryRun:
    case PrinterKind::memory:
      return 0;
  }
  return 0;
}
