#include "ui/console.h"

#include <gtest/gtest.h>

#include "platform/cell_grid.h"
#include "tests/screen_fixture.h"

namespace {

class ConsoleTest : public ScreenTest {};

TEST_F(ConsoleTest, ClearScreenHomesAndClears) {
  moveCursor(10, 5);
  putScreenString("abc");
  putScreenString(screenCaps.capClearScreen);
  EXPECT_EQ("", row(5));
  EXPECT_EQ(std::make_pair(0, 0), cursor());
}

TEST_F(ConsoleTest, CursorAddressIsOneBasedRowThenColumn) {
  moveCursor(3, 2);
  EXPECT_EQ(std::make_pair(3, 2), cursor());
  putScreenString("\x1b[0;0H");  // zero and missing parameters clamp to the first cell
  EXPECT_EQ(std::make_pair(0, 0), cursor());
  putScreenString("\x1b[99;200f");
  EXPECT_EQ(std::make_pair(79, 24), cursor());
}

TEST_F(ConsoleTest, RelativeMovesStopAtTheEdges) {
  struct Case {
    const char* sequence;
    std::pair<int, int> expect;
  };
  const Case kCases[] = {
      {"\x1b[A", {10, 4}},   {"\x1b[3A", {10, 2}}, {"\x1b[9A", {10, 0}}, {"\x1b[0B", {10, 6}},
      {"\x1b[40B", {10, 24}}, {"\x1b[C", {11, 5}},  {"\x1b[99C", {79, 5}}, {"\x1b[4D", {6, 5}},
      {"\x1b[99D", {0, 5}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sequence + 1);
    moveCursor(10, 5);
    putScreenString(c.sequence);
    EXPECT_EQ(c.expect, cursor());
  }
}

TEST_F(ConsoleTest, UnsupportedFinalByteShowsAsText) {
  putScreenString("a\x1b[6nb\x1b[1;2;3mc\x1b[>7hd\x1bQ");
  EXPECT_EQ("a[6nb[1;2;3mc[>7hd\x1bQ", gridRowText(screen, 0).substr(0, 20));
}

TEST_F(ConsoleTest, SequenceCutOffByTheEndShowsAsText) {
  putScreenString("x\x1b[12");
  EXPECT_EQ("x[12", row(0));
}

TEST_F(ConsoleTest, SelectGraphicRendition) {
  struct Case {
    const char* name;
    std::uint8_t before;
    const char* sequence;
    std::uint8_t expect;
  };
  const Case kCases[] = {
      {"no parameter resets", 0x70, "\x1b[m", 0x07},
      {"1 and 7: reverse replaces bright", 0x07, "\x1b[1;7m", 0x70},
      {"7 then 1: bright reverse", 0x07, "\x1b[7;1m", 0x78},
      {"bright", 0x07, "\x1b[1m", 0x0F},
      {"underline is blue on the background", 0x47, "\x1b[4m", 0x41},
      {"blink", 0x07, "\x1b[5m", 0x87},
      {"hidden", 0x70, "\x1b[8m", 0x08},
      {"red foreground", 0x17, "\x1b[31m", 0x14},
      {"cyan foreground", 0x07, "\x1b[36m", 0x03},
      {"blue background", 0x07, "\x1b[44m", 0x17},
      {"yellow background", 0x87, "\x1b[43m", 0x67},
      {"unknown leaves it", 0x1E, "\x1b[22m", 0x1E},
      {"missing first, second ignored", 0x07, "\x1b[;7m", 0x07},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    console.screenAttribute = c.before;
    putScreenString(c.sequence);
    EXPECT_EQ(c.expect, console.screenAttribute);
  }
}

TEST_F(ConsoleTest, WrittenCharactersTakeTheAttribute) {
  putScreenString("a\x1b[7mbc\x1b[md");
  EXPECT_EQ("abcd", row(0));
  EXPECT_EQ(".RR", attributes(0));
}

TEST_F(ConsoleTest, LastColumnWrapsAtOnce) {
  moveCursor(79, 3);
  putScreenChar('x');
  EXPECT_EQ(std::make_pair(0, 4), cursor());
  EXPECT_FALSE(screen.pendingWrap);
}

TEST_F(ConsoleTest, BottomRightCellScrollsOnlyWithTheNextCharacter) {
  moveCursor(0, 0);
  putScreenString("top");
  moveCursor(79, 24);
  putScreenChar('z');
  EXPECT_EQ("top", row(0));
  EXPECT_EQ(std::string(79, ' ') + "z", gridRowText(screen, 24));
  EXPECT_EQ(std::make_pair(79, 24), cursor());
  EXPECT_TRUE(screen.pendingWrap);
  putScreenChar('n');
  EXPECT_EQ("", row(0));  // "top" scrolled away
  EXPECT_EQ(std::string(79, ' ') + "z", gridRowText(screen, 23));
  EXPECT_EQ("n", row(24));
  EXPECT_EQ(std::make_pair(1, 24), cursor());
}

TEST_F(ConsoleTest, ControlBytesCancelThePendingScroll) {
  moveCursor(79, 24);
  putScreenChar('z');
  putScreenChar('\r');
  putScreenChar('a');
  EXPECT_EQ("a" + std::string(78, ' ') + "z", gridRowText(screen, 24));
}

TEST_F(ConsoleTest, LineFeedKeepsTheColumnAndScrollsAtTheBottom) {
  moveCursor(5, 24);
  putScreenString("x\n");
  EXPECT_EQ(std::make_pair(6, 24), cursor());
  EXPECT_EQ("     x", row(23));
}

TEST_F(ConsoleTest, BackspaceStopsAtTheFirstColumn) {
  putScreenString("ab\b\b\bc");
  EXPECT_EQ("cb", row(0));
}

TEST_F(ConsoleTest, TabStopsEveryEightColumns) {
  struct Case {
    int column;  // 1-based, as the tab stops are counted
    int blanks;
    std::pair<int, int> cursorAfter;
  };
  const Case kCases[] = {
      {1, 8, {8, 10}},
      {72, 1, {72, 10}},
      {75, 6, {0, 11}},  // to column 80, then the next row
      {80, 1, {0, 11}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.column);
    moveCursor(0, 10);
    putScreenString(std::string(80, 'x').c_str());
    moveCursor(c.column - 1, 10);
    putScreenChar('\t');
    EXPECT_EQ(std::string(c.column - 1, 'x') + std::string(c.blanks, ' ') + std::string(80 - c.column + 1 - c.blanks, 'x'),
              gridRowText(screen, 10));
    EXPECT_EQ(c.cursorAfter, cursor());
  }
}

TEST_F(ConsoleTest, TabAtTheEndOfTheLastRowWaitsToScroll) {
  moveCursor(74, 24);
  putScreenChar('\t');
  EXPECT_EQ(std::make_pair(79, 24), cursor());
  EXPECT_TRUE(screen.pendingWrap);
  putScreenChar('\t');  // the due scroll, then eight blanks
  EXPECT_EQ(std::make_pair(8, 24), cursor());
}

TEST_F(ConsoleTest, SaveAndRestoreCursor) {
  moveCursor(7, 8);
  putScreenString("\x1b[s");
  moveCursor(0, 0);
  putScreenString("\x1b[u");
  EXPECT_EQ(std::make_pair(7, 8), cursor());
}

TEST_F(ConsoleTest, ClearingRowsAndLines) {
  struct Case {
    const char* sequence;
    const char* row4;
    const char* row5;
    const char* row6;
  };
  const Case kCases[] = {
      {"\x1b[K", "abcdef", "ab", "abcdef"},     {"\x1b[0K", "abcdef", "ab", "abcdef"},
      {"\x1b[1K", "abcdef", "   def", "abcdef"}, {"\x1b[2K", "abcdef", "", "abcdef"},
      {"\x1b[5K", "abcdef", "abcdef", "abcdef"}, {"\x1b[J", "abcdef", "ab", ""},
      {"\x1b[1J", "", "   def", "abcdef"},      {"\x1b[2J", "", "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sequence + 1);
    for (int y = 0; y < 25; ++y) {
      moveCursor(0, y);
      putScreenString("abcdef");
    }
    moveCursor(2, 5);
    putScreenString(c.sequence);
    EXPECT_EQ(c.row4, row(4));
    EXPECT_EQ(c.row5, row(5));
    EXPECT_EQ(c.row6, row(6));
  }
  EXPECT_EQ(std::make_pair(0, 0), cursor());  // ESC [ 2 J homes
}

TEST_F(ConsoleTest, ClearingUsesTheCurrentAttribute) {
  putScreenString("\x1b[7m\x1b[2K\x1b[m");
  EXPECT_EQ(std::string(80, 'R'), attributes(0));
}

TEST_F(ConsoleTest, InsertAndDeleteLines) {
  for (int y = 0; y < 25; ++y) {
    moveCursor(0, y);
    screenPrintf("row %d", y);
  }
  moveCursor(4, 10);
  putScreenString("\x1b[2L");
  EXPECT_EQ("row 9", row(9));
  EXPECT_EQ("", row(10));
  EXPECT_EQ("", row(11));
  EXPECT_EQ("row 10", row(12));
  EXPECT_EQ("row 22", row(24));
  EXPECT_EQ(std::make_pair(0, 10), cursor());
  putScreenString("\x1b[3M");
  EXPECT_EQ("row 11", row(10));
  EXPECT_EQ("row 22", row(21));
  EXPECT_EQ("", row(24));
}

TEST_F(ConsoleTest, HideAndShowCursor) {
  putScreenString("\x1b[>5h");
  EXPECT_FALSE(screen.cursorVisible);
  putScreenString("\x1b[>5l");
  EXPECT_TRUE(screen.cursorVisible);
}

TEST_F(ConsoleTest, DoubleByteTextIsWrittenByteByByte) {
  putScreenString(sjis("漢字").c_str());
  EXPECT_EQ("漢字", row(0));
  EXPECT_EQ(std::make_pair(4, 0), cursor());
}

TEST_F(ConsoleTest, ScreenPrintfFormatsAtMost255Bytes) {
  screenPrintf("%s", std::string(300, 'x').c_str());
  EXPECT_EQ(std::make_pair(15, 3), cursor());  // 255 bytes: three rows of 80, then 15
}

TEST_F(ConsoleTest, BellRingsWithoutMovingTheCursor) {
  moveCursor(4, 4);
  putScreenString(screenCaps.capBell);
  EXPECT_EQ(1, console.bells);
  EXPECT_EQ(std::make_pair(4, 4), cursor());
}

TEST_F(ConsoleTest, ScreenSmallerThanRequiredEndsTheProgram) {
  screenCaps.screenColumns = 79;
  EXPECT_EXIT(checkScreenSize(80, 24), testing::ExitedWithCode(2), "^\nColumn size too small\n$");
  screenCaps.screenColumns = 80;
  screenCaps.screenLines = 23;
  EXPECT_EXIT(checkScreenSize(80, 24), testing::ExitedWithCode(2), "^\nLine size too small\n$");
}

TEST_F(ConsoleTest, FatalErrorWithoutMessageNamesTheConsole) {
  errno = ENXIO;
  EXPECT_EXIT(fatalScreenError(nullptr), testing::ExitedWithCode(2), "^\nCON: No such device or address\n$");
}

}  // namespace
