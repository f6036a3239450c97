#include "filter/filter.h"

#include "engine/input_file.h"
#include "platform/console.h"
#include "platform/error_exit.h"
#include "platform/paths.h"
#include "platform/text_stream.h"
#include "settings/options.h"

namespace {

void showUsage() { printUsage(0); }

}  // namespace

int runFilter(int argc, char** argv) {
  const bool inputIsConsole = isConsole(0);
  const bool outputIsConsole = isConsole(1);
  if (argc > 0 && argv[0] != nullptr) programName = fileNamePart(argv[0]);
  installErrorExit(fatalError);
  installHelpHandler(showUsage);
  endOnBrokenPipe();

  const int firstFile = parseOptions(argc, argv, 0);
  if (firstFile >= argc) {
    inputFile.attachStandardInput();
  } else if (inputFile.open(argv[firstFile]) < 0) {
    fatalError(-1);
  }

  // Started bare on a terminal: the interactive program takes over.
  if (inputFile.isStandardInput() && inputIsConsole) execProgramInPlace("zera");

  return runPrintLoop(argc, argv, firstFile, outputIsConsole);
}
