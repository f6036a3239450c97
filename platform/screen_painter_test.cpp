#include "platform/screen_painter.h"

#include <gtest/gtest.h>

#include "platform/sjis_text.h"

namespace {

CellGrid gridOf(int columns, int lines) {
  CellGrid grid;
  resizeGrid(grid, columns, lines);
  grid.cells.assign(static_cast<std::size_t>(columns) * lines, Cell{});
  return grid;
}

void write(CellGrid& grid, int x, int y, const std::string& bytes, std::uint8_t attribute = kNormalAttribute) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    writeGridCell(grid, x + static_cast<int>(i), y, static_cast<std::uint8_t>(bytes[i]), attribute);
  }
}

// Terminal output with ESC shown as "^[".
std::string readable(const std::string& out) {
  std::string s;
  for (char c : out) s += c == 0x1B ? std::string("^[") : std::string(1, c);
  return s;
}

std::string paint(const CellGrid& grid, PaintedScreen& shown, int columns, int lines) {
  std::string out;
  paintScreen(grid, columns, lines, shown, out);
  return readable(out);
}

TEST(ScreenPainter, FirstPaintClearsAndDrawsWhatIsNotBlank) {
  CellGrid grid = gridOf(10, 3);
  write(grid, 2, 1, "ab");
  grid.cursorX = 4;
  grid.cursorY = 1;
  PaintedScreen shown;
  EXPECT_EQ("^[[0m^[[H^[[2J^[[2;3H^[[0mab^[[?25h", paint(grid, shown, 10, 3));
}

TEST(ScreenPainter, OnlyChangedCellsAreSent) {
  CellGrid grid = gridOf(10, 3);
  write(grid, 0, 0, "abcdef");
  PaintedScreen shown;
  paint(grid, shown, 10, 3);
  EXPECT_EQ("", paint(grid, shown, 10, 3));
  write(grid, 3, 0, "X");
  grid.cursorX = 4;
  EXPECT_EQ("^[[1;4H^[[0mX", paint(grid, shown, 10, 3));
  grid.cursorX = 0;
  EXPECT_EQ("^[[1;1H", paint(grid, shown, 10, 3));
}

TEST(ScreenPainter, DoubleByteCharactersInUtf8) {
  CellGrid grid = gridOf(10, 2);
  write(grid, 0, 0, sjisFromUtf8("漢ｱ字"));
  PaintedScreen shown;
  EXPECT_EQ("^[[0m^[[H^[[2J^[[1;1H^[[0m漢ｱ字^[[1;1H^[[?25h", paint(grid, shown, 10, 2));
}

TEST(ScreenPainter, AmbiguousWidthCharactersGetBothCells) {
  CellGrid grid = gridOf(10, 1);
  write(grid, 0, 0, sjisFromUtf8("─a"));  // a keisen (box-drawing) character, two cells in Shift JIS
  PaintedScreen shown;
  EXPECT_EQ("^[[0m^[[H^[[2J^[[1;1H^[[0m  ^[[1;1H─^[[1;3Ha^[[1;1H^[[?25h", paint(grid, shown, 10, 1));
}

TEST(ScreenPainter, OverwritingHalfACharacterRedrawsTheOtherHalf) {
  CellGrid grid = gridOf(6, 1);
  write(grid, 0, 0, sjisFromUtf8("漢A"));
  PaintedScreen shown;
  paint(grid, shown, 6, 1);
  // "x", then the trail byte alone (0xBF, a half-width katakana); "A" stays.
  write(grid, 0, 0, "x");
  EXPECT_EQ("^[[1;1H^[[0mxｿ^[[1;1H", paint(grid, shown, 6, 1));
}

TEST(ScreenPainter, ControlBytesAndLoneLeadBytesShowAsQuestionMarks) {
  CellGrid grid = gridOf(5, 1);
  write(grid, 0, 0, std::string("\x01\x81 \xff", 4));
  PaintedScreen shown;
  EXPECT_EQ("^[[0m^[[H^[[2J^[[1;1H^[[0m??^[[1;4H?^[[1;1H^[[?25h", paint(grid, shown, 5, 1));
}

TEST(ScreenPainter, AttributesAsTerminalRenditions) {
  struct Case {
    std::uint8_t attribute;
    const char* expect;
  };
  const Case kCases[] = {
      {0x07, "^[[0m"},       {0x70, "^[[0;7m"},       {0x01, "^[[0;4m"},     {0x0F, "^[[0;1m"},
      {0x78, "^[[0;1;7m"},   {0x87, "^[[0;5m"},       {0x14, "^[[0;31;44m"}, {0x62, "^[[0;32;43m"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.attribute);
    EXPECT_EQ(c.expect, readable(sgrForAttribute(c.attribute)));
  }
}

TEST(ScreenPainter, SmallerTerminalShowsTheTopLeftAndCutsACharacterAtItsEdge) {
  CellGrid grid = gridOf(8, 3);
  write(grid, 0, 0, "ab" + sjisFromUtf8("漢"));
  write(grid, 0, 2, "hidden");
  grid.cursorX = 7;
  grid.cursorY = 2;
  PaintedScreen shown;
  EXPECT_EQ("^[[0m^[[H^[[2J^[[1;1H^[[0mab ^[[2;3H^[[?25h", paint(grid, shown, 3, 2));
  // Back to the full size: everything is painted anew.
  EXPECT_EQ("^[[0m^[[H^[[2J^[[1;1H^[[0mab漢^[[3;1Hhidden^[[3;8H^[[?25h", paint(grid, shown, 8, 3));
}

TEST(ScreenPainter, CursorVisibility) {
  CellGrid grid = gridOf(4, 1);
  PaintedScreen shown;
  paint(grid, shown, 4, 1);
  grid.cursorVisible = false;
  EXPECT_EQ("^[[?25l", paint(grid, shown, 4, 1));
}

}  // namespace
