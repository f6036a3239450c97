// The print loop: every input file of the command line as one LIPS job.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/code_guess.h"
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

// The output of the job begun and not yet ended.
PrinterHandle runningJob = dryRunHandle;
bool jobRunning = false;

// -i: composing only; -N: the printer device; a terminal: the local printer;
// else standard output.
PrinterHandle chooseOutput(bool outputIsConsole) {
  if (settings.infoOnly) return dryRunHandle;
  if (settings.printerName) {
    const char* device = settings.printerName.get();
    if (jobOutput.openPrinterDevice(device) < 0) reportErrorAbout({device}, -1);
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

// Characters printed as the geta mark, file by file.
void reportGetaNotes() {
  for (const GetaNote& note : engine.job.getaNotes)
    std::fprintf(stderr, "%s: %s\n", programName, getaMessage(note.file, note.characters).c_str());
}

// The job end, what the job has to say, and the output sent. Returns the
// exit status of the output.
int completeJob(const PrinterHandle& out) {
  jobRunning = false;
  finishJob(out);
  reportGetaNotes();
  return finishOutput(out);
}

}  // namespace

void endJobBeforeExit() {
  if (jobRunning) completeJob(runningJob);
}

int runPrintLoop(int argc, char** argv, int firstFile, bool outputIsConsole) {
  const PrinterHandle out = chooseOutput(outputIsConsole);
  beginJob(out);
  runningJob = out;
  jobRunning = true;
  for (int file = firstFile;;) {
    // The input is open; none named: standard input.
    const char* path = file < argc && !isStandardInputName(argv[file]) ? argv[file] : nullptr;
    const char* name = path != nullptr ? path : "standard input";
    // What was read is not the whole text, or could not be read twice.
    if (printJobFile(path, name, out) < 0) reportErrorAbout({name}, -1);
    if (engine.file.closeDecision)
      std::fprintf(stderr, "%s: %s: read as %s; -J chooses\n", programName, name,
                   inputCodeName(engine.file.decidedCode));
    if (!inputFile.isStandardInput()) inputFile.close();
    if (settings.infoOnly) printInfoLine();
    if (++file >= argc) break;

    // Each further file starts from the settings of the command line, on a
    // new page of the same job.
    parseOptions(argc, argv, 0);
    openInput(argv[file]);
    nextSheet(out);
  }
  return completeJob(out);
}
