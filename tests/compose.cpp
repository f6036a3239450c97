#include "tests/compose.h"

#include <gtest/gtest.h>

#include "engine/engine_state.h"
#include "engine/input_file.h"
#include "engine/print_file.h"
#include "lips/printer_channel.h"
#include "settings/settings.h"
#include "tests/notation.h"
#include "tests/options_helpers.h"
#include "tests/run_program.h"
#include "tests/state.h"

void openInputText(const std::string& text) {
  static const std::string dir = makeScratchDirectory();
  const std::string path = writeFile(dir + "/text.txt", text);
  inputFile.open(path.c_str());
  setInputFile(path.c_str(), inputFile);
}

std::string printText(const std::string& text, const std::string& options) {
  resetAllState();
  parseLine(options);
  DecoderState& decoder = engine.decoder;
  decoder.inputKanjiSet = decoder.printerKanjiSet = settings.newJis;
  decoder.inputRomanSet = decoder.printerRomanSet = settings.jisRoman;
  openInputText(text);
  std::string out;
  printFile(memoryHandle(out));
  inputFile.close();
  return out;
}

Pieces operator+(Pieces a, const Pieces& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void expectPrinted(const std::vector<PrintCase>& cases) {
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(notationOf(bytesOf(c.expect)), notationOf(printText(c.text, c.options)));
  }
}
