// Fuzz target: what CUPS hands texttolips (the queue's PPD defaults, the
// job's options string, the copies argument) through the option split and
// the job plan. Whatever a job asks, the plan is a command line that the
// option language takes without an error, pass by pass; each warning is one
// line (texttolips writes each as a "WARNING:" line that CUPS reads); and
// the options, written back in their own grammar, split the same again.
//
// Input: PPD text, a NUL byte, the options string, a NUL byte, the copies.
#include <string>
#include <vector>

#include "cups/cups_options.h"
#include "cups/text_job.h"
#include "tests/fuzz_settings.h"
#include "tests/fuzz_target.h"
#include "tests/options_helpers.h"
#include "tests/state.h"

namespace {

// An option as name=value with every byte of the value that the grammar
// would take (blanks, quotes, backslash, braces) escaped.
std::string writtenBack(const std::vector<CupsOption>& options) {
  std::string text;
  for (const CupsOption& o : options) {
    text += o.name + "=";
    for (char c : o.value) {
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == '\'' || c == '"' ||
          c == '\\' || c == '{')
        text += '\\';
      text += c;
    }
    text += ' ';
  }
  return text;
}

bool sameOptions(const std::vector<CupsOption>& a, const std::vector<CupsOption>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].name != b[i].name || a[i].value != b[i].value) return false;
  return true;
}

void fuzzTextJob(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  const std::string ppd = in.until(0);
  const std::string options = in.until(0);
  const std::string copies = in.rest();

  const std::vector<CupsOption> job = splitCupsOptions(options);
  fuzzCheck(sameOptions(splitCupsOptions(writtenBack(job)), job), "options written back split the same");
  const TextJobPlan plan = planTextJob(readPpdDefaults(ppd), job, copies);
  for (const std::string& warning : plan.warnings)
    fuzzCheck(warning.find_first_of("\r\n") == std::string::npos, "each warning is one line");

  std::vector<std::string> passes = {""};
  if (!plan.pageRanges.empty()) passes = plan.pageRanges;
  for (const std::string& range : passes) {
    std::vector<std::string> words = plan.words;
    if (!range.empty()) words.insert(words.end(), {"-r", range});
    resetAllState();
    recordErrorExits();
    const int16_t first = parseWords(words);
    fuzzCheck(recordedErrors().empty(), "the plan is a command line without an option error");
    fuzzCheck(first == static_cast<int>(words.size()) + 1, "every word of the plan is an option");
    checkSettingsInRange();
  }
}

}  // namespace

ZERA_FUZZ_TARGET("text_job", fuzzTextJob)
