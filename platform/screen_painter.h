// Painting the cell grid on a terminal (VT100 / ECMA-48 sequences, UTF-8
// text), cell by cell against what the terminal already shows.
//
// A row's bytes pair up from its first column: a Shift JIS lead byte followed
// by a trail byte in the next column is one double-byte character in two
// cells; any other byte is one cell. Attributes (bits as in cell_grid.h) map
// to SGR so that the screens' three looks read as such: 0x07 the terminal's
// normal colours, 0x70 reverse video, foreground 1 on black underline; bit 3
// bold, bit 7 blink; other colours as the eight ANSI colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cell_grid.h"

// What the terminal shows, as last painted.
struct PaintedScreen {
  enum Part : std::uint8_t { kSingle, kLead, kTrail, kCut };
  bool valid = false;  // false: clear the terminal and paint everything
  int columns = 0;     // terminal size painted for
  int lines = 0;
  std::vector<Cell> cells;  // per terminal cell, the grid cell painted there
  std::vector<std::uint8_t> parts;
  int cursorX = -1;
  int cursorY = -1;
  bool cursorVisible = true;
};

// Appends to out the bytes that bring a terminal of termColumns x termLines,
// now showing `shown`, to show `grid`: its top-left part when the terminal is
// smaller, blanks beyond it when larger. Updates `shown`.
void paintScreen(const CellGrid& grid, int termColumns, int termLines, PaintedScreen& shown, std::string& out);

// The SGR sequence that sets a text attribute on the terminal.
std::string sgrForAttribute(std::uint8_t attribute);
