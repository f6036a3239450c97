#include "cups/text_to_lips.h"

#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cups/pdf_job.h"
#include "engine/engine_state.h"
#include "engine/input_file.h"
#include "engine/job.h"
#include "engine/text_controls.h"
#include "platform/error_exit.h"
#include "platform/raw_copy.h"
#include "platform/text_stream.h"
#include "settings/geometry.h"
#include "settings/options.h"
#include "settings/settings.h"

namespace {

// CUPS starts every filter with the queue's name as word 0; messages name
// the filter itself.
constexpr const char kFilterName[] = "texttolips";

// The job's stream; it lives as long as the program, so that a failure that
// ends the program through exit still sends what went before it.
TextOutput jobOutput;

// What the filter was doing, for the message of a failure: the options
// being parsed, or the text being read.
std::string workingOn;

[[noreturn]] void failJob(int code) {
  if (code >= 0) errno = code;
  std::fprintf(stderr, "ERROR: %s: %s: %s\n", kFilterName, workingOn.c_str(), std::strerror(errno));
  std::exit(1);
}

// Sets the settings for pass i of the plan from its words, as zeraf does
// from its command line before every file.
void parsePass(const TextJobPlan& plan, size_t pass) {
  std::vector<std::string> words = {kFilterName};
  words.insert(words.end(), plan.words.begin(), plan.words.end());
  if (pass < plan.pageRanges.size()) words.insert(words.end(), {"-r", plan.pageRanges[pass]});
  std::vector<char*> argv;
  workingOn = "options";
  for (std::string& w : words) {
    argv.push_back(w.data());
    if (argv.size() > 1) workingOn += " " + w;
  }
  argv.push_back(nullptr);
  parseOptions(static_cast<int>(words.size()), argv.data(), 0);
}

// True when the pass just ended put any page of its range on paper.
bool passPrintedAPage() {
  return settings.rangeFirst == AUTO || settings.rangeFirst <= engine.pass.page.pageIndex;
}

// The text of the file at path, or empty when it cannot be read.
int readWholeFile(const char* path, std::string& text) {
  TextInput in;
  if (in.open(path) < 0) return -1;
  for (int c = in.getByte(); c != TextInput::kEndOfText; c = in.getByte()) text += static_cast<char>(c);
  if (in.failed()) {
    errno = in.readError();
    return -1;
  }
  return 0;
}

// The queue's defaults from its PPD; none when there is no PPD (the filter
// run by hand), with a warning when it cannot be read.
std::vector<CupsOption> queueDefaults(const char* ppdPath) {
  if (ppdPath == nullptr || ppdPath[0] == '\0') return {};
  std::string text;
  if (readWholeFile(ppdPath, text) < 0) {
    std::fprintf(stderr, "WARNING: %s: PPD file %s: %s; using the built-in defaults\n", kFilterName, ppdPath,
                 std::strerror(errno));
    return {};
  }
  return readPpdDefaults(text);
}

// Characters of a UTF-8 text that JIS X 0208 and JIS X 0201 lack print as
// the geta mark; the job says how many, under its title. Each page-range
// pass reads the whole text again: the last pass tells for the text.
void reportGetaMarks(const char* title) {
  const std::vector<GetaNote>& notes = engine.job.getaNotes;
  if (notes.empty()) return;
  std::fprintf(stderr, "WARNING: %s: %s\n", kFilterName,
               getaMessage(oneLine(title), notes.back().characters).c_str());
}

// Control bytes and escape sequences left out of the text, told once; as
// with the geta marks, the last pass tells for the text.
void reportLeftOutControls(const char* title) {
  const long count = engine.pass.controlsLeftOut;
  if (count == 0) return;
  std::fprintf(stderr, "INFO: %s: %s: %ld control code%s left out (ZerafControls=Text)\n", kFilterName,
               oneLine(title).c_str(), count, count == 1 ? "" : "s");
}

}  // namespace

bool isTextContentType(const char* contentType) {
  return contentType == nullptr || contentType[0] == '\0' || strcasecmp(contentType, "text/plain") == 0;
}

bool isRawContentType(const char* contentType) {
  return contentType != nullptr && (strcasecmp(contentType, "application/vnd.cups-raw") == 0 ||
                                    strcasecmp(contentType, "application/octet-stream") == 0);
}

int printTextJob(const TextJobPlan& plan, const char* path, const PrinterHandle& out) {
  const size_t passes = plan.pageRanges.empty() ? 1 : plan.pageRanges.size();
  parsePass(plan, 0);
  workingOn = path != nullptr ? path : "standard input";
  if (path != nullptr) {
    if (inputFile.open(path) < 0) return -1;
  } else {
    inputFile.attachStandardInput();
  }
  // Standard input from a pipe is kept in a temporary file to be read again.
  if (passes > 1 && inputFile.keepForRewind() < 0) return -1;
  beginJob(out, plan.controls);
  bool sheetInUse = false;  // a page of an earlier pass is on the sheet in the printer
  for (size_t pass = 0; pass < passes; ++pass) {
    if (pass > 0) {
      parsePass(plan, pass);
      workingOn = path != nullptr ? path : "standard input";
      if (inputFile.rewind() < 0) return -1;
      if (sheetInUse) {
        nextSheet(out);
        sheetInUse = false;
      }
    }
    if (printJobFile(path, workingOn.c_str(), out) < 0) return -1;
    sheetInUse = sheetInUse || passPrintedAPage();
  }
  if (!inputFile.isStandardInput()) inputFile.close();
  finishJob(out);
  return 0;
}

int runTextToLips(int argc, char** argv, const FilterEnvironment& environment) {
  if (argc < 6 || argc > 7) {
    std::fprintf(stderr, "Usage: %s job-id user title copies options [file]\n", kFilterName);
    return 1;
  }
  installErrorExit(failJob);
  const char* path = argc == 7 ? argv[6] : nullptr;

  if (isRawContentType(environment.contentType)) {
    workingOn = path != nullptr ? path : "standard input";
    if (copyUnchanged(path, 1) < 0) failJob(-1);
    return 0;
  }

  if (!isTextContentType(environment.contentType))
    return runPdfJob(kFilterName, argv[3], queueDefaults(environment.ppdPath), splitCupsOptions(argv[5]), argv[4], path);

  const TextJobPlan plan = planTextJob(queueDefaults(environment.ppdPath), splitCupsOptions(argv[5]), argv[4]);
  for (const std::string& warning : plan.warnings) std::fprintf(stderr, "WARNING: %s: %s\n", kFilterName, warning.c_str());

  jobOutput.attachStandardOutput();
  const PrinterHandle out = streamHandle(jobOutput);
  if (printTextJob(plan, path, out) < 0) failJob(-1);
  reportGetaMarks(argv[3]);
  reportLeftOutControls(argv[3]);
  workingOn = "standard output";
  if (closeJobOutput(out) < 0) failJob(-1);
  return 0;
}
