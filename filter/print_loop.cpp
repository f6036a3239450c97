// The print loop: every input file of the command line as one LIPS job.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/input_file.h"
#include "engine/print_file.h"
#include "filter/filter.h"
#include "lips/job_frame.h"
#include "lips/job_run.h"
#include "platform/clock.h"
#include "platform/error_exit.h"
#include "settings/geometry.h"
#include "settings/options.h"
#include "settings/settings.h"

namespace {

// The job's stream when it goes to a printer device or standard output. It
// lives as long as the program, so that a fatal error, which ends the
// program through exit, still sends what the job put out before it.
TextOutput jobOutput;

// -i: composing only; -N: the printer device; a terminal: the local printer;
// else standard output.
PrinterHandle chooseOutput(bool outputIsConsole) {
  if (settings.infoOnly) return dryRunHandle;
  if (settings.printerName) {
    if (jobOutput.open(settings.printerName.get(), false) < 0) fatalError(-1);
    return streamHandle(jobOutput);
  }
  if (outputIsConsole) return initLocalPrinter();
  jobOutput.attachStandardOutput();
  return streamHandle(jobOutput);
}

// Ends the program when reading the input failed: what was read is not the
// whole text.
void checkInput() {
  if (!inputFile.failed()) return;
  errno = inputFile.readError();
  fatalError(-1);
}

// -i: full pages, then full steps on the last page, then lines in the last
// step, and the file's name.
void printInfoLine() {
  const PageState& page = engine.page;
  std::printf("%4dP + %1dS + %3dL %-60.60s\n", page.pageIndex, page.stepIndex, page.lineCount,
              engine.file.inputFileName.c_str());
}

// Writes "<program>: <what>: <error text>" for a failure found at the end.
int reportFailure(const char* what, int error) {
  std::fprintf(stderr, "%s: %s: %s\n", programName, what, std::strerror(error));
  return exitStatusOf(error != 0 ? error : EIO);
}

// Sends what is still buffered and closes the output. A printer or a stream
// that failed during the job is reported now. Returns the exit status.
int finishOutput(const PrinterHandle& out) {
  int status = 0;
  if (closeJobOutput(out) < 0) {
    const int error = errno;
    if (out.kind == PrinterKind::localPrinter) {
      reportLocalPrinterFailure(programName);
      status = exitStatusOf(error != 0 ? error : EIO);
    } else {
      status = reportFailure(settings.printerName ? settings.printerName.get() : "standard output", error);
    }
  }
  if (std::fflush(stdout) != 0) status = reportFailure("standard output", errno);
  return status;
}

// Files whose characters became the geta mark, said at the end of the job.
struct GetaNote {
  std::string file;
  long characters;
};
std::vector<GetaNote> getaNotes;

void noteGetaMarks(const char* path) {
  const long count = engine.file.utf8 ? utf8Input.replacedCount() : 0;
  if (count > 0) getaNotes.push_back({path != nullptr ? path : "standard input", count});
}

void reportGetaMarks() {
  for (const GetaNote& note : getaNotes)
    std::fprintf(stderr, "%s: %s: %ld character%s printed as \xE3\x80\x93 (not in JIS X 0208)\n", programName,
                 note.file.c_str(), note.characters, note.characters == 1 ? "" : "s");
  getaNotes.clear();
}

}  // namespace

int runPrintLoop(int argc, char** argv, int firstFile, bool outputIsConsole) {
  const PrinterHandle out = chooseOutput(outputIsConsole);
  initTimeZone();
  startJob(out);
  for (int file = firstFile;;) {
    const char* path = file < argc ? argv[file] : nullptr;  // none: standard input
    if (prepareInputFile(path) < 0) fatalError(-1);
    printFile(out);
    checkInput();
    noteGetaMarks(path);
    if (!inputFile.isStandardInput()) inputFile.close();
    if (settings.infoOnly) printInfoLine();
    if (++file >= argc) break;

    // Each further file starts from the settings of the command line, on a
    // new page of the same job.
    parseOptions(argc, argv, 0);
    if (inputFile.open(argv[file]) < 0) fatalError(-1);
    putPrinterByte('\f', out);
    moveToTextOrigin(out, 0, 0);
    engine.page.lineBaseSize = engine.page.lineMaxSize = geometry.letterDots;
  }
  endJob(out);
  reportGetaMarks();
  return finishOutput(out);
}
