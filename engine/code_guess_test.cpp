/*
 * Checks the kanji-code guess against fixture files in each code, against short byte strings built
 * to mislead one reading, and against files whose telling bytes lie far into the text. The guess
 * and CodeGuess cases work on byte strings alone; the CodeDecision cases write each text to a
 * scratch file and open it as a TextInput. That file is read again after the decision, so each
 * case also checks that deciding left the stream at its first byte.
 */
#include "engine/code_guess.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/settings.h"
#include "tests/options_helpers.h"
#include "tests/run_program.h"

namespace {

// Casts the guessed code to an integer so that it compares with the codeNumber values of the
// cases. wholeText defaults to true, so a character cut off at the end counts against a reading
// unless a case passes false.
int16_t guess(const std::string& text, bool wholeText = true) {
  return static_cast<int16_t>(guessKanjiCode(reinterpret_cast<const unsigned char*>(text.data()), text.size(), wholeText));
}

TEST(CodeGuess, SampleInEachCode) {
  const struct {
    const char* fixture;
    int16_t code;
  } cases[] = {
      {"sample_sjis.txt", codeNumber(InputCode::shiftJis)}, {"sample_euc.txt", codeNumber(InputCode::euc)},
      {"sample_jis.txt", codeNumber(InputCode::jis)},       {"sample_utf8.txt", codeNumber(InputCode::utf8)},
      {"decorations_sjis.txt", codeNumber(InputCode::shiftJis)}, {"decorations_euc.txt", codeNumber(InputCode::euc)},
      {"decorations_jis.txt", codeNumber(InputCode::jis)},       {"decorations_utf8.txt", codeNumber(InputCode::utf8)},
  };
  for (const auto& c : cases) {
    const std::string text = readFile(sourcePath(std::string("tests/fixtures/") + c.fixture));
    // The second check passes false for the 301-byte prefix: a character split at byte 301 must
    // not count as invalid, or a reading could lose to another.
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
      {"empty", "", codeNumber(InputCode::shiftJis)},
      {"ASCII alone", "plain text\n", codeNumber(InputCode::shiftJis)},
      {"あ in Shift JIS", "\x82\xA0\n", codeNumber(InputCode::shiftJis)},
      {"あ in EUC", "\xA4\xA2\n", codeNumber(InputCode::euc)},
      {"あ in UTF-8", "\xE3\x81\x82\n", codeNumber(InputCode::utf8)},
      {"あ in JIS", "\x1b$B$\"\x1b(B\n", codeNumber(InputCode::jis)},
      {"JIS Roman designation alone", "\x1b(Jabc\n", codeNumber(InputCode::jis)},
      {"an unknown escape sequence", "\x1b[1mabc\n", codeNumber(InputCode::shiftJis)},
      {"half-width katakana and hiragana in EUC", "\x8E\xB1\xA4\xA2\n", codeNumber(InputCode::euc)},
      // ﾃｽﾄｱ: C3 BD C4 B1 is also valid UTF-8 (ýı), by accident.
      {"Shift JIS katakana, valid UTF-8 by accident", "\xC3\xBD\xC4\xB1\n", codeNumber(InputCode::shiftJis)},
      // café: C3 A9 is also a Shift JIS katakana pair and an EUC kanji.
      {"an accented letter in a word", "caf\xC3\xA9 au lait\n", codeNumber(InputCode::utf8)},
      {"UTF-8 after a Ctrl-Z does not count", "abc\x1a\xE3\x81\x82", codeNumber(InputCode::shiftJis)},
      {"mostly Shift JIS with one broken byte", "\x82\xA0\x82\xA2\x82\xA4\xFF\n", codeNumber(InputCode::shiftJis)},
  };
  // The empty and ASCII-only cases reach Shift JIS because no reading has a multi-byte character
  // and equal readings fall to Shift JIS.
  for (const auto& c : cases) EXPECT_EQ(c.code, guess(c.text)) << c.what;
}

TEST(CodeGuess, CutCharacterCountsOnlyAtTheEndOfTheText) {
  const std::string text = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA";  // 日本 and the first two bytes of 語
  // With wholeText false the two bytes of 語 are not held against UTF-8, and 日 and 本 are three-byte
  // sequences, so UTF-8 wins outright.
  EXPECT_EQ(codeNumber(InputCode::utf8), guess(text, false));
}

// The decision on a file: a UTF-16 mark, then the bytes from where the text
// begins to tell, wherever that is.
TEST(CodeDecision, FromTheFile) {
  const std::string dir = makeScratchDirectory();
  // 100000 bytes is more than kCodeWindow, so the decision must peek past the first window before
  // it finds a telling byte.
  const std::string far(100000, 'a');
  const std::string utf8 = "\xE3\x81\x82\xE3\x81\x84";  // あい
  const struct {
    const char* what;
    std::string text;
    InputCode setting;
    InputCode code;
    ByteOrder order;
  } cases[] = {
      {"UTF-16 with its mark, little-endian", std::string("\xFF\xFE" "a\0", 4), InputCode::automatic, InputCode::utf16,
       ByteOrder::littleEndian},
      {"UTF-16 with its mark, big-endian", std::string("\xFE\xFF\0a", 4), InputCode::automatic, InputCode::utf16,
       ByteOrder::bigEndian},
      {"UTF-8 after 100 KB of ASCII", far + utf8, InputCode::automatic, InputCode::utf8, ByteOrder::bigEndian},
      {"EUC after 100 KB of ASCII", far + "\xA4\xA2\xA4\xA4", InputCode::automatic, InputCode::euc,
       ByteOrder::bigEndian},
      {"JIS after 100 KB of ASCII", far + "\x1b$B$\"\x1b(B", InputCode::automatic, InputCode::jis,
       ByteOrder::bigEndian},
      {"an escape sequence that is none, then UTF-8", "\x1b[1m" + far + utf8, InputCode::automatic, InputCode::utf8,
       ByteOrder::bigEndian},
      {"a designation across the first 64 KB", std::string(65534, 'a') + "\x1b$B$\"\x1b(B", InputCode::automatic,
       InputCode::jis, ByteOrder::bigEndian},
      {"a Ctrl-Z before it ends the text", "abc\x1a" + utf8, InputCode::automatic, InputCode::shiftJis,
       ByteOrder::bigEndian},
      {"ASCII alone", far, InputCode::automatic, InputCode::shiftJis, ByteOrder::bigEndian},
      {"-J utf16 without a mark: ASCII's zeros second", std::string("a\0b\0", 4), InputCode::utf16,
       InputCode::utf16, ByteOrder::littleEndian},
      {"-J utf16 without a mark: ASCII's zeros first", std::string("\0a\0b", 4), InputCode::utf16, InputCode::utf16,
       ByteOrder::bigEndian},
      {"-J e is EUC, whatever the text", utf8, InputCode::euc, InputCode::euc, ByteOrder::bigEndian},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextInput in;
    ASSERT_EQ(0, in.open(writeFile(dir + "/text", c.text).c_str()));
    const CodeDecision decision = decideTextCode(in, c.setting);
    EXPECT_EQ(codeNumber(c.code), codeNumber(decision.code));
    EXPECT_EQ(c.order, decision.order);
    std::string start;
    // Fails if peeking consumed any bytes: the first three bytes must still come first.
    for (int i = 0; i < 3; ++i) start += static_cast<char>(in.getByte());
    EXPECT_EQ(c.text.substr(0, 3), start) << "the text reads from its start";
  }
}

TEST(CodeGuess, CloseDecisions) {
  const struct {
    const char* what;
    std::string text;
    bool close;
  } cases[] = {
      {"EUC kanji, also Shift JIS half-width katakana", "\xB0\xA1\xB0\xA2\n", true},
      {"EUC with hiragana", "\xA4\xA2\xA4\xA4\xA4\xA6\n", false},
      {"Shift JIS", "\x82\xA0\x82\xA2\n", false},
      {"UTF-8 kana", "\xE3\x81\x82\n", false},
      {"ASCII", "abc\n", false},
  };
  for (const auto& c : cases) {
    const CodeGuess guess =
        guessTextCode(reinterpret_cast<const unsigned char*>(c.text.data()), c.text.size(), true);
    EXPECT_EQ(c.close, guess.close) << c.what;
  }
}

}  // namespace
