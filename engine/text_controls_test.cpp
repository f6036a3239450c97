/*
 * Checks three things: that leaving out a text's controls prints exactly what the text without
 * them prints, that by default the controls are sent on, and that the count of controls left out
 * belongs to one pass. Each case prints twice through printText and compares the readable notation
 * of both outputs. The count is read from the engine after the second print.
 */
#include "engine/text_controls.h"

#include <gtest/gtest.h>

#include "tests/compose.h"
#include "tests/notation.h"

namespace {

// A text with its controls left out prints as the text without them
// prints: plain, printed as zeraf prints it.
TEST(TextControls, LeftOutAsIfTheyWereNotInTheText) {
  // One case is a text to print with its controls left out and the same text without them. It also
  // holds the options used for both prints and leftOut, the value engine.pass.controlsLeftOut must
  // hold after the print.
  struct Case {
    const char* name;
    const char* options;
    std::string text;
    std::string plain;
    long leftOut;
  };
  // Counts go by whole sequences and single bytes. The C0 case is built with an explicit length of
  // 9 because it holds NUL; there NUL, BEL, BS and DEL give 4 while LF stays. In the ESC ESC case
  // the first ESC ends at the second, which no row lets continue it, so two sequences count.
  const Case cases[] = {
      {"colour sequences", "", "\x1b[31mred\x1b[0m text\n", "red text\n", 2},
      {"reset and job end", "", "a\x1b" "cb\x1bP0J\x1b\\c\n", "abc\n", 2},
      {"a job start", "", "\x1b%@\x1bP31;300;1J\x1b\\x", "x", 2},
      {"C0 bytes and DEL", "", std::string("a\0b\x07" "c\x08" "d\x7f\n", 9), "abcd\n", 4},
      {"tab, form feed and line feed stay", "", "a\tb\fc\nd\n", "a\tb\fc\nd\n", 0},
      {"a hyperlink ended by BEL, then by ST", "", "\x1b]8;;http://x/\x07link\x1b]8;;\x1b\\\n", "link\n", 2},
      {"a string cancelled by CAN", "", "\x1bPq#0\x18x", "x", 1},
      {"a string up to the end of the text", "", "x\x1bPgone\nfor good", "x", 1},
      {"a string ended by the next sequence", "", "\x1b]0;title\x1b[1mx", "x", 2},
      {"a control sequence cut by a kanji", "-J sjis", "\x1b[3\x88\x9f\n", "\x88\x9f\n", 1},
      {"a control sequence cut by a line end", "", "\x1b[31\nab", "\nab", 1},
      {"ESC ESC", "", "\x1b\x1b[1mx", "x", 2},
      {"ESC at the end of the text", "", "x\x1b", "x", 1},
      {"ESC before a control byte", "", "x\x1b\x07y", "xy", 2},
      {"a sequence inside a Shift JIS character", "-J sjis", "\x88\x1b[0m\x9f", "\x88\x9f", 1},
      {"JIS designations in a JIS text stay", "-J jis", "\x1b$B0!\x1b(B \x1b[1mx\n", "\x1b$B0!\x1b(B x\n", 1},
      {"colour inside a JIS kanji run", "-J jis", "\x1b$B0!\x1b[31m0\"\x1b(B\n", "\x1b$B0!0\"\x1b(B\n", 1},
      {"old JIS and katakana designations stay", "-J jis", "\x1b$@0!\x1b(I1\x1b(J\n", "\x1b$@0!\x1b(I1\x1b(J\n", 0},
      {"SO and SI decide a JIS text and stay", "", "\x0e" "1\x0f" "a", "\x0e" "1\x0f" "a", 0},
      {"designations, SO and SI in a Shift JIS text", "-J sjis", "\x88\x9f\x1b$B\x0e\x0fx\x1b(B",
       "\x88\x9fx", 4},
      {"8-bit controls alone in an EUC text", "-J euc", "\xb0\xa1\x9b" "2J\x90", "\xb0\xa1" "2J", 2},
      {"an 8-bit control after SS2", "-J euc", "a\x8e\x9b" "b", "ab", 1},
      // After a kanji that decides EUC (0x8D and 0x85 alone would decide
      // Shift JIS).
      {"an 8-bit control as a horizontal pair's character", "-J euc -v -C \\", "\xb0\xa1\\k\x8d" "s\n",
       "\xb0\xa1\\ks\n", 1},
      {"an 8-bit control as the prefix, printed as text", "-J euc -C \x85", "\xb0\xa1" "a\x85\n", "\xb0\xa1" "a\n",
       1},
      {"0x80 alone in a Shift JIS text", "-J sjis", "\x88\x9f\x80x", "\x88\x9fx", 1},
      {"DEL as a second byte stays the geta mark", "-J sjis", "\x88\x7fx", "\x88\x7fx", 0},
      {"a UTF-8 text", "-J utf8", "\x1b[1m\xe5\xa4\xaa\xe5\xad\x97\x1b[0m\n", "\xe5\xa4\xaa\xe5\xad\x97\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The plain text prints first, so the count checked below is the one left by the text with its
    // controls left out.
    const std::string expected = printText(c.plain, c.options);
    const std::string printed =
        printText(c.text, c.options, [] { engine.job.textControls = TextControls::text; });
    EXPECT_EQ(notationOf(expected), notationOf(printed));
    EXPECT_EQ(c.leftOut, engine.pass.controlsLeftOut);
  }
}

// zeraf's way stays: the same text reaches the printer with its commands.
TEST(TextControls, ObeyedByDefault) {
  const std::string printed = printText("a\x1b" "cb\n");
  EXPECT_NE(std::string::npos, printed.find("a\x1b" "cb")) << notationOf(printed);
  EXPECT_EQ(0, engine.pass.controlsLeftOut);
}

// Every pass over a text counts its controls afresh.
TEST(TextControls, TheCountIsOfOnePass) {
  printText("\x1b[1mx\x07", "", [] {
    engine.job.textControls = TextControls::text;
    // A leftover 5 must not add to the count: ESC [ 1 m counts one and BEL one, so the pass ends
    // at 2.
    engine.pass.controlsLeftOut = 5;  // as an earlier pass left it
  });
  EXPECT_EQ(2, engine.pass.controlsLeftOut);
}

}  // namespace
