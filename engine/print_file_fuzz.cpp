// Fuzz target: an option set and a text (tests/fuzz_job.h) printed by the
// job driver twice, against the dry-run handle and into memory. The two
// runs must end on the same page, step and line: the counting pass that
// gives headers the total page count is such a dry run. And one pass of the
// text through the plain run must give the bytes of the same pass through
// the stages alone: the plain run is only a shortcut.
#include <string>

#include "engine/engine_state.h"
#include "engine/input_file.h"
#include "engine/job.h"
#include "engine/print_file.h"
#include "tests/fuzz_job.h"
#include "tests/fuzz_target.h"
#include "tests/run_program.h"

namespace {

struct Reached {
  int16_t pageIndex, stepIndex, lineCount, totalPages;
  bool operator==(const Reached&) const = default;
};

const std::string& textPath() {
  static const std::string path = makeScratchDirectory() + "/memo.txt";
  return path;
}

// One run of the job on h. False when zeraf would have ended before
// printing (an option error, a text that cannot be read).
bool printOnce(const FuzzJob& job, const PrinterHandle& h, Reached* reached) {
  if (!startFuzzJob(job)) return false;
  if (!fuzzCheck(inputFile.open(textPath().c_str()) == 0, "the text opens")) return false;
  const bool printed = runFuzzJob(h, textPath().c_str());
  inputFile.close();
  const PageState& page = engine.pass.page;
  *reached = {page.pageIndex, page.stepIndex, page.lineCount, engine.job.totalPages};
  return printed;
}

// One printing pass of the job's text on the given road, after the job
// start (not part of the bytes).
std::string onePass(const FuzzJob& job, TextRoad road) {
  if (!startFuzzJob(job)) return {};
  beginJob(dryRunHandle);
  if (!fuzzCheck(inputFile.open(textPath().c_str()) == 0, "the text opens")) return {};
  setInputFile(textPath().c_str(), inputFile);
  std::string bytes;
  printFile(memoryHandle(bytes), road);
  inputFile.close();
  return bytes;
}

void fuzzPrintFile(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  const FuzzJob job = takeFuzzJob(in);
  writeFile(textPath(), job.text);
  Reached counted{}, printed{};
  if (!printOnce(job, dryRunHandle, &counted)) return;
  std::string bytes;
  if (!printOnce(job, memoryHandle(bytes), &printed)) return;
  fuzzCheck(counted == printed, "the dry run ends on the page, step and line the printing pass ends on");
  fuzzCheck(onePass(job, TextRoad::plainRuns) == onePass(job, TextRoad::stagesOnly),
            "the plain run places what the stages place");
}

}  // namespace

ZERA_FUZZ_TARGET("print_file", fuzzPrintFile)
