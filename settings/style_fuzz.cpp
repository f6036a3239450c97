// Fuzz target: the style round trip. Settings that the option language
// reaches (first byte even: NUL-separated words of a command line; odd: an
// argument-list file loaded as a style, an option error keeping what came
// before it) are saved as a style and loaded back: the settings a style
// holds must come back exactly, and saving them again writes the same file.
//
// What a style holds: every setting its writer emits, a header margin only
// with a header, a footer margin only with a footer, the width per step
// only with more than one step, texts cut to kStyleTextMax screen bytes
// as the loader cuts them. Not held: copies, printer, first page number, page
// range, info-only, and in-text state.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "settings/settings.h"
#include "settings/style.h"
#include "tests/fuzz_settings.h"
#include "tests/fuzz_target.h"
#include "tests/options_helpers.h"
#include "tests/run_program.h"
#include "tests/state.h"

namespace {

const std::string& scratch() {
  static const std::string dir = makeScratchDirectory();
  return dir;
}

// Bytes that no text file of the option language can hold: the reader
// drops carriage returns and ends the text at Ctrl-Z, so that no style (nor
// anything zera edits) carries them.
bool holdsUnstorableByte(const std::vector<std::string>& words) {
  for (const std::string& w : words)
    if (w.find('\r') != std::string::npos || w.find('\x1a') != std::string::npos) return true;
  return false;
}

std::string textOf(const OwnedText& text) { return text ? "\"" + std::string(text.get()) + "\"" : "none"; }

using Held = std::vector<std::pair<const char*, std::string>>;

// The settings a style holds, by name.
Held heldSettings() {
  const PrintSettings& s = settings;
  auto n = [](int value) { return std::to_string(value); };
  Held held = {
      {"paperCode", n(s.paperCode)},
      {"paperWidthMm", n(s.paperWidthMm)},
      {"paperLengthMm", n(s.paperLengthMm)},
      {"feedMode", n(s.feedMode)},
      {"landscape", n(s.landscape)},
      {"font", n(s.font)},
      {"kanjiCode", n(static_cast<int>(s.kanjiCode))},
      {"letterSize", n(s.letterSize)},
      {"lineGap", n(s.lineGap)},
      {"columnGap", n(s.columnGap)},
      // Markup is on whenever there is a prefix, and off without one.
      {"commandPrefix", n(s.commandPrefix)},
      {"commandsEnabled", n(s.commandPrefix != 0 && s.commandsEnabled)},
      {"headerFormat", textOf(s.headerFormat)},
      {"footerFormat", textOf(s.footerFormat)},
      {"headerMarginMm", s.headerFormat ? n(s.headerMarginMm) : "-"},
      {"footerMarginMm", s.footerFormat ? n(s.footerMarginMm) : "-"},
      {"zeroSuppress", n(s.zeroSuppress)},
      {"kanjiNumerals", n(s.kanjiNumerals)},
      {"fileNameUpper", n(s.fileNameUpper)},
      {"fileNameLower", n(s.fileNameLower)},
      {"tabWidth", n(s.tabWidth)},
      {"columnsPerLine", n(s.columnsPerLine)},
      {"linesPerPage", n(s.linesPerPage)},
      {"topMarginMm", n(s.topMarginMm)},
      {"bottomMarginMm", n(s.bottomMarginMm)},
      {"leftMarginMm", n(s.leftMarginMm)},
      {"rightMarginMm", n(s.rightMarginMm)},
      {"overlay", n(s.overlay)},
      {"steps", n(s.steps)},
      {"columnsPerStep", s.steps > 1 ? n(s.columnsPerStep) : "-"},
      {"vertical", n(s.vertical)},
      {"newJis", n(s.newJis)},
      {"jisRoman", n(s.jisRoman)},
      {"keisenJoin", n(s.keisenJoin)},
      {"kinsoku", n(s.kinsoku)},
      {"lipsLevel", n(s.lipsLevel)},
      {"superFine", n(s.superFine)},
      {"duplex", n(s.duplex)},
      {"colorPrint", n(s.colorPrint)},
      {"baseColor", s.colorPrint ? n(s.baseColor) : "-"},
      {"styleComment", textOf(s.styleComment)},
  };
  return held;
}

void fuzzStyle(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  const bool fromFile = in.byte() & 1;
  resetAllState();
  recordErrorExits();
  if (fromFile) {
    writeFile(scratch() + "/given.ZRS", in.rest());
    loadStyle((scratch() + "/given.ZRS").c_str());
  } else {
    const std::vector<std::string> words = takeWords(in);
    if (namesArgumentFile(words) || holdsUnstorableByte(words)) return;
    parseWords(words);
    if (!recordedErrors().empty()) return;  // zeraf ends; zera never parses a command line
    // What the loader does to a style's texts.
    PrintSettings& s = settings;
    cutToStyleLength(s.headerFormat);
    cutToStyleLength(s.footerFormat);
    if (!s.headerFormat) s.headerMarginMm = 10;
    if (!s.footerFormat) s.footerMarginMm = 10;
  }
  const Held before = heldSettings();

  const std::string path = scratch() + "/saved.ZRS";
  if (!fuzzCheck(saveStyle(path.c_str()) == 0, "the style is written")) return;
  const std::string saved = readFile(path);
  recordedErrors().clear();
  loadStyle(path.c_str());
  fuzzCheck(recordedErrors().empty(), "a saved style loads without an error");
  const Held after = heldSettings();
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i].second != after[i].second) {
      const std::string what = std::string(before[i].first) + " comes back from the style: " + before[i].second +
                               " saved, " + after[i].second + " loaded";
      fuzzCheck(false, what.c_str());
    }
  }
  saveStyle(path.c_str());
  fuzzCheck(readFile(path) == saved, "a loaded style is saved as the same file");
}

}  // namespace

ZERA_FUZZ_TARGET("style", fuzzStyle)
