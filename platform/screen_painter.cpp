#include "platform/screen_painter.h"

#include <algorithm>
#include <cstdio>

#include "platform/sjis_text.h"
#include "platform/utf8.h"

namespace {

// Shown where Shift JIS has no character for a double-byte code: the geta
// mark, the customary stand-in in Japanese printing.
constexpr char32_t kUndefinedCharacter = 0x3013;
constexpr char32_t kUnshowableByte = '?';

// Code points every terminal draws two columns wide. Others that Shift JIS
// holds as double-byte (Greek, Cyrillic, box drawing, arrows) are "ambiguous"
// and drawn one column wide by most terminals; they get both cells blanked
// and an explicit cursor move after them.
constexpr bool isSurelyWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// An attribute's colour bits are blue, green, red; ANSI's are red, green, blue.
constexpr int ansiColour(int colour) { return ((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2); }

struct Painter {
  std::string& out;
  int termColumns;
  int x = -1;  // terminal cursor, -1 when unknown
  int y = -1;
  int attribute = -1;  // attribute set on the terminal, -1 when unknown

  void moveTo(int column, int row) {
    if (column == x && row == y) return;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "\x1b[%d;%dH", row + 1, column + 1);
    out += buffer;
    x = column;
    y = row;
  }
  void setAttribute(std::uint8_t a) {
    if (a == attribute) return;
    out += sgrForAttribute(a);
    attribute = a;
  }
  void advance(int width) {
    x += width;
    if (x >= termColumns) x = -1;  // the terminal's own wrap rules take over
  }
};

}  // namespace

std::string sgrForAttribute(std::uint8_t a) {
  const int foreground = a & 0x07;
  const int background = (a >> 4) & 0x07;
  std::string s = "\x1b[0";
  if (a & 0x08) s += ";1";
  if (a & 0x80) s += ";5";
  if (background == 0 && foreground == 7) {
    // the terminal's own colours
  } else if (background == 7 && foreground == 0) {
    s += ";7";
  } else if (background == 0 && foreground == 1) {
    s += ";4";
  } else {
    s += ";3" + std::to_string(ansiColour(foreground));
    s += ";4" + std::to_string(ansiColour(background));
  }
  return s + "m";
}

void paintScreen(const CellGrid& grid, int termColumns, int termLines, PaintedScreen& shown, std::string& out) {
  termColumns = std::max(termColumns, 1);
  termLines = std::max(termLines, 1);
  const std::size_t termCells = static_cast<std::size_t>(termColumns) * termLines;
  const std::size_t startLength = out.size();
  if (!shown.valid || shown.columns != termColumns || shown.lines != termLines) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    shown.valid = true;
    shown.columns = termColumns;
    shown.lines = termLines;
    shown.cells.assign(termCells, Cell{});
    shown.parts.assign(termCells, PaintedScreen::kSingle);
    shown.cursorX = -1;
    shown.cursorVisible = !grid.cursorVisible;  // send the state once
  }
  Painter painter{out, termColumns};
  const int width = std::min(grid.columns, termColumns);
  const int height = std::min(grid.lines, termLines);
  for (int row = 0; row < height; ++row) {
    Cell* shownCells = &shown.cells[static_cast<std::size_t>(row) * termColumns];
    std::uint8_t* shownParts = &shown.parts[static_cast<std::size_t>(row) * termColumns];
    int column = 0;
    while (column < width) {
      const Cell& cell = cellAt(grid, column, row);
      const bool doubleByte = isSjisLeadByte(cell.byte) && column + 1 < grid.columns &&
                              isSjisTrailByte(cellAt(grid, column + 1, row).byte);
      if (doubleByte && column + 1 < width) {
        const Cell& second = cellAt(grid, column + 1, row);
        if (shownCells[column] == cell && shownParts[column] == PaintedScreen::kLead &&
            shownCells[column + 1] == second && shownParts[column + 1] == PaintedScreen::kTrail) {
          column += 2;
          continue;
        }
        painter.moveTo(column, row);
        painter.setAttribute(cell.attribute);
        char32_t c = codePointFromSjis(cell.byte, second.byte);
        if (c == 0) c = kUndefinedCharacter;
        if (isSurelyWide(c)) {
          appendUtf8(out, c);
          painter.advance(2);
        } else {
          out += "  ";
          painter.x = -1;
          painter.moveTo(column, row);
          appendUtf8(out, c);
          painter.x = -1;
        }
        shownCells[column] = cell;
        shownParts[column] = PaintedScreen::kLead;
        shownCells[column + 1] = second;
        shownParts[column + 1] = PaintedScreen::kTrail;
        column += 2;
        continue;
      }
      // One cell: a single-byte character, or the first half of a
      // double-byte character that the terminal's edge cuts off.
      const std::uint8_t part = doubleByte ? PaintedScreen::kCut : PaintedScreen::kSingle;
      if (!(shownCells[column] == cell && shownParts[column] == part)) {
        painter.moveTo(column, row);
        painter.setAttribute(cell.attribute);
        char32_t c = codePointFromSjisByte(cell.byte);
        if (cell.byte == 0 || doubleByte) c = ' ';
        appendUtf8(out, c == 0 ? kUnshowableByte : c);
        painter.advance(1);
        shownCells[column] = cell;
        shownParts[column] = part;
      }
      ++column;
    }
  }
  const int cursorX = std::min(grid.cursorX, termColumns - 1);
  const int cursorY = std::min(grid.cursorY, termLines - 1);
  if (out.size() != startLength || cursorX != shown.cursorX || cursorY != shown.cursorY) {
    painter.moveTo(cursorX, cursorY);
    shown.cursorX = cursorX;
    shown.cursorY = cursorY;
  }
  if (grid.cursorVisible != shown.cursorVisible) {
    out += grid.cursorVisible ? "\x1b[?25h" : "\x1b[?25l";
    shown.cursorVisible = grid.cursorVisible;
  }
}
