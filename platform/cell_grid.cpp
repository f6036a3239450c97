#include "platform/cell_grid.h"

#include <algorithm>

CellGrid screen;

void resizeGrid(CellGrid& grid, int columns, int lines) {
  columns = std::clamp(columns, 1, kMaxGridColumns);
  lines = std::clamp(lines, 1, kMaxGridLines);
  if (columns == grid.columns && lines == grid.lines) return;
  std::vector<Cell> cells(static_cast<std::size_t>(columns) * lines);
  for (int y = 0; y < std::min(lines, grid.lines); ++y) {
    for (int x = 0; x < std::min(columns, grid.columns); ++x) cells[y * columns + x] = cellAt(grid, x, y);
  }
  grid.cells = std::move(cells);
  grid.columns = columns;
  grid.lines = lines;
  setGridCursor(grid, grid.cursorX, grid.cursorY);
}

void setGridCursor(CellGrid& grid, int x, int y) {
  grid.cursorX = std::clamp(x, 0, grid.columns - 1);
  grid.cursorY = std::clamp(y, 0, grid.lines - 1);
}

void writeGridCell(CellGrid& grid, int x, int y, std::uint8_t byte, std::uint8_t attribute) {
  if (x < 0 || y < 0 || x >= grid.columns || y >= grid.lines) return;
  cellAt(grid, x, y) = {byte, attribute};
}

void scrollGridWindow(CellGrid& grid, int top, int left, int bottom, int right, int count,
                      std::uint8_t attribute) {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, grid.lines - 1);
  right = std::min(right, grid.columns - 1);
  if (left > right || top > bottom) return;
  const int height = bottom - top + 1;
  if (count == 0 || count >= height || -count >= height) count = height;  // clear
  const Cell blank{' ', attribute};
  auto copyRow = [&](int from, int to) {
    std::copy(&cellAt(grid, left, from), &cellAt(grid, left, from) + (right - left + 1), &cellAt(grid, left, to));
  };
  auto blankRow = [&](int y) { std::fill(&cellAt(grid, left, y), &cellAt(grid, left, y) + (right - left + 1), blank); };
  if (count > 0) {
    for (int y = top; y <= bottom; ++y) {
      if (y + count <= bottom) {
        copyRow(y + count, y);
      } else {
        blankRow(y);
      }
    }
  } else {
    const int down = -count;
    for (int y = bottom; y >= top; --y) {
      if (y - down >= top) {
        copyRow(y - down, y);
      } else {
        blankRow(y);
      }
    }
  }
}

std::string gridRowText(const CellGrid& grid, int y) {
  std::string row;
  if (y < 0 || y >= grid.lines) return row;
  for (int x = 0; x < grid.columns; ++x) row += static_cast<char>(cellAt(grid, x, y).byte);
  return row;
}
