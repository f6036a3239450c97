// Fuzz target: arbitrary words, separated by NUL bytes, parsed as zeraf's
// command line. A parse either fails with an option error and returns 0,
// or returns the index of the first file name and leaves every field in
// its range; the geometry of both programs is then computed from it.
#include "settings/geometry.h"
#include "tests/fuzz_settings.h"
#include "tests/fuzz_target.h"
#include "tests/options_helpers.h"
#include "tests/state.h"

namespace {

void fuzzOptions(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  const std::vector<std::string> words = takeWords(in);
  if (namesArgumentFile(words)) return;
  resetAllState();
  recordErrorExits();
  const int16_t first = parseWords(words);
  if (!recordedErrors().empty()) {
    fuzzCheck(first == 0, "an option error returns 0");
    return;
  }
  fuzzCheck(first >= 1 && first <= static_cast<int>(words.size()) + 1, "the first file name lies among the words");
  checkSettingsInRange();
  computeDisplayGeometry();
}

}  // namespace

ZERA_FUZZ_TARGET("options", fuzzOptions)
