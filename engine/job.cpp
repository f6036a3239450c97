#include "engine/job.h"

#include <cerrno>
#include <cstring>

#include "engine/engine_state.h"
#include "engine/input_file.h"
#include "engine/print_file.h"
#include "engine/unicode_input.h"
#include "lips/job_frame.h"
#include "platform/clock.h"
#include "settings/settings.h"

namespace {

bool showsFormatTotalPages(const OwnedText& format) { return format && std::strstr(format.get(), "%P") != nullptr; }

// Sets errno to the read error of inputFile and returns -1, or returns 0.
int checkRead() {
  if (!inputFile.failed()) return 0;
  errno = inputFile.readError();
  return -1;
}

// setInputFile, and the counting pass when the total page count is shown.
int prepareInputFile(const char* path) {
  if (!::showsTotalPages()) {
    setInputFile(path, inputFile);
    return 0;
  }
  if (inputFile.keepForRewind() < 0) return -1;
  setInputFile(path, inputFile);
  countPages();
  // A text read only in part would give a page count that is not the text's.
  if (checkRead() < 0) return -1;
  return inputFile.rewind();
}

}  // namespace

void beginJob(const PrinterHandle& h, TextControls controls) {
  engine.job = {};
  engine.job.textControls = controls;
  engine.job.textSets = engine.job.printerSets = {settings.newJis, settings.jisRoman};
  initTimeZone();
  startJob(h);
}

int printJobFile(const char* path, const char* noteName, const PrinterHandle& h) {
  if (prepareInputFile(path) < 0) return -1;
  printFile(h);
  const long replaced = engine.pass.unicode ? engine.pass.unicodeInput.replacedCount() : 0;
  if (replaced > 0) engine.job.getaNotes.push_back({noteName, replaced});
  return checkRead();
}

void nextSheet(const PrinterHandle& h) {
  putPrinterByte(kFormFeed, h);
  moveToTextOrigin(h, 0, 0);
}

void finishJob(const PrinterHandle& h) { endJob(h); }

bool showsTotalPages() { return showsFormatTotalPages(settings.headerFormat) || showsFormatTotalPages(settings.footerFormat); }

std::string getaMessage(const std::string& name, long characters) {
  return name + ": " + std::to_string(characters) + " character" + (characters == 1 ? "" : "s") +
         " printed as \xE3\x80\x93 (not in CP932)";
}
