#include "filter/filter.h"

#include <cstring>
#include <string>

#include "engine/input_file.h"
#include "platform/console.h"
#include "platform/error_exit.h"
#include "platform/paths.h"
#include "platform/text_stream.h"
#include "settings/options.h"

namespace {

// -? and --help ask for the usage text; an unknown letter or a missing
// argument is a mistake, which the scanner has named already.
void showHelp(HelpRequest request) {
  switch (request) {
    case HelpRequest::question: printUsage(stderr, 0);
    case HelpRequest::helpWord: printUsage(stdout, 0);
    case HelpRequest::mistake: printUsage(stderr, 2);
  }
}

void warnOfOption(const std::string& option, const std::string& what) {
  std::fprintf(stderr, "%s: %s: %s\n", programName, option.c_str(), what.c_str());
}

}  // namespace

bool isStandardInputName(const char* name) { return std::strcmp(name, "-") == 0; }

const char* openInput(const char* name) {
  if (isStandardInputName(name)) {
    inputFile.attachStandardInput();
    return nullptr;
  }
  if (inputFile.open(name) < 0) reportErrorAbout({name}, -1);
  return name;
}

int runFilter(int argc, char** argv) {
  const bool inputIsConsole = isConsole(0);
  const bool outputIsConsole = isConsole(1);
  if (argc > 0 && argv[0] != nullptr) programName = fileNamePart(argv[0]);
  installErrorExit(fatalError);
  installHelpHandler(showHelp);
  endOnBrokenPipe();

  // What becomes of a number is said once, not again as the command line is
  // read before each further file.
  installOptionWarning(warnOfOption);
  const int firstFile = parseOptions(argc, argv, 0);
  installOptionWarning(nullptr);
  if (firstFile >= argc) {
    inputFile.attachStandardInput();
    // Started bare on a terminal: the interactive program takes over.
    if (inputIsConsole) execProgramInPlace("zera");
  } else {
    openInput(argv[firstFile]);
  }
  return runPrintLoop(argc, argv, firstFile, outputIsConsole);
}
