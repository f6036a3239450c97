/*
 * Checks the decoder from outside and from inside. runCases prints each text with its options
 * through printText, then compares the printer bytes, both sides turned into readable notation,
 * and the code the decoder settled on, read from engine.pass.decoder after the run. The Lookahead
 * fixture opens a text directly and calls the designation readers as if ESC had just been read, to
 * see what they consume and what they give back. The last test drives mapJisKatakana by setting
 * jisShift by hand.
 */
#include "engine/decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/placement.h"
#include "engine/text_source.h"
#include "settings/settings.h"
#include "tests/compose.h"
#include "tests/notation.h"
#include "tests/options_helpers.h"
#include "tests/run_program.h"
#include "tests/state.h"

namespace {

// Shift JIS 亜 (JIS 0!), EUC 亜, JIS 亜 between its designations.
#define SJIS_A "\x88\x9F"
// Both macros reach the printer as the JIS pair 0!, so cases in either code expect the same bytes
// between LS2 and SI.
#define EUC_A "\xB0\xA1"

struct Case {
  const char* name;
  // Command-line options; the case names read -J s, -J e and -J j as the Shift JIS, EUC and JIS
  // hints.
  const char* options;
  std::string text;
  std::vector<std::string> expect;
  // 0 while no byte has decided the code, otherwise the codeNumber of the InputCode, compared as
  // int16_t.
  int16_t detectedCode;  // after the text
};

void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = printText(c.text, c.options);
    EXPECT_EQ(notationOf(bytesOf(c.expect)), notationOf(out));
    EXPECT_EQ(c.detectedCode, static_cast<int16_t>(engine.pass.decoder.detectedCode));
  }
}

// A lead byte such as 0x88 decides Shift JIS, and LS2 goes out just before the first pair, not at
// the start of the line. SI closes a run before the next single byte, or before the CR at the end
// of the text. With the EUC hint, SS2 plus 0xB1 is one byte printed without LS2, while a lead byte
// that EUC cannot have still decides Shift JIS.
TEST(Decoder, ShiftJisAndEuc) {
  runCases({
      {"ASCII and half-width katakana leave the code undecided", "-J s", "a\xB1", {"a\xB1", "CR"}, 0},
      {"a kanji decides Shift JIS after LS2", "-J s", "a\xB1" SJIS_A, {"a\xB1", "LS2", "0!", "SI", "CR"}, codeNumber(InputCode::shiftJis)},
      {"a kanji run, then SI before a single byte", "-J s", SJIS_A "\x82\xA0x", {"LS2", "0!$\"", "SI", "x", "CR"},
       codeNumber(InputCode::shiftJis)},
      {"0xFD decides EUC", "-J s", "\xFD\xA1", {"LS2", "}!", "SI", "CR"}, codeNumber(InputCode::euc)},
      {"EUC hint: SS2 katakana is one byte without LS2", "-J e", "\x8E\xB1" EUC_A "x",
       {"\xB1", "LS2", "0!", "SI", "x", "CR"}, codeNumber(InputCode::euc)},
      {"EUC: kanji, SS2 katakana, kanji", "-J e", EUC_A "\x8E\xB1" EUC_A,
       {"LS2", "0!", "SI", "\xB1", "LS2", "0!", "SI", "CR"}, codeNumber(InputCode::euc)},
      {"EUC hint: a lead byte EUC lacks decides Shift JIS", "-J e", SJIS_A, {"LS2", "0!", "SI", "CR"}, codeNumber(InputCode::shiftJis)},
      {"Shift JIS: escape sequences are text", "-J s", SJIS_A "\x1b$B", {"LS2", "0!", "SI", "ESC$B", "CR"}, codeNumber(InputCode::shiftJis)},
  });
}

