/*
 * Tests of the decoration letters. Most cases run a text with options through expectPrinted and
 * compare the printer output piece by piece, with the Pieces constants standing for recurring
 * commands such as the scale for both sets or a raise by half a character. They cover each switch,
 * the order in which a line end switches them off, columns under the doubling sizes, line marks,
 * horizontal pairs in vertical writing, disabled commands and colour per printer level. The
 * DecorationToggles fixture calls runDecoration and endDecorationsAtLineEnd on a memory handle and
 * checks the state flags.
 */
#include "engine/decoration.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/engine_state.h"
#include "lips/printer_channel.h"
#include "settings/settings.h"
#include "tests/compose.h"
#include "tests/notation.h"
#include "tests/state.h"

namespace {

// The same Shift JIS pair the decoder tests use; it prints as LS2, 0!, SI.
#define KANJI "\x88\x9F"  // 亜, JIS 0!

// The character scale for both sets, height and width in per cent as sent.
Pieces scale(int first, int second) {
  const std::string s = "ESC[" + std::to_string(first) + ";" + std::to_string(second) + " B";
  return {s, "LS2", s, "SI"};
}
// What a second toggle or the line end sends: kScaleNormal, 100, both ways.
const Pieces kScaleOff = scale(100, 100);
// Bold on and off (Mincho), for both sets.
const Pieces kBoldOn = {"ESC[1m", "LS2", "ESC[1m", "SI"};
// Bold off is parameter 22 for both sets in the default font; Round-Gothic expects other
// parameters, as its own case shows.
const Pieces kBoldOff = {"ESC[22m", "LS2", "ESC[22m", "SI"};
// Half a character (40 dots at 300 dpi) up and back down.
const Pieces kUp = {"ESC[7 I", "ESC[11h", "ESC[20k"};
const Pieces kDown = {"ESC[7 I", "ESC[11h", "ESC[20e"};
// A horizontal pair of two characters, or of one alone in a full-width
// cell, in vertical writing with 40-dot characters.
const Pieces kPairOfTwo = {"ESC[7 S", "ESC[2;40$q"};
const Pieces kPairOfOne = {"ESC[7 S", "ESC[1;40$q"};
// endCell's return to vertical writing, the trailing blank included.
const Pieces kPairEnd = {"ESC[4 S "};

TEST(Decoration, Switches) {
  expectPrinted({
      {"underline on and off", "-C \\", "\\uabc\\ud", {"ESC[4m", "abc", "ESC[24m", "d", "CR"}},
      {"double underline wins over underline", "-C \\", "\\ua\\db\\dc",
       {"ESC[4m", "a", "ESC[21m", "b", "ESC[4m", "c", "ESC[24m", "CR"}},
      {"double underline alone", "-C \\", "\\da\\db", {"ESC[21m", "a", "ESC[24m", "b", "CR"}},
      {"bold, for both sets", "-C \\", "\\fbold\\f.", kBoldOn + Pieces{"bold"} + kBoldOff + Pieces{".", "CR"}},
      {"bold in Round-Gothic", "-C \\ -f Round-Gothic", "\\fa\\f",
       {"ESC[2m", "LS2", "ESC[2m", "SI", "a", "ESC[2;2;2m", "LS2", "ESC[2;2;2m", "SI", "CR"}},
      {"a", "-C \\", "\\ax\\a", {"ESC[5m", "x", "ESC[25m", "CR"}},
      {"x", "-C \\", "\\xx\\x", {"ESC[7m", "x", "ESC[27m", "CR"}},
      {"i", "-C \\", "\\ix\\i", {"ESC[?9m", "x", "ESC[?29m", "CR"}},
      {"o", "-C \\", "\\ox\\o", {"ESC[?7m", "x", "ESC[?27m", "CR"}},
      {"p", "-C \\", "\\px\\p", {"ESC[?5m", "x", "ESC[?25m", "CR"}},
      {"q", "-C \\", "\\qx\\q", {"ESC[?6m", "x", "ESC[?26m", "CR"}},
      {"wide", "-C \\", "\\wx\\w", scale(100, 200) + Pieces{"x"} + kScaleOff + Pieces{"CR"}},
      {"tall", "-C \\", "\\lx\\l", scale(200, 100) + Pieces{"x"} + kScaleOff + Pieces{"CR"}},
      {"double size", "-C \\", "\\bx\\b", scale(200, 200) + Pieces{"x"} + kScaleOff + Pieces{"CR"}},
      {"half size", "-C \\", "\\sx\\s", scale(50, 100) + Pieces{"x"} + kScaleOff + Pieces{"CR"}},
      {"raised: up half a character and back down", "-C \\", "\\tx\\ty",
       scale(50, 100) + kUp + Pieces{"x"} + kScaleOff + kDown + Pieces{"y", "CR"}},
      {"raised at 600 dpi", "-4 -C \\", "\\tx\\t",
       scale(50, 100) + Pieces{"ESC[?7;600 I", "ESC[11h", "ESC[40k", "x"} + kScaleOff +
           Pieces{"ESC[?7;600 I", "ESC[11h", "ESC[40e", "CR"}},
      {"wide in vertical writing: the values change places", "-C \\ -v", "\\wx\\w",
       scale(200, 100) + Pieces{"x"} + kScaleOff + Pieces{"CR"}},
      {"tall in vertical writing", "-C \\ -v", "\\lx", scale(100, 200) + Pieces{"x"} + kScaleOff + Pieces{"CR"}},
      {"a wide kanji", "-C \\", "\\w" KANJI, scale(100, 200) + Pieces{"LS2", "0!", "SI"} + kScaleOff + Pieces{"CR"}},
  });
}

TEST(Decoration, LineEndSwitchesOffInItsOrder) {
  // The switches are set in the reverse of the reset order so that any change of order shows. At
  // the line end one scale-off covers every size, raised then moves down, then come underline off,
  // bold off, and the attributes in kAttributes order: i, a, x, o, p, q.
  expectPrinted({
      // Switched on in the reverse order of the reset.
      {"everything on", "-C \\", "\\q\\p\\o\\x\\a\\i\\f\\u\\t\\s\\b\\l\\w" "x\ny",
       Pieces{"ESC[?6m", "ESC[?5m", "ESC[?7m", "ESC[7m", "ESC[5m", "ESC[?9m"} + kBoldOn + Pieces{"ESC[4m"} +
           scale(50, 100) + kUp + scale(50, 100) + scale(200, 200) + scale(200, 100) + scale(100, 200) +
           Pieces{"x"} +
           // the reset
           kScaleOff + kDown + Pieces{"ESC[24m"} + kBoldOff +
           Pieces{"ESC[?29m", "ESC[25m", "ESC[27m", "ESC[?27m", "ESC[?25m", "ESC[?26m"} +
           Pieces{"CR", "LF", "y", "CR"}},
      {"one scale command for several sizes", "-C \\", "\\b\\sx\n", scale(200, 200) + scale(50, 100) +
                                                                         Pieces{"x"} + kScaleOff + Pieces{"CR", "LF"}},
      {"double underline ends like underline", "-C \\", "\\dx\n", {"ESC[21m", "x", "ESC[24m", "CR", "LF"}},
      {"a size switched off is not reset again", "-C \\", "\\bx\\b\n",
       scale(200, 200) + Pieces{"x"} + kScaleOff + Pieces{"CR", "LF"}},
      {"the end of the text ends them too", "-C \\", "\\ux", {"ESC[4m", "x", "ESC[24m", "CR"}},
      {"a line of switches only goes out without a line end", "-C \\", "\\u\nab",
       {"ESC[4m", "ESC[24m", "LF", "ab", "CR"}},
      {"a wrap does not end them", "-C \\ -c 3", "\\uabcd\n",
       {"ESC[4m", "abc", "CR", "LF", "d", "ESC[24m", "CR", "LF"}},
  });
}

// -c 10 gives ten columns a line. \b, and \w in horizontal writing, add one column to each byte,
// so the wrap comes after five. \b and \w together still add only one. \l, \s and \w in vertical
// writing keep one column a byte, wrapping after ten.
TEST(Decoration, Columns) {
  // Ten columns a line: the doubling decorations wrap after five bytes.
  expectPrinted({
      {"double size: two columns a byte", "-C \\ -c 10", "\\babcdef",
       scale(200, 200) + Pieces{"abcde", "CR", "LF", "f"} + kScaleOff + Pieces{"CR"}},
      {"double size: a kanji takes four", "-C \\ -c 10", "\\b" KANJI KANJI KANJI,
       scale(200, 200) + Pieces{"LS2", "0!0!0!", "SI"} + kScaleOff + Pieces{"CR"}},
      {"wide in horizontal writing", "-C \\ -c 10", "\\wabcdef",
       scale(100, 200) + Pieces{"abcde", "CR", "LF", "f"} + kScaleOff + Pieces{"CR"}},
      {"tall in horizontal writing: one column", "-C \\ -c 10", "\\labcdefghijk",
       scale(200, 100) + Pieces{"abcdefghij", "CR", "LF", "k"} + kScaleOff + Pieces{"CR"}},
      {"wide in vertical writing: one column", "-C \\ -c 10 -v", "\\wabcdefghijk",
       scale(200, 100) + Pieces{"abcdefghij", "CR", "LF", "k"} + kScaleOff + Pieces{"CR"}},
      {"tall in vertical writing", "-C \\ -c 10 -v", "\\labcdef",
       scale(100, 200) + Pieces{"abcde", "CR", "LF", "f"} + kScaleOff + Pieces{"CR"}},
      {"never more than one column more", "-C \\ -c 10", "\\b\\wabcdef",
       scale(200, 200) + scale(100, 200) + Pieces{"abcde", "CR", "LF", "f"} + kScaleOff + Pieces{"CR"}},
      {"half size keeps one column", "-C \\ -c 10", "\\sabcdefghijk",
       scale(50, 100) + Pieces{"abcdefghij", "CR", "LF", "k"} + kScaleOff + Pieces{"CR"}},
  });
}

TEST(Decoration, LineMarks) {
  // Centring pads by half the free columns: (10 - 2) / 2 = 4 blanks before ab, while
  // right-aligning pads all 8. Under \b the two bytes take four columns, giving (10 - 4) / 2 = 3
  // blanks, sent before the scale command. A half line feed puts ESC K after CR in place of LF,
  // also at a wrap, and \z leaves only CR.
  expectPrinted({
      {"centred", "-C \\ -c 10", "\\cab\ncd", {"    ab", "CR", "LF", "cd", "CR"}},
      {"right-aligned", "-C \\ -c 10", "ab\\r\ncd", {"        ab", "CR", "LF", "cd", "CR"}},
      {"a centred line of double size", "-C \\ -c 10", "\\c\\bab",
       Pieces{"   "} + scale(200, 200) + Pieces{"ab"} + kScaleOff + Pieces{"CR"}},
      {"half line feeds", "-C \\", "a\\h\nb\\h\nc", {"a", "CR", "ESC K", "b", "CR", "ESC K", "c", "CR"}},
      {"no line feed", "-C \\", "a\\z\nb", {"a", "CR", "b", "CR"}},
      {"a half line feed at a wrap", "-C \\ -c 2", "\\habc", {"ab", "CR", "ESC K", "c", "CR"}},
  });
}

// Reads engine.pass.page.lineCount after each text, so the feed kinds set by \h and \z are checked
// in the page count and not only in the output.
TEST(Decoration, LineFeedsCountOnThePage) {
  struct Case {
    const char* text;
    int16_t lineCount;
  };
  const Case cases[] = {
      {"a\nb\nc\n", 3},
      {"a\\h\nb\\h\nc\n", 2},  // two half line feeds make one line
      {"a\\h\nb\nc\n", 3},
      {"a\\z\nb\nc\n", 2},  // the next line overprints this one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    printText(c.text, "-C \\");
    EXPECT_EQ(c.lineCount, engine.pass.page.lineCount);
  }
}

TEST(Decoration, HorizontalPairs) {
  // The first byte after \k is held, and a second single byte completes a two-character cell. A
  // double-byte character sets the held one alone in its own cell before the LS2; with nothing
  // held it cancels the pair. A cell takes two columns: with -c 4, the pair 12 plus ab fills the
  // line and c wraps.
  expectPrinted({
      {"two characters in one cell", "-C \\ -v", "\\k12ab", kPairOfTwo + Pieces{"12"} + kPairEnd + Pieces{"ab", "CR"}},
      {"one character before a kanji", "-C \\ -v", "\\k1" KANJI "a",
       kPairOfOne + Pieces{"1"} + kPairEnd + Pieces{"LS2", "0!", "SI", "a", "CR"}},
      {"a kanji cancels the pair", "-C \\ -v", "\\k" KANJI "12", {"LS2", "0!", "SI", "12", "CR"}},
      {"one character before a line end", "-C \\ -v", "a\\k1\nb",
       Pieces{"a"} + kPairOfOne + Pieces{"1"} + kPairEnd + Pieces{"CR", "LF", "b", "CR"}},
      {"one character at the end of the text", "-C \\ -v", "\\k1", kPairOfOne + Pieces{"1"} + kPairEnd + Pieces{"CR"}},
      {"nothing in horizontal writing", "-C \\", "\\k12", {"12", "CR"}},
      {"a pair takes two columns", "-C \\ -v -c 4", "\\k12abc",
       kPairOfTwo + Pieces{"12"} + kPairEnd + Pieces{"ab", "CR", "LF", "c", "CR"}},
      {"one character alone takes two columns", "-C \\ -v -c 4", "\\k1" KANJI KANJI,
       kPairOfOne + Pieces{"1"} + kPairEnd + Pieces{"LS2", "0!", "SI", "CR", "LF", "LS2", "0!", "SI", "CR"}},
      // The cell is tested as a whole before its commands: a wrap neither
      // parts the pair nor leaves the printer in double-byte mode.
      {"a pair that does not fit goes to the next line", "-C \\ -v -c 3", "ab\\k12",
       Pieces{"ab", "CR", "LF"} + kPairOfTwo + Pieces{"12"} + kPairEnd + Pieces{"CR"}},
      {"a pair is never parted by kinsoku", "-C \\ -v -c 4", "\\{o1}ab\\k1(",
       Pieces{"ab"} + kPairOfTwo + Pieces{"1("} + kPairEnd + Pieces{"CR"}},
      {"one character that does not fit", "-C \\ -v -c 3", "ab\\k1\n",
       Pieces{"ab", "CR", "LF"} + kPairOfOne + Pieces{"1"} + kPairEnd + Pieces{"CR", "LF"}},
      // Markup between the two characters sets the first one alone.
      {"a decoration after the first character", "-C \\ -v", "\\k1\\u2",
       kPairOfOne + Pieces{"1"} + kPairEnd + Pieces{"ESC[4m", "2", "ESC[24m", "CR"}},
      {"a half-width katakana of EUC after the first character", "-C \\ -v -J e", "\\k1\x8e\xb1",
       kPairOfOne + Pieces{"1"} + kPairEnd + Pieces{"\xb1", "CR"}},
      {"a kanji cut off by the end of the text after the first character", "-C \\ -v", "\\k1\x88",
       kPairOfOne + Pieces{"1"} + kPairEnd + Pieces{"LS2", "SI", "CR"}},
      {"a JIS kanji after the first character", "-J s -C \\ -v", "\\k1\x1b$B0!\x1b(B",
       kPairOfOne + Pieces{"1"} + kPairEnd + Pieces{"LS2", "0!", "SI", "CR"}},
  });
}

TEST(Decoration, CommandsDisabled) {
  // \{-} turns commands off: the prefix and each following letter print as text, but \{ is still
  // read, so \{+} can turn them on again. Without -C there is no prefix at all.
  expectPrinted({
      {"the prefix and the letter print", "-C \\", "\\{-}\\ua\\b", {"\\ua\\b", "CR"}},
      {"enabled again", "-C \\", "\\{-}\\u\\{+}\\ua", {"\\u", "ESC[4m", "a", "ESC[24m", "CR"}},
      {"no prefix, no decorations", "", "\\ua", {"\\ua", "CR"}},
  });
}

TEST(Decoration, Colour) {
  // Colour commands depend on the printer level: nothing at the default level or with -2, a
  // command only with -4. Unlike the decorations, the colour is not switched off at the line end.
  expectPrinted({
      {"nothing at LIPS III", "-C \\", "\\{C%50}ab", {"ab", "CR"}},
      {"nothing at LIPS II+", "-2 -C \\", "\\{C1}ab", {"ab", "CR"}},
      {"grey at LIPS IV", "-4 -C \\", "\\{C%50}ab", {"ESC[?0;2;500%p", "ab", "CR"}},
      {"a colour number at LIPS IV, without colour printing", "-4 -C \\", "\\{C4}ab", {"ESC[0;4%p", "ab", "CR"}},
      {"not switched off at the line end", "-4 -C \\", "\\{C1}a\nb", {"ESC[0;1%p", "a", "CR", "LF", "b", "CR"}},
  });
}

class DecorationToggles : public FreshState {};

// Each letter is toggled on, off and on again before endDecorationsAtLineEnd, so the line end has
// a state to clear; the commands go to out and are not checked here.
TEST_F(DecorationToggles, EachLetterItsState) {
  struct Case {
    char letter;
    bool DecorationState::*state;
  };
  const Case cases[] = {
      {'u', &DecorationState::underline}, {'d', &DecorationState::doubleUnderline}, {'f', &DecorationState::bold},
      {'a', &DecorationState::blink},     {'x', &DecorationState::reverse},        {'i', &DecorationState::attributeI},
      {'o', &DecorationState::attributeO}, {'p', &DecorationState::attributeP},    {'q', &DecorationState::attributeQ},
      {'w', &DecorationState::wide},      {'l', &DecorationState::tall},           {'b', &DecorationState::doubleSize},
      {'s', &DecorationState::halfSize},  {'t', &DecorationState::raised},
  };
  std::string out;
  const PrinterHandle h = memoryHandle(out);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    ASSERT_TRUE(runDecoration(c.letter, h));
    EXPECT_TRUE(engine.pass.decoration.*c.state);
    ASSERT_TRUE(runDecoration(c.letter, h));
    EXPECT_FALSE(engine.pass.decoration.*c.state) << "the second one switches it off";
    ASSERT_TRUE(runDecoration(c.letter, h));
    endDecorationsAtLineEnd(h);
    EXPECT_FALSE(engine.pass.decoration.*c.state) << "the line end switches it off";
  }
}

TEST_F(DecorationToggles, MarksAndOtherLetters) {
  std::string out;
  const PrinterHandle h = memoryHandle(out);
  for (const char letter : {'c', 'r', 'z', 'k'}) EXPECT_TRUE(runDecoration(letter, h)) << letter;
  const DecorationState& d = engine.pass.decoration;
  EXPECT_TRUE(d.centerLine);
  EXPECT_TRUE(d.rightAlignLine);
  EXPECT_EQ(LineFeed::none, d.nextLineFeed);
  EXPECT_FALSE(d.horizontalPairPending) << "no pairs in horizontal writing";
  settings.vertical = true;
  runDecoration('k', h);
  EXPECT_TRUE(d.horizontalPairPending);
  endDecorationsAtLineEnd(h);
  EXPECT_FALSE(d.horizontalPairPending);
  EXPECT_TRUE(d.centerLine) << "consumed by the flush of the line, not here";
  EXPECT_EQ("", out) << "marks send nothing";
  for (const char other : {'e', 'g', 'U', '1', ' '}) EXPECT_FALSE(runDecoration(other, h)) << other;
}

}  // namespace
