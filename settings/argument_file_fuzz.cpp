// Fuzz target: arbitrary argument-list file contents, read by zeraf (-@ on
// its command line) and by zera (loaded as a style, where an option error
// keeps what came before it). Whatever the file holds, the fields stay in
// their ranges. The word grammar itself must read back its own output:
// every word, quoted as a writer quotes it, reads back unchanged.
#include <string>
#include <vector>

#include "settings/argument_file.h"
#include "settings/style.h"
#include "tests/fuzz_settings.h"
#include "tests/fuzz_target.h"
#include "tests/options_helpers.h"
#include "tests/run_program.h"
#include "tests/state.h"

namespace {

const std::string& filePath() {
  static const std::string path = makeScratchDirectory() + "/list.ZRS";
  return path;
}

// The word between double quotes; a backslash before every backslash,
// double quote and line feed, the bytes the grammar would take.
std::string quotedWord(const std::string& word) {
  std::string q = "\"";
  for (char c : word) {
    if (c == '\\' || c == '"' || c == '\n') q += '\\';
    q += c;
  }
  return q + "\"";
}

void checkWordsReadBack(const std::string& text) {
  std::string comment;
  const std::vector<std::string> words = splitArgumentWords(text, &comment);
  std::string written;
  for (const std::string& w : words) written += quotedWord(w) + "\n";
  std::string noComment;
  fuzzCheck(splitArgumentWords(written, &noComment) == words, "quoted words read back unchanged");
}

void fuzzArgumentFile(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  const std::string text = in.rest();
  writeFile(filePath(), text);

  resetAllState();
  recordErrorExits();
  parseWords({"-@", filePath()});
  if (recordedErrors().empty()) checkSettingsInRange();

  resetAllState();
  recordErrorExits();
  loadStyle(filePath().c_str());
  checkSettingsInRange();

  checkWordsReadBack(text);
}

}  // namespace

ZERA_FUZZ_TARGET("argument_file", fuzzArgumentFile)
