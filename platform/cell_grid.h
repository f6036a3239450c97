// The program's text screen, kept apart from the terminal: a grid of
// character cells, the cursor, and the scroll that a write into the
// bottom-right cell leaves due. The console layer writes into it; the
// terminal backend paints it on the terminal; tests read it.
//
// Positions here are 0-based (column x, row y). A cell holds one byte and its
// text attribute; a double-byte Shift JIS character is two cells, one byte
// each, exactly as it was written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Text attribute bits: 0-2 foreground blue, green, red; 3 bright; 4-6
// background blue, green, red; 7 blink.
constexpr std::uint8_t kNormalAttribute = 0x07;

struct Cell {
  std::uint8_t byte = ' ';
  std::uint8_t attribute = kNormalAttribute;
  bool operator==(const Cell&) const = default;
};

// The largest screen, in columns and rows: a larger terminal gets a grid of
// this size and shows blanks beyond it.
constexpr int kMaxGridColumns = 255;
constexpr int kMaxGridLines = 256;

struct CellGrid {
  int columns = 80;
  int lines = 25;
  std::vector<Cell> cells = std::vector<Cell>(80 * 25);  // row-major, lines x columns
  int cursorX = 0;
  int cursorY = 0;
  bool cursorVisible = true;
  // 1 when a character was written in the bottom-right cell and the scroll
  // that the next printable byte will make is still due.
  bool pendingWrap = false;
};

// The one screen of the program.
extern CellGrid screen;

// Sets the size (clamped to 1 ... kMaxGridColumns and 1 ... kMaxGridLines),
// keeping the top-left part of the contents; new cells are blank, the cursor
// is clamped.
void resizeGrid(CellGrid& grid, int columns, int lines);

// Precondition: 0 <= x < columns, 0 <= y < lines.
inline Cell& cellAt(CellGrid& grid, int x, int y) { return grid.cells[y * grid.columns + x]; }
inline const Cell& cellAt(const CellGrid& grid, int x, int y) { return grid.cells[y * grid.columns + x]; }

// Moves the cursor, clamped to the grid.
void setGridCursor(CellGrid& grid, int x, int y);

// Writes one cell; a position outside the grid writes nothing.
void writeGridCell(CellGrid& grid, int x, int y, std::uint8_t byte, std::uint8_t attribute);

// Scrolls the window of rows top ... bottom and columns left ... right
// (inclusive, clamped to the grid) by count rows: up when count > 0, down when
// count < 0. A count of 0, or one at least the window's height, clears it. Rows
// that come in are blanks with the given attribute. A window with left > right
// or top > bottom is left alone.
void scrollGridWindow(CellGrid& grid, int top, int left, int bottom, int right, int count,
                      std::uint8_t attribute);

// The bytes of row y, for tests and diagnostics.
std::string gridRowText(const CellGrid& grid, int y);