// A JIS text decides JIS whatever the hint, but only -J j sends designations to the printer. Old
// JIS goes out as ESC$*,0, and only before the first of two ESC $ @, since the printer then holds
// it. Escape sequences outside the list leave the code at 0 and print byte for byte.
TEST(Decoder, Jis) {
  runCases({
      {"kanji in and out", "-J s", "\x1b$B0!\x1b(B", {"LS2", "0!", "SI", "CR"}, codeNumber(InputCode::jis)},
      {"-J j: ASCII designated at the printer, which holds JIS Roman", "-J j", "\x1b$B0!\x1b(Bx",
       {"LS2", "0!", "ESC(B", "SI", "x", "CR"}, codeNumber(InputCode::jis)},
      {"-J j: old JIS designated once", "-J j", "\x1b$@0!\x1b$@0!\x1b(J", {"ESC$*,0", "LS2", "0!0!", "SI", "CR"},
       codeNumber(InputCode::jis)},
      {"-J s: the same text designates nothing", "-J s", "\x1b$@0!\x1b$@0!\x1b(J", {"LS2", "0!0!", "SI", "CR"},
       codeNumber(InputCode::jis)},
      {"-J j -a: JIS Roman designated", "-J j -a", "\x1b(Jx", {"ESC(J", "x", "CR"}, codeNumber(InputCode::jis)},
      {"ESC $ ( @", "-J j", "\x1b$(@0!", {"ESC$*,0", "LS2", "0!", "SI", "CR"}, codeNumber(InputCode::jis)},
      {"ESC $ ( B", "-J s", "\x1b$(B0!", {"LS2", "0!", "SI", "CR"}, codeNumber(InputCode::jis)},
      {"ESC $ ( O", "-J s", "\x1b$(O0!", {"LS2", "0!", "SI", "CR"}, codeNumber(InputCode::jis)},
      {"ESC & @ ESC $ B", "-J j -j", "\x1b&@\x1b$B0!", {"ESC$*,2", "LS2", "0!", "SI", "CR"}, codeNumber(InputCode::jis)},
      {"SO katakana SI", "-J s", "\x0e" "1\x0f" "x", {"\xB1x", "CR"}, codeNumber(InputCode::jis)},
      {"ESC ( I katakana", "-J s", "\x1b(I1\x1b(Bx", {"\xB1x", "CR"}, codeNumber(InputCode::jis)},
      {"SO in a kanji run: SI, and the SI after it LS2 again", "-J s", "\x1b$B0!\x0e" "1\x0f" "0!\x1b(B",
       {"LS2", "0!", "SI", "\xB1", "LS2", "0!", "SI", "CR"}, codeNumber(InputCode::jis)},
      {"a kanji designation under SO waits for SI", "-J s", "\x0e\x1b$B1\x0f" "0!\x1b(B",
       {"\xB1", "LS2", "0!", "SI", "CR"}, codeNumber(InputCode::jis)},
      {"ESC $ Z is no designation: three bytes of text", "-J s", "\x1b$Zx", {"ESC$Zx", "CR"}, 0},
      {"ESC & @ ESC $ A: all five bytes read again", "-J s", "\x1b&@\x1b$A", {"ESC&@", "ESC$A", "CR"}, 0},
      {"ESC ( Z is no designation", "-J s", "\x1b(Zx", {"ESC(Zx", "CR"}, 0},
  });
}

// Bytes that do not form characters: cut off by the end of the text, or by
// a control byte, which never belongs to a double-byte character.
TEST(Decoder, CutOffCharactersAndSequences) {
  // A lead byte with no second byte leaves an empty LS2 SI pair, since the byte is dropped. A
  // control byte after it still acts: the tab becomes eight blanks and the newline ends the line.
  // The NUL case is built with an explicit length of 4 so that the string keeps its embedded zero.
  runCases({
      {"ESC $ at the end", "-J s", "x\x1b$", {"x", "ESC$", "CR"}, 0},
      {"ESC $ ( at the end", "-J s", "\x1b$(", {"ESC$(", "CR"}, 0},
      {"ESC & @ ESC at the end", "-J s", "\x1b&@\x1b", {"ESC&@", "ESC", "CR"}, 0},
      {"a lead byte at the end", "-J s", "x\x88", {"x", "LS2", "SI", "CR"}, codeNumber(InputCode::shiftJis)},
      {"a lead byte before a line end", "-J s", "\x88\nx", {"LS2", "SI", "CR", "LF", "x", "CR"}, codeNumber(InputCode::shiftJis)},
      {"a lead byte before a tab", "-J s", "\x88\tx", {"LS2", "SI", "        x", "CR"}, codeNumber(InputCode::shiftJis)},
      {"a lead byte before ESC", "-J s", "\x88\x1b" "x", {"LS2", "SI", "ESC x", "CR"}, codeNumber(InputCode::shiftJis)},
      {"EUC: SS2 before a line end", "-J e", "\x8E\nx", {"CR", "LF", "x", "CR"}, codeNumber(InputCode::euc)},
      {"EUC: a first byte before a line end", "-J e", EUC_A "\xB0\nx", {"LS2", "0!", "SI", "CR", "LF", "x", "CR"},
       codeNumber(InputCode::euc)},
      {"JIS: a line end in double-byte mode", "-J s", "\x1b$B0!\n0!", {"LS2", "0!", "SI", "CR", "LF", "0!", "CR"},
       codeNumber(InputCode::jis)},
      {"JIS: a first byte before a line end", "-J s", "\x1b$B0\nx", {"LS2", "SI", "CR", "LF", "x", "CR"}, codeNumber(InputCode::jis)},
      {"JIS: a first byte before a designation", "-J s", "\x1b$B0\x1b(Bx", {"LS2", "SI", "x", "CR"}, codeNumber(InputCode::jis)},
      {"JIS: an unknown sequence in double-byte mode", "-J s", "\x1b$B0!\x1b$Z", {"LS2", "0!", "SI", "ESC$Z", "CR"},
       codeNumber(InputCode::jis)},
      {"NUL and other controls pass", "-J s", std::string("a\0b\x01", 4), {"a", "NUL", "b", "\x01", "CR"}, 0},
  });
}

