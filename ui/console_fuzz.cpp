// Fuzz target: arbitrary bytes through the console layer's escape-sequence
// interpreter on a grid of any size, and the grid painted on a terminal of
// any size. The cursor stays on the grid, the grid keeps its cells, and
// painting a grid that did not change sends nothing.
//
// Input: grid columns - 1, grid lines - 1, terminal columns - 1, terminal
// lines - 1, then texts for putScreenString separated by NUL bytes.
#include <string>

#include "platform/cell_grid.h"
#include "platform/screen_painter.h"
#include "tests/fuzz_target.h"
#include "tests/state.h"
#include "ui/console.h"

namespace {

void fuzzConsole(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  resetAllState();
  resizeGrid(screen, 1 + in.byte(), 1 + in.byte());
  const int termColumns = 1 + in.byte();
  const int termLines = 1 + in.byte();
  PaintedScreen shown;
  std::string painted;
  while (!in.empty()) {
    const std::string text = in.until(0);
    putScreenString(text.c_str());
    if (!fuzzCheck(screen.cursorX >= 0 && screen.cursorX < screen.columns && screen.cursorY >= 0 &&
                       screen.cursorY < screen.lines,
                   "the cursor stays on the grid"))
      return;
    if (!fuzzCheck(screen.cells.size() == static_cast<size_t>(screen.columns) * screen.lines,
                   "the grid keeps a cell for every column and line"))
      return;
    painted.clear();
    paintScreen(screen, termColumns, termLines, shown, painted);
  }
  paintScreen(screen, termColumns, termLines, shown, painted);
  painted.clear();
  paintScreen(screen, termColumns, termLines, shown, painted);
  fuzzCheck(painted.empty(), "painting an unchanged grid sends nothing");
}

}  // namespace

ZERA_FUZZ_TARGET("console", fuzzConsole)
