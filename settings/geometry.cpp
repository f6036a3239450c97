#include "settings/geometry.h"

#include <algorithm>

PageGeometry geometry;

namespace {

struct PaperSize {
  int16_t code;
  int16_t widthMm;
  int16_t lengthMm;
};

constexpr PaperSize kPaperSizes[] = {
    {kPaperA3, 297, 420},     {kPaperA4, 210, 297}, {kPaperA5, 148, 210},
    {kPaperHagaki, 100, 148}, {kPaperB4, 257, 364}, {kPaperB5, 182, 257},
};

// The paper edge across the writing and down it, after the orientation.
void paperAcrossDown(const PrintSettings& s, int32_t* across, int32_t* down) {
  *across = s.landscape ? s.paperLengthMm : s.paperWidthMm;
  *down = s.landscape ? s.paperWidthMm : s.paperLengthMm;
}

// What fits, capped by the user's limit: -1 when nothing fits, the fitting
// count when the limit is AUTO, else the smaller of the two.
int16_t capByLimit(int16_t fit, int16_t limit) {
  if (fit < 0) return -1;
  return limit == AUTO ? fit : std::min(fit, limit);
}

// n cells of a half-width pitch less the trailing gap, in dots.
int32_t cellsWidth(int32_t n, const PageGeometry& g) {
  return n * (g.letterDots / 2 + g.columnGapDots) - g.columnGapDots;
}

}  // namespace

int16_t dpiOf(int16_t lipsLevel, int16_t superFine) {
  switch (lipsLevel) {
    case 2: return 240;
    case 3: return 300;
    default: return lipsLevel >= 4 ? (superFine ? 1200 : 600) : -1;
  }
}

void setPaperDimensions(PrintSettings& s) {
  for (const PaperSize& p : kPaperSizes) {
    if (p.code == s.paperCode) {
      s.paperWidthMm = p.widthMm;
      s.paperLengthMm = p.lengthMm;
      return;
    }
  }
}

void setPaperDimensions() { setPaperDimensions(settings); }

PageGeometry derivePageGeometry(const PrintSettings& s, const PageGeometry& previous) {
  PageGeometry g = previous;
  const int32_t dpi = dpiOf(s.lipsLevel, s.superFine);
  g.dpi = static_cast<int16_t>(dpi);
  const int32_t right = s.rightMarginMm == AUTO ? 6 : s.rightMarginMm;
  const int32_t bottom = s.bottomMarginMm == AUTO ? 6 : s.bottomMarginMm;

  g.letterDots = static_cast<int16_t>(s.letterSize == AUTO ? 40 * dpi / 300 : s.letterSize);
  g.lineGapDots = static_cast<int16_t>(s.lineGap == AUTO ? 8 * dpi / 300 : s.lineGap);
  g.columnGapDots = static_cast<int16_t>(s.columnGap == AUTO ? 2 * dpi / 300 : s.columnGap);

  int32_t across, down;
  paperAcrossDown(s, &across, &down);

  // The text area is four dots narrower than the space between the margins.
  const int32_t width = (across - s.leftMarginMm - right) * 100 * dpi / 2540 - 4;
  g.printWidthDots = static_cast<int16_t>(width);

  // n cells and n - 1 gaps fit in the width.
  const int32_t cell = g.letterDots / 2 + g.columnGapDots;
  g.fitColumns = static_cast<int16_t>(cell <= 0 ? -1 : (width + g.columnGapDots) / cell);

  g.lineColumns = capByLimit(g.fitColumns, s.columnsPerLine);

  if (g.fitColumns < 0) {
    g.fitStepColumns = g.stepColumns = -1;
  } else if (s.steps <= 1) {
    g.stepColumns = g.lineColumns;
  } else {
    const int16_t share = static_cast<int16_t>(g.fitColumns / s.steps);
    g.fitStepColumns = s.columnsPerLine == AUTO ? share : static_cast<int16_t>(s.columnsPerLine / s.steps);
    // An explicit width per step is compared with the share of the fitting
    // columns, not with the share of columnsPerLine.
    g.stepColumns = s.columnsPerStep == AUTO ? g.fitStepColumns : std::min(share, s.columnsPerStep);
  }

  const int32_t length = down - s.topMarginMm - bottom;
  g.printLengthDots = static_cast<int16_t>(length * 100 * dpi / 2540);

  const int32_t pitch = g.lineGapDots + g.letterDots;
  if (pitch <= 0) {
    g.fitLines = -1;
  } else {
    int32_t body = length;
    if (s.headerFormat) body -= s.headerMarginMm;
    if (s.footerFormat) body -= s.footerMarginMm;
    int32_t height = body * 100 * dpi / 2540;
    if (s.headerFormat) height -= g.letterDots;
    if (s.footerFormat) height -= g.letterDots;
    height += g.lineGapDots;
    g.fitLines = static_cast<int16_t>(height / pitch);
  }

  g.pageLines = capByLimit(g.fitLines, s.linesPerPage);
  return g;
}

void computePageGeometry() {
  geometry = derivePageGeometry(settings, geometry);
}

int16_t dotsToMm(int32_t dots) {
  int32_t n = dots * 2540;
  const int32_t m = static_cast<int32_t>(geometry.dpi) * 100;
  if (n > 0) n += m / 2;
  if (n < 0) n -= m / 2;
  return static_cast<int16_t>(n / m);
}

void computeDisplayGeometry() {
  setPaperDimensions();
  computePageGeometry();
  PageGeometry& g = geometry;
  const PrintSettings& s = settings;
  const int32_t dpi = g.dpi;
  g.autoLetterDots = static_cast<int16_t>(40 * dpi / 300);
  g.autoLineGapDots = static_cast<int16_t>(8 * dpi / 300);
  g.autoColumnGapDots = static_cast<int16_t>(2 * dpi / 300);

  if (s.steps > 1) {
    const int32_t n = s.columnsPerStep == AUTO ? g.fitStepColumns : s.columnsPerStep;
    if (n <= 0) {
      g.stepGapMm = 0;
    } else {
      const int32_t stepWidth = cellsWidth(n, g);
      g.stepGapMm = dotsToMm((g.printWidthDots - stepWidth * s.steps) / (s.steps - 1));
    }
    g.printWidthMm = dotsToMm(g.printWidthDots);
  } else {
    g.stepGapMm = 32767;
    const int32_t n = s.columnsPerLine == AUTO ? g.fitColumns : s.columnsPerLine;
    g.printWidthMm = dotsToMm(n < 0 ? g.printWidthDots : cellsWidth(n, g));
  }

  const int32_t lines = s.linesPerPage == AUTO ? g.fitLines : s.linesPerPage;
  const int32_t lengthDots =
      lines < 0 ? g.printLengthDots : lines * (g.lineGapDots + g.letterDots) - g.lineGapDots;
  g.printLengthMm = dotsToMm(lengthDots);

  g.fullWidthGapMm = dotsToMm(2 * g.columnGapDots);
  g.lineGapMm = dotsToMm(g.lineGapDots);

  int32_t across, down;
  paperAcrossDown(s, &across, &down);
  g.rightMarginShownMm = static_cast<int16_t>(across - (g.printWidthMm + s.leftMarginMm));
  g.bottomMarginShownMm = static_cast<int16_t>(down - (g.printLengthMm + s.topMarginMm));
}