TEST(Decoder, DesignationAcrossTheInputBuffer) {
  // The input is read in 64 KiB pieces; the sequence straddles two.
  std::string text(65534, 'x');
  // 65534 bytes of x put ESC and $ at the last two places of the first 64 KiB piece, so B and the
  // rest arrive only with the next read.
  text += "\x1b$B0!\x1b(B";
  const std::string out = printText(text, "-J s");
  EXPECT_EQ(InputCode::jis, engine.pass.decoder.detectedCode);
  EXPECT_NE(std::string::npos, out.find(bytesOf({"LS2", "0!", "SI", "CR"})));
  // There is no $ anywhere in the output, so the split sequence was consumed as a designation and
  // none of its bytes leaked as text.
  EXPECT_EQ(std::string::npos, out.find('$'));
}

// The tests below pass 0x1B as the byte just read and open only the bytes that follow it.
class Lookahead : public FreshState {};

TEST_F(Lookahead, FailedMatchGivesBackEveryByteInOrder) {
  // The first three bytes match the start of ESC & @ ESC $ B, so readKanjiDesignation has read
  // five bytes before failing on A. Every one must come back in order, and the single-byte reader
  // must then fail on the same bytes.
  openInputText("&@\x1b$Arest");
  EXPECT_FALSE(readKanjiDesignation(0x1B));
  EXPECT_EQ(Designation::none, readSingleByteDesignation(0x1B));
  std::string again;
  for (int c = readTextByte(); c != kEndOfText; c = readTextByte()) again += static_cast<char>(c);
  EXPECT_EQ("&@\x1b$Arest", again);
}

TEST_F(Lookahead, MatchesConsumeTheSequence) {
  struct Row {
    const char* after;
    bool kanji;
    Designation single;
    bool kanjiSet, romanSet;
  };
  // after holds the bytes following ESC. kanjiSet and romanSet are the expected newJisKanji and
  // jisRoman. Old JIS ($@, $(@) leaves newJisKanji false, ESC ( B alone clears jisRoman, and rows
  // that leave jisRoman alone expect it true.
  const Row rows[] = {
      {"$@", true, Designation::none, 0, 1},       {"$B", true, Designation::none, 1, 1},
      {"$(@", true, Designation::none, 0, 1},      {"$(B", true, Designation::none, 1, 1},
      {"$(O", true, Designation::none, 1, 1},      {"&@\x1b$B", true, Designation::none, 1, 1},
      {"(J", false, Designation::roman, 0, 1},   {"(H", false, Designation::roman, 0, 1},
      {"(B", false, Designation::roman, 0, 0},   {"(I", false, Designation::katakana, 0, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.after);
    resetAllState();
    // Cleared before each row so that a true value can only come from the designation just read.
    engine.job.textSets.newJisKanji = false;
    openInputText(std::string(r.after) + "z");
    EXPECT_EQ(r.kanji, readKanjiDesignation(0x1B));
    // The single-byte reader is tried only after the kanji reader has failed and given its bytes
    // back, so it reads the same sequence from the start.
    if (!r.kanji) {
      EXPECT_EQ(r.single, readSingleByteDesignation(0x1B));
    }
    EXPECT_EQ(r.kanjiSet, engine.job.textSets.newJisKanji);
    EXPECT_EQ(r.romanSet, engine.job.textSets.jisRoman);
    EXPECT_EQ('z', readTextByte()) << "the sequence is consumed";
  }
}

TEST(Decoder, KatakanaMapping) {
  resetAllState();
  // Without a shift a graphic byte stays as it is. With kKanaShift, 0x21..0x7E move up by 0x80
  // (0x21 to 0xA1, 0x7E to 0xFE), while the space and the newline just outside that range stay.
  EXPECT_EQ(0x31, mapJisKatakana(0x31));
  engine.pass.decoder.jisShift = kKanaShift;
  EXPECT_EQ(0xA1, mapJisKatakana(0x21));
  EXPECT_EQ(0xDF, mapJisKatakana(0x5F));
  EXPECT_EQ(0xFE, mapJisKatakana(0x7E));
  EXPECT_EQ(' ', mapJisKatakana(' '));
  EXPECT_EQ('\n', mapJisKatakana('\n'));
}

}  // namespace
