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
  return settings.kanjiCode == InputCode::automatic ? engine.file.decidedCode : settings.kanjiCode;
}

void startInputText() {
  const InputCode code = textKanjiCode();
  engine.pass.unicode = code == InputCode::utf8 || code == InputCode::utf16;
  inputFile.setRawBytes(false);
  if (engine.pass.unicode) engine.pass.unicodeInput.restart(inputFile, code, engine.file.byteOrder);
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
  const bool upper = settings.fileNameUpper;
  const bool lower = settings.fileNameLower;
  convertNameCase(facts.inputFileName, upper, lower);
  convertNameCase(facts.inputDirectory, upper, lower);
  if (stream.status(&facts.inputFileStatus) < 0) reportError(-1);
  const CodeDecision decision = decideTextCode(stream, settings.kanjiCode);
  facts.decidedCode = decision.code;
  facts.byteOrder = decision.order;
  facts.closeDecision = decision.close;
}
