// The print loop: every input file of the command line as one LIPS job.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/engine_state.h"
#include "engine/input_file.h"
#include "engine/job.h"
#include "filter/filter.h"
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

// -i: full pages, then full steps on the last page, then lines in the last
// step, and the file's name.
void printInfoLine() {
  const PageState& page = engine.pass.page;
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

}  // namespace

int runPrintLoop(int argc, char** argv, int firstFile, bool outputIsConsole) {
  const PrinterHandle out = chooseOutput(outputIsConsole);
  beginJob(out);
  for (int file = firstFile;;) {
    const char* path = file < argc ? argv[file] : nullptr;  // none: standard input
    // What was read is not the whole text, or could not be read twice.
    if (printJobFile(path, path != nullptr ? path : "standard input", out) < 0) fatalError(-1);
    if (!inputFile.isStandardInput()) inputFile.close();
    if (settings.infoOnly) printInfoLine();
    if (++file >= argc) break;

    // Each further file starts from the settings of the command line, on a
    // new page of the same job.
    parseOptions(argc, argv, 0);
    if (inputFile.open(argv[file]) < 0) fatalError(-1);
    nextSheet(out);
  }
  finishJob(out);
  for (const GetaNote& note : engine.job.getaNotes)
    std::fprintf(stderr, "%s: %s\n", programName, getaMessage(note.file, note.characters).c_str());
  return finishOutput(out);
}
