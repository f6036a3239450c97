// The layout of real jobs: the built zeraf prints a generated text, the built
// zeraview reads the job back, and the glyph positions in its layout log are
// measured against the page geometry that the same options give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "preview/test_preview_run.h"
#include "settings/geometry.h"
#include "settings/settings.h"
#include "tests/options_helpers.h"
#include "tests/state.h"

namespace {

constexpr double kTolerance = 0.01;  // dots: the log's two decimals

// One line of one step: how many glyphs and where they start and end.
struct MeasuredLine {
  int glyphs = 0;
  double firstX = 1e9;
  double lastX = -1e9;
};

// The text a step's lines are made of: every body character is an 'x', so
// header and footer glyphs (no x in them) are told apart.
bool isBodyGlyph(const LogRow& row) { return row.kind == "glyph" && row.unicode == "U+0078"; }

struct Expected {
  const char* name;
  const char* options;
  int columns;    // of one step
  int lines;      // of a page
  int steps;
  double stepPitch;  // dots from one step's origin to the next; 0 for one step
};

const Expected kLayouts[] = {
    {"defaults: A4 portrait at 300 dpi", "", 104, 69, 1, 0},
    {"landscape", "-d l", 150, 47, 1, 0},
    {"Hagaki", "-p Hagaki", 45, 32, 1, 0},
    {"two steps", "-S 2", 52, 69, 2, 1145},
    {"A3 with four steps", "-p A3 -S 4", 37, 99, 4, 834},
    {"a header and a footer", "-H HEAD -F FOOT", 104, 62, 1, 0},
    {"LIPS IV at 1200 dpi", "-4 -X f", 104, 69, 1, 0},
};

class ZerafLayout : public ::testing::Test {
 protected:
  void SetUp() override { resetAllState(); }
};

TEST_F(ZerafLayout, PagesMatchTheGeometryOfTheSameOptions) {
  for (const Expected& c : kLayouts) {
    SCOPED_TRACE(c.name);
    resetAllState();
    ASSERT_GE(parseLine(c.options), 0);
    const PageGeometry g = geometry;
    EXPECT_EQ(c.columns, g.stepColumns);
    EXPECT_EQ(c.lines, g.pageLines);
    ASSERT_EQ(c.steps, settings.steps);

    // Two and a half pages of paragraphs that wrap into ten full lines each.
    std::string text;
    const int characters = g.stepColumns * g.pageLines * c.steps * 5 / 2;
    while (static_cast<int>(text.size()) < characters) text += std::string(g.stepColumns * 10, 'x') + "\n";
    const PreviewRun run = previewThroughZeraf(wordsOf(c.options), text);
    ASSERT_EQ(0, run.zerafStatus) << run.zerafErrors;
    ASSERT_EQ(0, run.viewStatus) << run.viewErrors;
    EXPECT_EQ("", run.viewErrors);
    EXPECT_EQ(0, run.skipped);
    EXPECT_EQ(infoPageIndex(wordsOf(c.options), text) + 1, run.pages);

    const TextFrame f = textFrame();
    const double linePitch = g.letterDots + g.lineGapDots;
    EXPECT_EQ(c.stepPitch, f.stepPitch);

    // The first line of the page, the header's when there is one, stands one
    // character size below the top margin; the body follows the header by its
    // margin and one character size more.
    const std::vector<LogRow> glyphs = rowsOf(run, "glyph", 1);
    ASSERT_FALSE(glyphs.empty());
    EXPECT_NEAR(f.top + g.letterDots, glyphs.front().y, kTolerance);
    EXPECT_NEAR(f.left, glyphs.front().x, kTolerance);
    double firstBaseline = f.top + g.letterDots;
    if (settings.headerFormat) firstBaseline += settings.headerMarginMm * f.dotsPerMm + g.letterDots;

    // Page 1 is full: every step has its lines, each of its columns.
    std::map<int, std::map<double, MeasuredLine>> steps;  // step, baseline
    for (const LogRow& row : glyphs) {
      if (!isBodyGlyph(row)) continue;
      MeasuredLine& line = steps[f.stepAt(row.x)][row.y];
      ++line.glyphs;
      line.firstX = std::min(line.firstX, row.x);
      line.lastX = std::max(line.lastX, row.x);
    }
    ASSERT_EQ(static_cast<size_t>(c.steps), steps.size());
    for (const auto& [step, lines] : steps) {
      SCOPED_TRACE("step " + std::to_string(step + 1));
      EXPECT_EQ(g.pageLines, static_cast<int>(lines.size()));
      double previous = -1;
      for (const auto& [baseline, line] : lines) {
        EXPECT_EQ(g.stepColumns, line.glyphs) << "line at " << baseline;
        EXPECT_NEAR(f.left + step * f.stepPitch, line.firstX, kTolerance);
        EXPECT_NEAR((line.glyphs - 1) * f.cell, line.lastX - line.firstX, kTolerance);
        EXPECT_LE(line.lastX + g.letterDots / 2, f.left + g.printWidthDots + kTolerance) << "inside the right margin";
        if (previous >= 0) {
          EXPECT_NEAR(linePitch, baseline - previous, kTolerance);
        }
        previous = baseline;
      }
      if (step == 0) {
        EXPECT_NEAR(firstBaseline, lines.begin()->first, kTolerance);
      }
    }
  }
}

}  // namespace
