#include "preview/layout_log.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "preview/test_jobs.h"
#include "tests/notation.h"

namespace {

std::vector<std::vector<std::string>> rowsOfKind(const std::string& log, const std::string& kind) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, '\t')) fields.push_back(cell);
    if (fields.size() > 1 && fields[1] == kind) rows.push_back(fields);
  }
  return rows;
}

enum { kPage, kKind, kX, kY, kSize, kAdvance, kSet, kJis, kUnicode, kFont, kAttributes, kColumns };

// The job frame at its defaults: A4, 300 dpi, top and left margins 10 mm
// (118.11 dots), character size 40 dots. The first baseline lies one character
// size below the top margin; a line feed advances 48 dots, a half-width
// character 22, a full-width one 44.
TEST(LayoutLog, PositionsOfTheDefaultFrame) {
  const std::string log = layoutLog(interpretJob(framedJob({"A", "LS2", "0!", "SI", "B", "CR", "LF", "C"})));
  auto glyphs = rowsOfKind(log, "glyph");
  ASSERT_EQ(4u, glyphs.size()) << log;
  for (const auto& g : glyphs) ASSERT_EQ(static_cast<size_t>(kColumns), g.size());
  EXPECT_EQ("118.11", glyphs[0][kX]);
  EXPECT_EQ("158.11", glyphs[0][kY]);
  EXPECT_EQ("40", glyphs[0][kSize]);
  EXPECT_EQ("22", glyphs[0][kAdvance]);
  EXPECT_EQ("140.11", glyphs[1][kX]);
  EXPECT_EQ("44", glyphs[1][kAdvance]);
  EXPECT_EQ("kanji", glyphs[1][kSet]);
  EXPECT_EQ("3021", glyphs[1][kJis]);
  EXPECT_EQ("U+4E9C", glyphs[1][kUnicode]);
  EXPECT_EQ("80 Mincho", glyphs[1][kFont]);
  EXPECT_EQ("184.11", glyphs[2][kX]);
  EXPECT_EQ("118.11", glyphs[3][kX]);
  EXPECT_EQ("206.11", glyphs[3][kY]);

  auto pages = rowsOfKind(log, "page");
  ASSERT_EQ(1u, pages.size());
  EXPECT_EQ("A4 300 dpi", pages[0][kAttributes]);
  auto margins = rowsOfKind(log, "margin");
  ASSERT_EQ(1u, margins.size());
  EXPECT_EQ("118.11", margins[0][kX]);
  EXPECT_EQ("158.11", margins[0][kY]);
}

TEST(LayoutLog, ListsSkippedCommandsAndCountsThem) {
  const std::string log = layoutLog(interpretJob(bytesOf({"A", "ESC[5z", "\x07", "B", "FF"})));
  EXPECT_EQ(
      "# page\tkind\tx\ty\tsize\tadvance\tset\tjis\tunicode\tfont\tattributes\n"
      "1\tpage\t2480.31\t3507.87\t-\t-\t-\t-\t-\t-\tA4 300 dpi\n"
      "1\tglyph\t59.06\t122.06\t40\t22\troman\t41\tU+0041\t80 Mincho\t-\n"
      "1\tskip\t81.06\t122.06\t-\t-\t-\t-\t-\t-\tESC[5z unknown command\n"
      "1\tskip\t81.06\t122.06\t-\t-\t-\t-\t-\t-\t\\x07 control not supported\n"
      "1\tglyph\t81.06\t122.06\t40\t22\troman\t42\tU+0042\t80 Mincho\t-\n"
      "1\tcommand\t103.06\t122.06\t-\t-\t-\t-\t-\t-\tFF new page\n"
      "# 1 pages, 2 glyphs, 2 commands skipped\n",
      log);
}

TEST(LayoutLog, GlyphAttributesAndRules) {
  const std::string log = layoutLog(interpretJob(framedJob(
      {"ESC[4 S", "ESC[1m", "ESC[4m", "ESC[0;1%p", "ESC[200;100 B", "LS2", "ESC[1m", "0!", ",(", "SI"})));
  auto glyphs = rowsOfKind(log, "glyph");
  ASSERT_EQ(2u, glyphs.size());
  EXPECT_EQ("bold,vertical,underline,colour 1000/0/0", glyphs[0][kAttributes]);
  EXPECT_EQ("-", glyphs[1][kUnicode]);
  EXPECT_EQ("2C28", glyphs[1][kJis]);
  auto rules = rowsOfKind(log, "rule");
  ASSERT_EQ(2u, rules.size());
  EXPECT_EQ("kind 4 direction 3 style 2 arms 22x24 colour 1000/0/0", rules[0][kAttributes]);
}

}  // namespace
