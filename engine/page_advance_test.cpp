#include "engine/page_advance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/geometry.h"
#include "tests/notation.h"
#include "tests/options_helpers.h"
#include "tests/state.h"

namespace {

using Pieces = std::vector<std::string>;

Pieces operator+(Pieces a, const Pieces& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class PageAdvanceTest : public FreshState {
 protected:
  std::string out;
  PrinterHandle h = memoryHandle(out);

  // Text as placement puts it on the line: one column per printable byte.
  void place(const std::string& text) {
    for (unsigned char c : text) {
      if (c >= 0x20) ++engine.pass.placement.lineWidth;
      putLineByte(c, h);
    }
  }
  // A line end as the reader makes it: CR, the line counted, LF.
  void endLine() {
    putLineByte('\r', h);
    engine.pass.placement.lineWidth = 0;
    ++engine.pass.page.lineCount;
    putLineByte('\n', h);
  }
  void textLine(const std::string& text) {
    place(text);
    endLine();
  }
  // A form feed as the reader passes it: counted, then put.
  void formFeed() {
    ++engine.pass.page.lineCount;
    putLineByte('\f', h);
  }
  std::string sent() { return notationOf(out); }
};

// The moves the page advance sends, at 300 dpi with 40-dot characters and
// 10 mm margins.
Pieces origin(int dxDots, int dyMm) {
  return {"ESC[?6 I", "ESC[11h", "ESC[" + std::to_string((5 + dyMm) * 100) + ";500f",
          "ESC[7 I",  "ESC[11h", "ESC[" + std::to_string(dxDots) + "a",
          "ESC[7 I",  "ESC[11h", "ESC[23k", "ESC[0;2t"};
}
Pieces downDots(int dots) { return {"ESC[7 I", "ESC[11h", "ESC[" + std::to_string(dots) + "e"}; }
// After the header line: the header margin of 10 mm, then one character.
Pieces belowHeader() { return Pieces{"ESC[?6 I", "ESC[11h", "CR", "ESC[1000e"} + downDots(40); }

TEST_F(PageAdvanceTest, IndentationCentringAndRightAlignment) {
  struct Case {
    const char* name;
    int16_t indentLeft, centerLine, rightAlignLine;
    const char* text;
    const char* expect;
  };
  const Case cases[] = {
      {"plain", 0, 0, 0, "abcd", "abcd"},
      {"left indent", 2, 0, 0, "abcd", "  abcd"},
      {"centred", 2, 1, 0, "abcd", "   abcd"},
      {"centred, odd space", 0, 1, 0, "abc", "   abc"},
      {"right-aligned", 2, 0, 1, "abcd", "      abcd"},
      {"centred, wider than the step", 0, 1, 0, "abcdefghijkl", "abcdefghijkl"},
      {"right-aligned, wider than the step", 0, 0, 1, "abcdefghijk", "abcdefghijk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetAllState();
    out.clear();
    parseLine("-c 10");
    engine.pass.indentLeft = c.indentLeft;
    engine.pass.decoration.centerLine = c.centerLine;
    engine.pass.decoration.rightAlignLine = c.rightAlignLine;
    textLine(c.text);
    textLine("x");
    EXPECT_EQ(notationOf(bytesOf({c.expect, "CR", "LF", std::string(c.indentLeft, ' ') + "x", "CR", "LF"})), sent())
        << "the marks last for one line";
    EXPECT_EQ(0, engine.pass.decoration.centerLine);
    EXPECT_EQ(0, engine.pass.decoration.rightAlignLine);
  }
}

TEST_F(PageAdvanceTest, TallCharactersMoveTheLineDown) {
  parseLine("");
  engine.pass.page.lineBaseSize = engine.pass.page.lineMaxSize = 40;
  place("a");
  engine.pass.page.lineMaxSize = 60;  // a size change to 60 dots inside the line
  place("b");
  endLine();
  textLine("c");
  EXPECT_EQ(notationOf(bytesOf(downDots(20) + Pieces{"ab", "CR", "LF", "c", "CR", "LF"})), sent());
}

TEST_F(PageAdvanceTest, LongLineIsSentInPiecesIndentedOnce) {
  parseLine("");
  engine.pass.indentLeft = 2;
  // A kanji run whose row and cell bytes fall on both sides of the cut.
  place(std::string(511, 'x') + "0!");
  EXPECT_EQ(2 + 512, static_cast<int>(out.size())) << "a full buffer is flushed";
  EXPECT_EQ(1, engine.pass.line.lineBufferCount);
  engine.pass.page.lineMaxSize = 60;  // a size change in the second piece
  place("yz");
  endLine();
  textLine("c");
  EXPECT_EQ(notationOf(bytesOf({"  " + std::string(511, 'x') + "0!yz", "CR", "LF", "  c", "CR", "LF"})), sent())
      << "the rest of the line follows without blanks or a move";
}

TEST_F(PageAdvanceTest, StepsPagesAndARangeThatSkipsTheFirstTwoPages) {
  // Two lines per step, two steps per page; pages 3 to 5 are printed.
  parseLine("-S 2 -l 2 -r 3-5 -H H -F F");
  ASSERT_EQ(2, geometry.pageLines);
  engine.pass.page.pageEnabled = 0;  // as the pass begins: page 1 is not printed
  engine.pass.page.lineBaseSize = engine.pass.page.lineMaxSize = geometry.letterDots;
  for (int line = 1; line <= 13; ++line) textLine("L" + std::to_string(line));

  // The step pitch spreads two steps of 52 columns over the text area.
  const Pieces footer = origin(0, 0) + downDots(geometry.printLengthDots - 40) + Pieces{"F"};
  const Pieces expect =
      Pieces{"H"} + belowHeader() +                           // page 3 starts on the sheet in the printer
      Pieces{"L9", "CR", "LF", "L10"} + footer +              // the last line of a step has no CR
      origin(1145, 10) +                                      // second step, below the header margin
      Pieces{"L11", "CR", "LF", "L12"} +
      origin(0, 0) + Pieces{"CR", "FF"} + origin(0, 0) +      // back to the first step, next page
      Pieces{"H"} + belowHeader() +
      Pieces{"L13", "CR", "LF"};
  EXPECT_EQ(notationOf(bytesOf(expect)), sent());
  EXPECT_EQ(3, engine.pass.page.pageIndex);
  EXPECT_EQ(0, engine.pass.page.stepIndex);
  EXPECT_EQ(1, engine.pass.page.lineCount);
}

TEST_F(PageAdvanceTest, FormFeeds) {
  struct Case {
    const char* name;
    int linesBefore;       // completed lines on the step before
    const char* pending;   // text in the line when the form feed comes
    Pieces expect;
  };
  const Case cases[] = {
      {"on an empty step: nothing", 0, "", {}},
      {"after a line", 1, "", Pieces{"a", "CR", "LF", "CR", "FF"} + origin(0, 0)},
      {"after text in the line", 0, "b", Pieces{"b", "CR", "FF"} + origin(0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetAllState();
    out.clear();
    parseLine("");
    for (int i = 0; i < c.linesBefore; ++i) textLine("a");
    place(c.pending);
    formFeed();
    EXPECT_EQ(notationOf(bytesOf(c.expect)), sent());
    EXPECT_EQ(0, engine.pass.page.lineCount);
    EXPECT_EQ(c.expect.empty() ? 0 : 1, engine.pass.page.pageIndex);
  }
}

TEST_F(PageAdvanceTest, FieldLinesSpreadOverTheFullLine) {
  struct Case {
    const char* options;
    const char* format;
    std::string expect;
  };
  const Case cases[] = {
      {"-c 80", "A|B|C", "A" + std::string(38, ' ') + "B" + std::string(39, ' ') + "C"},
      {"-c 80", "A|B", "A" + std::string(38, ' ') + "B"},
      {"-c 80", "ABC", "ABC"},
      {"-c 80", "A|B|C|D", "A" + std::string(38, ' ') + "B" + std::string(38, ' ') + "CD"},
      {"-c 80 -S 2", "A|B|C", "A" + std::string(38, ' ') + "B" + std::string(39, ' ') + "C"},
      // The right field would pass the end: the space left is shared, the
      // second gap getting the smaller half; with none left, no blanks.
      {"-c 20", "AB|CD|EEEEEEEEEEE", "AB   CD  EEEEEEEEEEE"},
      {"-c 20", "AB|CD|EEEEEEEEEEEEEEEE", "ABCDEEEEEEEEEEEEEEEE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    resetAllState();
    out.clear();
    parseLine(c.options);
    engine.pass.placement.lineWidth = 7;  // a body line in progress
    printFieldLine(h, c.format);
    EXPECT_EQ(notationOf(c.expect), sent());
    EXPECT_EQ(0, engine.pass.line.lineBufferCount);
    EXPECT_EQ(7, engine.pass.placement.lineWidth);
    EXPECT_EQ(0, engine.pass.page.fieldMode);
  }
}

TEST_F(PageAdvanceTest, FieldMarkerWidthsPastOneByte) {
  geometry.lineColumns = 1000;
  engine.pass.page.fieldMode = 1;
  const std::string left(300, 'a');
  place(left);
  putFieldMarker(engine.pass.placement.lineWidth, h);  // 300: the bytes 45 and 1
  ASSERT_EQ(45, engine.pass.line.lineBuffer[301]);
  ASSERT_EQ(1, engine.pass.line.lineBuffer[302]);
  place("B");
  putLineByte('\r', h);
  EXPECT_EQ(notationOf(left + std::string(199, ' ') + "B"), sent()) << "B centred in column 500";
}

TEST_F(PageAdvanceTest, FieldMarkerIsNeverSplitByAFullBuffer) {
  geometry.lineColumns = 1100;
  engine.pass.page.fieldMode = 1;
  place(std::string(511, 'a'));
  putFieldMarker(engine.pass.placement.lineWidth, h);
  EXPECT_EQ(0, engine.pass.line.lineBufferCount) << "514 bytes, flushed whole";
  EXPECT_EQ(std::string(511, 'a') + std::string(39, ' '), out) << "an empty field centred in column 550";
}

}  // namespace
