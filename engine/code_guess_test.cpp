#include "engine/code_guess.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/settings.h"
#include "tests/run_program.h"

namespace {

int16_t guess(const std::string& text, bool wholeText = true) {
  return static_cast<int16_t>(guessKanjiCode(reinterpret_cast<const unsigned char*>(text.data()), text.size(), wholeText));
}

TEST(CodeGuess, SampleInEachCode) {
  const struct {
    const char* fixture;
    int16_t code;
  } cases[] = {
      {"sample_sjis.txt", kCodeShiftJis}, {"sample_euc.txt", kCodeEuc},
      {"sample_jis.txt", kCodeJis},       {"sample_utf8.txt", kCodeUtf8},
      {"decorations_sjis.txt", kCodeShiftJis}, {"decorations_euc.txt", kCodeEuc},
      {"decorations_jis.txt", kCodeJis},       {"decorations_utf8.txt", kCodeUtf8},
  };
  for (const auto& c : cases) {
    const std::string text = readFile(sourcePath(std::string("tests/fixtures/") + c.fixture));
    EXPECT_EQ(c.code, guess(text)) << c.fixture;
    // Only the first bytes of a text that goes on, cut inside a character.
    EXPECT_EQ(c.code, guess(text.substr(0, 301), false)) << c.fixture << ", its first 301 bytes";
  }
}

TEST(CodeGuess, ShortTexts) {
  const struct {
    const char* what;
    std::string text;
    int16_t code;
  } cases[] = {
      {"empty", "", kCodeShiftJis},
      {"ASCII alone", "plain text\n", kCodeShiftJis},
      {"あ in Shift JIS", "\x82\xA0\n", kCodeShiftJis},
      {"あ in EUC", "\xA4\xA2\n", kCodeEuc},
      {"あ in UTF-8", "\xE3\x81\x82\n", kCodeUtf8},
      {"あ in JIS", "\x1b$B$\"\x1b(B\n", kCodeJis},
      {"JIS Roman designation alone", "\x1b(Jabc\n", kCodeJis},
      {"an unknown escape sequence", "\x1b[1mabc\n", kCodeShiftJis},
      {"half-width katakana and hiragana in EUC", "\x8E\xB1\xA4\xA2\n", kCodeEuc},
      // ﾃｽﾄｱ: C3 BD C4 B1 is also valid UTF-8 (ýı), by accident.
      {"Shift JIS katakana, valid UTF-8 by accident", "\xC3\xBD\xC4\xB1\n", kCodeShiftJis},
      // café: C3 A9 is also a Shift JIS katakana pair and an EUC kanji.
      {"an accented letter in a word", "caf\xC3\xA9 au lait\n", kCodeUtf8},
      {"UTF-8 after a Ctrl-Z does not count", "abc\x1a\xE3\x81\x82", kCodeShiftJis},
      {"mostly Shift JIS with one broken byte", "\x82\xA0\x82\xA2\x82\xA4\xFF\n", kCodeShiftJis},
  };
  for (const auto& c : cases) EXPECT_EQ(c.code, guess(c.text)) << c.what;
}

TEST(CodeGuess, CutCharacterCountsOnlyAtTheEndOfTheText) {
  const std::string text = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA";  // 日本 and the first two bytes of 語
  EXPECT_EQ(kCodeUtf8, guess(text, false));
}

}  // namespace
