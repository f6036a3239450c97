#include "engine/input_file.h"

#include "engine/code_guess.h"
#include "engine/engine_state.h"
#include "platform/error_exit.h"
#include "platform/paths.h"
#include "platform/sjis_text.h"
#include "platform/utf8.h"
#include "settings/settings.h"

TextInput inputFile;

void convertNameCase(std::string& name, bool upper, bool lower) {
  const bool utf8 = isValidUtf8(name);
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (!utf8 && isSjisLeadByte(c) && i + 1 < name.size()) {
      ++i;  // a kanji: its second byte may look like a letter
      continue;
    }
    if (upper && c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    if (lower && c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    name[i] = static_cast<char>(c);
  }
}

InputCode textKanjiCode() {
  const auto chosen = static_cast<InputCode>(settings.kanjiCode);
  return chosen == InputCode::automatic ? engine.file.decidedCode : chosen;
}

void startInputText() {
  engine.pass.utf8 = textKanjiCode() == InputCode::utf8;
  if (engine.pass.utf8) utf8Input.restart(inputFile);
}

void setInputFile(const char* path, TextInput& stream) {
  InputFileState& facts = engine.file;
  if (path == nullptr) {
    facts.inputFileName = "( STDIN )";
    facts.inputDirectory.clear();
  } else {
    const char* slash = findLastSlash(path);
    if (slash == nullptr) {
      facts.inputFileName = path;
      facts.inputDirectory = currentDirectory();
    } else {
      facts.inputFileName = slash + 1;
      // A path of a slash and a name lies in the root directory.
      const std::string directory = slash == path ? std::string("/") : std::string(path, slash - path);
      const std::string start = currentDirectory();
      if (changeDirectory(directory.c_str()) < 0) {
        reportError(-1);
        return;
      }
      facts.inputDirectory = currentDirectory();
      if (changeDirectory(start.c_str()) < 0) {
        reportError(-1);
        return;
      }
    }
  }
  const bool upper = settings.fileNameUpper != 0;
  const bool lower = settings.fileNameLower != 0;
  convertNameCase(facts.inputFileName, upper, lower);
  convertNameCase(facts.inputDirectory, upper, lower);
  if (stream.status(&facts.inputFileStatus) < 0) reportError(-1);
  if (settings.kanjiCode == kCodeAuto) {
    const unsigned char* start;
    bool wholeText;
    const size_t length = stream.lookAhead(&start, &wholeText);
    facts.decidedCode = guessKanjiCode(start, length, wholeText);
  }
}
