#include "tests/fuzz_settings.h"

#include "settings/settings.h"

namespace {

bool within(int value, int low, int high) { return value >= low && value <= high; }
bool autoOr(int value, int low, int high) { return value == AUTO || within(value, low, high); }
bool flag(int value) { return value == 0 || value == 1; }

bool knownPaper(int code) {
  for (int known : {kPaperA3, kPaperA4, kPaperA5, kPaperHagaki, kPaperB4, kPaperB5, kPaperFree})
    if (code == known) return true;
  return false;
}

}  // namespace

std::vector<std::string> takeWords(FuzzBytes& in) {
  std::vector<std::string> words;
  while (!in.empty()) words.push_back(in.until(0));
  return words;
}

bool namesArgumentFile(const std::vector<std::string>& words) {
  for (const std::string& w : words)
    if (w.size() >= 2 && w[0] == '-' && w[1] == '@') return true;
  return false;
}

void checkSettingsInRange() {
  const PrintSettings& s = settings;
  struct Range {
    const char* what;
    bool holds;
  };
  const Range ranges[] = {
      {"lipsLevel is 2, 3 or 4", within(s.lipsLevel, 2, 4)},
      {"superFine, duplex, colorPrint are flags", flag(s.superFine) && flag(s.duplex) && flag(s.colorPrint)},
      {"feedMode 0..3", within(s.feedMode, 0, 3)},
      {"overlay 0..5", within(s.overlay, 0, 5)},
      {"copies 1..999", within(s.copies, 1, 999)},
      {"paperCode a known size", knownPaper(s.paperCode)},
      {"paper width 100..297 mm", within(s.paperWidthMm, 100, 297)},
      {"paper length 148..432 mm", within(s.paperLengthMm, 148, 432)},
      {"landscape a flag", flag(s.landscape)},
      {"font 80..82", within(s.font, kFontMincho, kFontRoundGothic)},
      {"letterSize AUTO or 10..420", autoOr(s.letterSize, 10, 420)},
      {"lineGap AUTO or -99..999", autoOr(s.lineGap, -99, 999)},
      {"columnGap AUTO or -99..999", autoOr(s.columnGap, -99, 999)},
      {"columnsPerLine AUTO or 0..372", autoOr(s.columnsPerLine, 0, 372)},
      {"linesPerPage AUTO or 0..263", autoOr(s.linesPerPage, 0, 263)},
      {"steps 1..4", within(s.steps, 1, 4)},
      {"columnsPerStep AUTO or 0..200", autoOr(s.columnsPerStep, 0, 200)},
      {"tabWidth 0..80", within(s.tabWidth, 0, 80)},
      {"top margin 5..200", within(s.topMarginMm, 5, 200)},
      {"bottom margin AUTO or 6..200", autoOr(s.bottomMarginMm, 6, 200)},
      {"left margin 5..200", within(s.leftMarginMm, 5, 200)},
      {"right margin AUTO or 6..200", autoOr(s.rightMarginMm, 6, 200)},
      {"header margin 0..99", within(s.headerMarginMm, 0, 99)},
      {"footer margin 0..99", within(s.footerMarginMm, 0, 99)},
      {"first page number -9..999", within(s.firstPageNumber, -9, 999)},
      {"range AUTO or 0..999", autoOr(s.rangeFirst, 0, 999) && autoOr(s.rangeLast, 0, 999)},
      {"kanjiCode 1..5", within(static_cast<int16_t>(s.kanjiCode), 1, 5)},
      {"newJis, jisRoman are flags", flag(s.newJis) && flag(s.jisRoman)},
      {"commandPrefix a byte", within(s.commandPrefix, 0, 255)},
      {"base colour none, a number, a grey or an RGB colour",
       s.baseColor == -1 || within(s.baseColor, 0, 9) || within(s.baseColor, 0x1000000, 0x1FFFFFF) ||
           within(s.baseColor, 0x2000000, 0x2000000 + 100)},
  };
  for (const Range& r : ranges) fuzzCheck(r.holds, r.what);
}
