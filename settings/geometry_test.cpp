#include "settings/geometry.h"

#include <gtest/gtest.h>

#include "tests/options_helpers.h"
#include "tests/state.h"

namespace {

class GeometryTest : public FreshState {};

struct Case {
  const char* options;
  int16_t letterDots, lineGapDots, columnGapDots, fitColumns, lineColumns, stepColumns, fitLines, pageLines;
};

TEST_F(GeometryTest, DerivedCounts) {
  const Case cases[] = {
      {"", 40, 8, 2, 104, 104, 104, 69, 69},
      {"-H x -F y", 40, 8, 2, 104, 104, 104, 62, 62},
      {"-d l", 40, 8, 2, 150, 150, 150, 47, 47},
      {"-S 2", 40, 8, 2, 104, 104, 52, 69, 69},
      {"-p a3 -S 4", 40, 8, 2, 150, 150, 37, 99, 99},
      {"-p hagaki", 40, 8, 2, 45, 45, 45, 32, 32},
      {"-2", 32, 6, 1, 107, 107, 107, 70, 70},
      {"-4", 80, 16, 4, 104, 104, 104, 69, 69},
      {"-4 -X f", 160, 32, 8, 104, 104, 104, 69, 69},
      {"-s 10 -w -5", 10, 8, -5, -1, -1, -1, 184, 184},
      {"-c 0", 40, 8, 2, 104, 0, 0, 69, 69},
      {"-c 80 -l 100", 40, 8, 2, 104, 80, 80, 69, 69},
      {"-l 30", 40, 8, 2, 104, 104, 104, 69, 30},
      // columnsPerStep is compared with the share of the fitting columns.
      {"-c 60 -S 2,45", 40, 8, 2, 104, 60, 45, 69, 69},
      {"-c 60 -S 2", 40, 8, 2, 104, 60, 30, 69, 69},
      {"-S 2,80", 40, 8, 2, 104, 104, 52, 69, 69},
      {"-s 10 -h -10", 10, -10, 2, 327, 327, 327, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    parseLine(c.options);
    EXPECT_EQ(c.letterDots, geometry.letterDots);
    EXPECT_EQ(c.lineGapDots, geometry.lineGapDots);
    EXPECT_EQ(c.columnGapDots, geometry.columnGapDots);
    EXPECT_EQ(c.fitColumns, geometry.fitColumns);
    EXPECT_EQ(c.lineColumns, geometry.lineColumns);
    EXPECT_EQ(c.stepColumns, geometry.stepColumns);
    EXPECT_EQ(c.fitLines, geometry.fitLines);
    EXPECT_EQ(c.pageLines, geometry.pageLines);
  }
}

TEST_F(GeometryTest, ResolutionFollowsTheLevel) {
  parseLine("-4 -X f");
  EXPECT_EQ(1200, geometry.dpi);
  parseLine("-4");
  EXPECT_EQ(600, geometry.dpi);
  EXPECT_EQ(300, dpiOf(3, 1));
}

TEST_F(GeometryTest, DisplayFiguresInMillimetres) {
  parseLine("");
  computeDisplayGeometry();
  EXPECT_EQ(2287, geometry.printWidthDots);
  EXPECT_EQ(194, geometry.printWidthMm);
  EXPECT_EQ(280, geometry.printLengthMm);
  EXPECT_EQ(6, geometry.rightMarginShownMm);
  EXPECT_EQ(7, geometry.bottomMarginShownMm);
  EXPECT_EQ(0, geometry.fullWidthGapMm);
  EXPECT_EQ(1, geometry.lineGapMm);
  EXPECT_EQ(32767, geometry.stepGapMm);
  EXPECT_EQ(40, geometry.autoLetterDots);

  parseLine("-S 2");
  computeDisplayGeometry();
  EXPECT_EQ(0, geometry.stepGapMm);  // 3 dots
  parseLine("-S 2,45");
  computeDisplayGeometry();
  EXPECT_EQ(26, geometry.stepGapMm);  // 311 dots
}

TEST_F(GeometryTest, FreeSizeKeepsItsDimensions) {
  parseLine("-p 200x300");
  setPaperDimensions();
  EXPECT_EQ(200, settings.paperWidthMm);
  EXPECT_EQ(300, settings.paperLengthMm);
}

TEST(DotsToMm, RoundsHalfAwayFromZero) {
  resetAllState();
  settings.lipsLevel = 3;
  // One millimetre is 11.81 dots at 300 dpi.
  EXPECT_EQ(0, dotsToMm(5));
  EXPECT_EQ(1, dotsToMm(6));
  EXPECT_EQ(-1, dotsToMm(-6));
  EXPECT_EQ(0, dotsToMm(0));
  EXPECT_EQ(26, dotsToMm(311));
}

}  // namespace
