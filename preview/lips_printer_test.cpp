/*
 * Tests the LIPS interpreter by feeding byte jobs through interpretJob or a LipsPrinter and
 * checking the display list it builds: glyph positions, glyph and rule fields, page sizes, ejected
 * sheets and skipped-command counts. framedJob wraps a body in the default job frame, and bytesOf
 * spells out raw command bytes. The helpers below flatten a job into strings or item lists so that
 * each test compares against one expected value. The streaming tests call printerStart, then
 * printerFeed any number of times, then printerFinish, and expect the same layout log as
 * interpretJob on the whole input.
 */
#include "preview/lips_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "preview/jis_table.h"
#include "preview/layout_log.h"
#include "preview/test_jobs.h"
#include "tests/notation.h"

namespace {

std::string number(double v) {
  char buf[32];
  double r = std::round(v * 100) / 100;
  std::snprintf(buf, sizeof buf, r == std::floor(r) ? "%.0f" : "%.2f", r);
  return buf;
}

// The glyphs of a job as "character x,y", pages after the first marked "p2:".
std::string glyphsOf(const PreviewJob& job) {
  std::string out;
  for (const PreviewPage& page : job.pages) {
    for (const DisplayItem& g : page.items) {
      if (g.kind != ItemKind::glyph) continue;
      if (!out.empty()) out += " | ";
      if (page.number > 1) out += "p" + std::to_string(page.number) + ":";
      // A glyph with unicode 0 is a row-12 rule code with no character of its own, so it is
      // printed as "rules".
      out += (g.unicode ? utf8Of(g.unicode) : "rules") + " " + number(g.x) + "," + number(g.y);
    }
  }
  return out;
}

std::vector<DisplayItem> itemsOf(const PreviewJob& job, ItemKind kind) {
  std::vector<DisplayItem> out;
  for (const PreviewPage& page : job.pages)
    for (const DisplayItem& item : page.items)
      if (item.kind == kind) out.push_back(item);
  return out;
}

int ejectedCount(const PreviewJob& job) {
  int n = 0;
  // Sums the ejected flags of the pages, which is the number of sheets that left the printer and
  // not the page count.
  for (const PreviewPage& page : job.pages) n += page.ejected;
  return n;
}

const DisplayItem& firstGlyph(const PreviewJob& job) {
  for (const PreviewPage& page : job.pages)
    for (const DisplayItem& item : page.items)
      if (item.kind == ItemKind::glyph) return item;
  // When there is no glyph, a default item is returned after a non-fatal failure, so the caller
  // can still read fields without crashing and the test goes on.
  static const DisplayItem none;
  ADD_FAILURE() << "no glyph";
  return none;
}

// With the default frame at 300 dpi the text origin is the top-left margin,
// 10 mm = 118.11 dots from each edge, and the first baseline one character
// size (40 dots) below the top margin.
TEST(LipsPrinter, JobFramePutsTheFirstBaselineOneCharacterBelowTheTopMargin) {
  // Traced: A sits at the margin, and each JIS Roman character advances 22, so B is at 140.11. The
  // kanji advance 44, so 亜 is at 162.11, 唖 at 206.11 and C at 250.11. CR LF brings D back to x
  // 118.11 and down 48 to 206.11.
  PreviewJob job = interpretJob(framedJob({"A", "B", "LS2", "0!", "0\"", "SI", "C", "CR", "LF", "D"}));
  EXPECT_EQ("A 118.11,158.11 | B 140.11,158.11 | 亜 162.11,158.11 | 唖 206.11,158.11 | C 250.11,158.11 | "
            "D 118.11,206.11",
            glyphsOf(job));
  const DisplayItem& a = firstGlyph(job);
  EXPECT_DOUBLE_EQ(22, a.advance);
  EXPECT_DOUBLE_EQ(40, a.size);
  EXPECT_EQ(CharSet::jisRoman, a.charSet);
  std::vector<DisplayItem> glyphs = itemsOf(job, ItemKind::glyph);
  EXPECT_DOUBLE_EQ(44, glyphs[2].advance);
  // The job frame ejects one sheet, and no command in it counts as skipped.
  EXPECT_EQ(1, ejectedCount(job));
  EXPECT_EQ("A4", job.pages[0].paperName);
  // A4 at 300 dpi: 210 mm × 300 / 25.4 = 2480.31 dots across, and 297 mm gives 3507.87 dots down.
  EXPECT_NEAR(2480.31, job.pages[0].widthDots, 0.01);
  EXPECT_NEAR(3507.87, job.pages[0].heightDots, 0.01);
  EXPECT_EQ(0, job.skippedCount);
}

struct Case {
  const char* name;
  std::vector<std::string> body;  // after the job frame, at the text origin
  // The expected glyphsOf string for the body.
  const char* glyphs;
};

// Worked numbers: 2540 in 1/100 mm is 25.4 mm, 300 dots, giving 418.11. Without ESC[11h, 2a moves
// 2 × 22 = 44 and 1e moves one 48-dot line. In ESC[100;200f the 200 goes across and the 100 down
// from the 5 mm point (59.06), plus the 63-dot offset down. Half lines move 24 dots. An advance of
// 30 or 25 shows in the second glyph's x. At 200% scale the next glyph advances 44.
const Case kCommandCases[] = {
    {"move right in dots", {"ESC[100a", "A"}, "A 218.11,158.11"},
    {"moves of 0 move nothing", {"ESC[0a", "ESC[0e", "ESC[0k", "ESC[0j", "A"}, "A 118.11,158.11"},
    {"move down, up, left", {"ESC[100e", "ESC[30k", "ESC[10j", "A"}, "A 108.11,228.11"},
    {"moves in 1/100 mm", {"ESC[?6 I", "ESC[11h", "ESC[2540a", "A"}, "A 418.11,158.11"},
    {"moves without ESC[11h count characters and lines", {"ESC[11l", "ESC[2a", "ESC[1e", "A"}, "A 162.11,206.11"},
    {"absolute move: 5 mm plus the point, plus 63 dots down",
     {"ESC[?6 I", "ESC[11h", "ESC[0;0f", "A"}, "A 59.06,122.06"},
    {"absolute move in dots", {"ESC[100;200f", "A"}, "A 259.06,222.06"},
    {"return goes back to the left margin", {"AB", "CR", "C"}, "A 118.11,158.11 | B 140.11,158.11 | C 118.11,158.11"},
    {"a margin set at a step's origin takes the returns",
     {"ESC[1000a", "ESC[0;2t", "A", "CR", "LF", "B"}, "A 1118.11,158.11 | B 1118.11,206.11"},
    {"half line down and up", {"ESC K", "A", "ESC L", "ESC L", "B"}, "A 118.11,182.11 | B 140.11,134.11"},
    {"line spacing of the set in force", {"ESC[60;22 G", "LF", "A"}, "A 118.11,218.11"},
    {"pitch gives the advance", {"ESC[?1000 K", "AB"}, "A 118.11,158.11 | B 148.11,158.11"},
    {"spacing overrides the pitch", {"ESC[?1000 K", "ESC[48;25 G", "AB"}, "A 118.11,158.11 | B 143.11,158.11"},
    {"commands between the pairs of a kanji run", {"LS2", "0!", "ESC[4m", "0\"", "ESC[24m", "0!", "SI"},
     "亜 118.11,158.11 | 唖 162.11,158.11 | 亜 206.11,158.11"},
    {"a command between the row and cell byte", {"LS2", "0", "ESC[4m", "!", "SI"}, "亜 118.11,158.11"},
    {"katakana in the upper half", {"\xB1\xDF"}, "ｱ 118.11,158.11 | ﾟ 140.11,158.11"},
    {"JIS Roman shows a yen sign, ASCII a backslash", {"\\", "ESC(B", "\\"}, "¥ 118.11,158.11 | \\ 140.11,158.11"},
    {"katakana through SO", {"\x0E", "1", "SI", "1"}, "ｱ 118.11,158.11 | 1 140.11,158.11"},
    {"a code with no character shows the geta mark", {"LS2", ")!", "SI"}, "〓 118.11,158.11"},
    {"row-12 rule code drawn from its arms", {"LS2", ",(", "SI"}, "rules 118.11,158.11"},
    {"scale widens glyph and advance", {"ESC[200;200 B", "AB", "ESC[100;100 B", "C"},
     "A 118.11,158.11 | B 162.11,158.11 | C 206.11,158.11"},
    {"character size in the size unit", {"ESC[60 C", "A"}, "A 118.11,158.11"},
    {"back space", {"AB", "\x08", "C"}, "A 118.11,158.11 | B 140.11,158.11 | C 140.11,158.11"},
    {"form feed starts a page at the margins", {"A", "FF", "ESC[100a", "B"}, "A 118.11,158.11 | p2:B 218.11,158.11"},
    // 0x3033 and 0x724D, 0x3646 and 0x7421 traded places in 1983; 0x3021 did not.
    {"old JIS draws the 1978 characters of swapped codes",
     {"ESC$*,0", "LS2", "03", "rM", "6F", "t!", "0!", "SI"},
     "鰺 118.11,158.11 | 鯵 162.11,158.11 | 堯 206.11,158.11 | 尭 250.11,158.11 | 亜 294.11,158.11"},
    {"new JIS again after old JIS", {"ESC$*,0", "ESC$*,2", "LS2", "03", "SI"}, "鯵 118.11,158.11"},
};

TEST(LipsPrinter, CommandForms) {
  for (const Case& c : kCommandCases) {
    // Names the case in any failure, because all cases share one test.
    SCOPED_TRACE(c.name);
    PreviewJob job = interpretJob(framedJob(c.body));
    EXPECT_EQ(c.glyphs, glyphsOf(job));
    // A case must be read without skipping anything; the layout log is printed only when this
    // fails.
    EXPECT_EQ(0, job.skippedCount) << layoutLog(job);
  }
}

TEST(LipsPrinter, FontSettingsAreKeptPerCharacterSet) {
  // Bold, face 81 and size 30 are set while JIS Roman is in force, so they apply to A and B only.
  // The kanji between them keeps face 80 and size 40.
  PreviewJob job = interpretJob(framedJob({"ESC[1m", "ESC[81y", "ESC[30 C", "A", "LS2", "0!", "SI", "B"}));
  std::vector<DisplayItem> g = itemsOf(job, ItemKind::glyph);
  ASSERT_EQ(3u, g.size());
  EXPECT_TRUE(g[0].bold);
  EXPECT_EQ(81, g[0].face);
  EXPECT_DOUBLE_EQ(30, g[0].size);
  EXPECT_FALSE(g[1].bold);
  EXPECT_EQ(80, g[1].face);
  EXPECT_DOUBLE_EQ(40, g[1].size);
  EXPECT_TRUE(g[2].bold);
}

TEST(LipsPrinter, EmphasisFormsOfRoundGothic) {
  // ESC[2m sets bold for face 82 here. The three-parameter form leaves B not bold, and ESC[1m with
  // face 80 makes C bold again. No note may be raised.
  PreviewJob job = interpretJob(framedJob({"ESC[2m", "ESC[82y", "A", "ESC[2;2;2m", "B", "ESC[1m", "ESC[80y", "C"}));
  std::vector<DisplayItem> g = itemsOf(job, ItemKind::glyph);
  ASSERT_EQ(3u, g.size());
  EXPECT_TRUE(g[0].bold);
  EXPECT_EQ(82, g[0].face);
  EXPECT_FALSE(g[1].bold);
  EXPECT_TRUE(g[2].bold);
  EXPECT_TRUE(itemsOf(job, ItemKind::note).empty()) << layoutLog(job);
}

TEST(LipsPrinter, TypefacesBeyondRoundGothicFallBackToMincho) {
  // Face 85 is recorded as the requested typeface but drawn with face 80, and the fallback adds
  // exactly one note item.
  PreviewJob job = interpretJob(framedJob({"ESC[85y", "A"}));
  const DisplayItem& a = firstGlyph(job);
  EXPECT_EQ(85, a.typeface);
  EXPECT_EQ(80, a.face);
  ASSERT_EQ(1u, itemsOf(job, ItemKind::note).size());
}

TEST(LipsPrinter, AttributesAndColours) {
  PreviewJob job = interpretJob(framedJob({
      "ESC[4m", "a", "ESC[21m", "b", "ESC[24m", "ESC[5m", "ESC[7m", "c", "ESC[25m", "ESC[27m",
      "ESC[?5m", "ESC[?6m", "ESC[?7m", "ESC[?9m", "d", "ESC[?25m", "ESC[?26m", "ESC[?27m", "ESC[?29m",
      "ESC[0;4%p", "e", "ESC[?0;2;250%p", "f", "ESC[?0;0;1000;501;0%p", "g",
  }));
  // Seven glyphs a to g are expected, one after each group of attribute or colour commands. Each
  // glyph carries only the attributes in force when it was drawn, because every attribute set
  // before it has been reset.
  std::vector<DisplayItem> g = itemsOf(job, ItemKind::glyph);
  ASSERT_EQ(7u, g.size());
  EXPECT_EQ(kAttrUnderline, g[0].attributes);
  EXPECT_EQ(kAttrDoubleUnderline, g[1].attributes);
  EXPECT_EQ(kAttrBlink | kAttrNegative, g[2].attributes);
  EXPECT_EQ(kAttrPrivate5 | kAttrPrivate6 | kAttrPrivate7 | kAttrPrivate9, g[3].attributes);
  EXPECT_EQ(0, g[4].attributes);
  // e has no attributes left after the ?25–?29 resets; its colour comes from ESC[0;4%p.
  EXPECT_EQ((InkColor{0, 0, 1000}), g[4].color);
  EXPECT_EQ((InkColor{750, 750, 750}), g[5].color);
  EXPECT_EQ((InkColor{1000, 501, 0}), g[6].color);
  EXPECT_EQ(0, job.skippedCount) << layoutLog(job);
}

// A stroke starts at the centre of the full-width cell at the point, with arms
// of half the pitch (44 / 2) across and half the line spacing (48 / 2) down.
TEST(LipsPrinter, RuleStrokes) {
  PreviewJob job = interpretJob(framedJob({"LS2", "ESC[5;2;3{", "ESC[5}", "!!", "ESC[2;1;4{", "ESC[7}", "SI"}));
  std::vector<DisplayItem> rules = itemsOf(job, ItemKind::rule);
  ASSERT_EQ(2u, rules.size());
  // The centre is 20 dots, half the character size of 40, right of the point and above the
  // baseline: 118.11 + 20 = 138.11 and 158.11 − 20 = 138.11.
  EXPECT_NEAR(138.11, rules[0].x, 0.01);
  EXPECT_NEAR(138.11, rules[0].y, 0.01);
  EXPECT_EQ(kRuleHorizontalThrough, rules[0].ruleKind);
  EXPECT_EQ(kDirectionRight, rules[0].ruleDirection);
  EXPECT_EQ(2, rules[0].ruleStyle);
  EXPECT_DOUBLE_EQ(5, rules[0].size);
  EXPECT_DOUBLE_EQ(22, rules[0].armAcross);
  EXPECT_DOUBLE_EQ(24, rules[0].armDown);
  // The second stroke follows the 44-dot advance of the "!!" kanji: 162.11 + 20 = 182.11.
  EXPECT_NEAR(182.11, rules[1].x, 0.01);
  EXPECT_EQ(kRuleArm, rules[1].ruleKind);
  EXPECT_EQ(kDirectionDown, rules[1].ruleDirection);
  EXPECT_EQ(1, rules[1].ruleStyle);
}

TEST(LipsPrinter, Row12RuleCodesDrawTheirArms) {
  // 0x2C28: thin left and right, dashed; 0x2C36: thick and thin.
  PreviewJob job = interpretJob(framedJob({"LS2", ",(", ",6", "SI"}));
  std::vector<DisplayItem> rules = itemsOf(job, ItemKind::rule);
  // Each of the two codes yields two rule items, so four in all, in code order.
  ASSERT_EQ(4u, rules.size());
  EXPECT_EQ(kDirectionLeft, rules[0].ruleDirection);
  EXPECT_EQ(kDirectionRight, rules[1].ruleDirection);
  EXPECT_EQ(2, rules[0].ruleStyle);
  EXPECT_DOUBLE_EQ(2, rules[0].size);
  // 0x2C36 is 0x82: thin left, thick down.
  EXPECT_EQ(kDirectionLeft, rules[2].ruleDirection);
  EXPECT_DOUBLE_EQ(2, rules[2].size);
  EXPECT_EQ(kDirectionDown, rules[3].ruleDirection);
  EXPECT_DOUBLE_EQ(5, rules[3].size);
  // The second code's strokes centre in the second cell, at 162.11 + 20.
  EXPECT_NEAR(182.11, rules[2].x, 0.01);
}

// In vertical writing the lines keep running across the sheet; full-width
// glyphs turn, single-byte ones stay upright.
TEST(LipsPrinter, VerticalWriting) {
  PreviewJob job = interpretJob(framedJob({"ESC[4 S", "ESC[?29h", "LS2", "0!", "(!", "SI", "A"}));
  std::vector<DisplayItem> g = itemsOf(job, ItemKind::glyph);
  ASSERT_EQ(3u, g.size());
  EXPECT_TRUE(g[0].vertical);
  EXPECT_FALSE(g[1].vertical) << "box drawing keeps its form, like rule strokes";
  EXPECT_FALSE(g[2].vertical);
  // The points still advance across the page as in horizontal writing: 44 after the kanji and the
  // box-drawing glyph, giving A at 206.11.
  EXPECT_EQ("亜 118.11,158.11 | ─ 162.11,158.11 | A 206.11,158.11", glyphsOf(job));
  EXPECT_TRUE(job.pages[0].vertical);
}

const std::vector<std::string> kVertical = {"ESC[4 S", "ESC[?29h"};

// Takes the body by value and puts the vertical-writing commands in front of it.
std::vector<std::string> vertical(std::vector<std::string> body) {
  body.insert(body.begin(), kVertical.begin(), kVertical.end());
  return body;
}

TEST(LipsPrinter, HorizontalPairsShareOneFullWidthCell) {
  PreviewJob job = interpretJob(framedJob(vertical({"ESC[7 S", "ESC[2;40$q", "12", "ESC[4 S ", "LS2", "0!", "SI"})));
  // Both pair characters share the point 118.11 and a 40-dot pair cell. The kanji after them is 44
  // further on, so the pair took one full-width advance.
  EXPECT_EQ("1 118.11,158.11 | 2 118.11,158.11 | 亜 162.11,158.11", glyphsOf(job));
  std::vector<DisplayItem> g = itemsOf(job, ItemKind::glyph);
  EXPECT_EQ(0, g[0].pairIndex);
  EXPECT_EQ(1, g[1].pairIndex);
  EXPECT_EQ(2, g[1].pairCount);
  EXPECT_DOUBLE_EQ(40, g[1].pairCell);
  EXPECT_TRUE(g[0].vertical);
  EXPECT_TRUE(itemsOf(job, ItemKind::space).empty()) << "the blank after ESC[4 S is absorbed";
}

TEST(LipsPrinter, OneCharacterPairTakesAWholeCell) {
  PreviewJob job = interpretJob(framedJob(vertical({"ESC[7 S", "ESC[1;40$q", "1", "ESC[4 S ", "LS2", "0!", "SI"})));
  EXPECT_EQ("1 118.11,158.11 | 亜 162.11,158.11", glyphsOf(job));
}

TEST(LipsPrinter, PairBlankKeptWhenAbsorbingIsOff) {
  InterpretOptions options;
  options.absorbPairBlank = false;
  PreviewJob job =
      interpretJob(framedJob(vertical({"ESC[7 S", "ESC[2;40$q", "12", "ESC[4 S ", "LS2", "0!", "SI"})), options);
  EXPECT_EQ("1 118.11,158.11 | 2 118.11,158.11 | 亜 184.11,158.11", glyphsOf(job));
}

TEST(LipsPrinter, InferredRulesCanBeSwitchedOff) {
  InterpretOptions options;
  options.marginReturn = false;
  options.scaleAdvance = false;
  PreviewJob job = interpretJob(framedJob({"ESC[1000a", "ESC[0;2t", "ESC[100;200 B", "AB", "CR", "C"}), options);
  // Without the scale advance, B is only 22 past A despite the 100;200 scale. Without the margin
  // return, CR goes to the 5 mm printable edge, 59.06, instead of the step origin at 1118.11.
  EXPECT_EQ("A 1118.11,158.11 | B 1140.11,158.11 | C 59.06,158.11", glyphsOf(job));
}

TEST(LipsPrinter, PaperSizes) {
  struct PaperCase {
    const char* command;
    const char* name;
    double widthMm;
    double heightMm;
  };
  const PaperCase kPapers[] = {
      {"ESC[15p", "A4 landscape", 297, 210},
      {"ESC[18p", "Hagaki", 100, 148},
      {"ESC[80;36400;25700p", "free size", 257, 364},
      {"ESC[81;36400;25700p", "free size landscape", 364, 257},
  };
  for (const PaperCase& c : kPapers) {
    SCOPED_TRACE(c.command);
    PreviewJob job = interpretJob(bytesOf({"ESC P31;300;1J", "ST", "ESC[?6 I", c.command, "A", "FF"}));
    ASSERT_EQ(1u, job.pages.size());
    EXPECT_EQ(c.name, job.pages[0].paperName);
    // The expected size converts millimetres to dots at the frame's 300 dpi.
    EXPECT_NEAR(c.widthMm * 300 / 25.4, job.pages[0].widthDots, 0.01);
    EXPECT_NEAR(c.heightMm * 300 / 25.4, job.pages[0].heightDots, 0.01);
  }
}

TEST(LipsPrinter, JobStartSetsTheResolution) {
  PreviewJob job = interpretJob(bytesOf({"ESC P41;600;1J", "ST", "ESC[?7;600 I", "ESC[11h", "ESC[?6 I", "ESC[14p",
                                         "ESC[?6 I", "ESC[500;500f", "ESC[?7;600 I", "ESC[46k", "A", "FF"}));
  ASSERT_EQ(1u, job.pages.size());
  EXPECT_EQ(600, job.pages[0].dpi);
  // The 210 mm A4 width at 600 dpi: 210 × 600 / 25.4 = 4960.63.
  EXPECT_NEAR(4960.63, job.pages[0].widthDots, 0.01);
  // 10 mm is 236.22 dots at 600 dpi; 126 dots of first-baseline offset less 46.
  EXPECT_EQ("A 236.22,316.22", glyphsOf(job));
}

TEST(LipsPrinter, JobStartWithoutPaperCommandKeepsThePaperAtTheNewResolution) {
  PreviewJob job = interpretJob(bytesOf({"ESC P41;600;1J", "ST", "A", "FF"}));
  // With no paper command, the paper of the default frame stays and only its dot size follows the
  // new resolution.
  EXPECT_EQ(600, job.pages[0].dpi);
  EXPECT_NEAR(4960.63, job.pages[0].widthDots, 0.01);
  // 5 mm at 600 dpi is 118.11 dots, and 118.11 + 126 = 244.11.
  EXPECT_EQ("A 118.11,244.11", glyphsOf(job)) << "5 mm and 126 dots at 600 dpi";
}

TEST(LipsPrinter, UnknownCommandsAreSkippedAndCounted) {
  PreviewJob job = interpretJob(framedJob({
      "A",
      "ESC[5z",           // no such command
      "ESC[99y",          // no such typeface
      "ESC[3;4t",         // margins in a form not supported
      "ESC#", "B",        // ESC # B: an escape sequence not supported
      "\x07",             // BEL
      "ESC[1;2",          // cut off by ESC
      "ESC[9 S",          // no such direction
      "C",
  }));
  // B is consumed as the final byte of "ESC # B", so only A and C are drawn; C follows A directly.
  EXPECT_EQ("A 118.11,158.11 | C 140.11,158.11", glyphsOf(job));
  // Each of the seven marked items counts once.
  EXPECT_EQ(7, job.skippedCount) << layoutLog(job);
}

TEST(LipsPrinter, PagesEndAtFormFeedsAndTheJobEnd) {
  // An FF on an empty page still ejects a sheet; text after the last FF is a
  // page of its own; commands after it are kept for the log only.
  PreviewJob job = interpretJob(bytesOf({"A", "FF", "FF", "B", "ESC P0J", "ST", "ESC c"}));
  // Three ejected sheets while the final page is unejected means at least one unejected page
  // follows the ejected ones.
  EXPECT_EQ(3, ejectedCount(job));
  EXPECT_FALSE(job.pages.back().ejected);
  EXPECT_EQ(3, job.pages[2].number);
}

// The same job fed whole, one byte at a time and in random pieces gives the
// same display list.
TEST(LipsPrinter, ByteSplitInputGivesTheSameDisplayList) {
  const std::string bytes = sampleJob();
  const PreviewJob whole = interpretJob(bytes);
  const std::string expected = layoutLog(whole);

  LipsPrinter printer;
  printerStart(printer);
  for (char b : bytes) printerFeed(printer, &b, 1);
  printerFinish(printer);
  EXPECT_EQ(expected, layoutLog(printer.job));
  EXPECT_EQ(whole.pages.size(), printer.job.pages.size());
  for (size_t i = 0; i < whole.pages.size() && i < printer.job.pages.size(); ++i)
    EXPECT_TRUE(whole.pages[i].items == printer.job.pages[i].items);

  // A fixed seed makes the random pieces the same on every run.
  std::mt19937 random(7);
  for (int round = 0; round < 10; ++round) {
    LipsPrinter cut;
    printerStart(cut);
    size_t at = 0;
    while (at < bytes.size()) {
      // Pieces are 1 to 13 bytes, and the last is clamped so that it ends exactly at the input's
      // end.
      size_t n = 1 + random() % 13;
      if (at + n > bytes.size()) n = bytes.size() - at;
      printerFeed(cut, bytes.data() + at, n);
      at += n;
    }
    printerFinish(cut);
    EXPECT_EQ(expected, layoutLog(cut.job));
  }
}

TEST(LipsPrinter, SampleJobLayout) {
  const PreviewJob job = interpretJob(sampleJob());
  EXPECT_EQ(0, job.skippedCount) << layoutLog(job);
  EXPECT_EQ(2, ejectedCount(job));
  EXPECT_FALSE(job.pages[0].vertical);
  EXPECT_TRUE(job.pages[1].vertical);
}

// With a page sink the pages leave the job as they are finished: the sink sees
// the same pages as a job held whole, the trailer last, and the job keeps
// only the page still open.
TEST(LipsPrinter, PageSinkTakesEachPageAsItIsFinished) {
  const std::string bytes = sampleJob() + bytesOf({"CR"});  // a trailer after the job end
  const PreviewJob whole = interpretJob(bytes);
  struct Seen {
    std::vector<PreviewPage> pages;
    size_t mostHeld = 0;
    LipsPrinter* printer = nullptr;
  } seen;
  // The lambda captures nothing, so it converts to the plain function-pointer sink. Its state
  // comes through the context pointer.
  auto sink = [](void* context, const PreviewPage& page) {
    Seen& s = *static_cast<Seen*>(context);
    s.pages.push_back(page);
    // Records how many pages the job still held whenever the sink ran; more than one would mean
    // finished pages were kept.
    s.mostHeld = std::max(s.mostHeld, s.printer->job.pages.size());
  };
  LipsPrinter printer;
  seen.printer = &printer;
  printerStart(printer, {}, sink, &seen);
  printerFeed(printer, bytes.data(), bytes.size());
  printerFinish(printer);
  // Only the open page is ever held, and after the finish none is left.
  EXPECT_EQ(1u, seen.mostHeld);
  EXPECT_TRUE(printer.job.pages.empty());
  ASSERT_EQ(whole.pages.size(), seen.pages.size());
  for (size_t i = 0; i < seen.pages.size(); ++i) {
    EXPECT_EQ(whole.pages[i].number, seen.pages[i].number);
    EXPECT_EQ(whole.pages[i].ejected, seen.pages[i].ejected);
    EXPECT_TRUE(whole.pages[i].items == seen.pages[i].items) << "page " << i;
  }
  // The trailer after the job end forms the final page, which is passed on unejected.
  EXPECT_FALSE(seen.pages.back().ejected);
  // The job still counts its ejected sheets although its pages left through the sink.
  EXPECT_EQ(2, printer.job.ejectedCount);
  // The glyph count of the whole job matches when its pages are streamed through the sink.
  EXPECT_EQ(whole.glyphCount, printer.job.glyphCount);
}

}  // namespace

namespace {

// What starts as a job of this system, and what does not: other printer
// languages, documents, text, and job starts that are broken or cut off.
TEST(JobStart, WhatBeginsAsALipsJob) {
  const struct { const char* name; std::string bytes; bool job; } kCases[] = {
      {"zeraf's frame", sampleJob(), true},
      {"job start without leaving another language", bytesOf({"ESC P41;600;1J", "ST", "Hello"}), true},
      {"the 8-bit ESC P", std::string("\x90") + "31;300;1J" + bytesOf({"ST"}), true},
      {"empty", "", false},
      {"PostScript", "%!PS-Adobe-3.0\n%%Pages: 1\n", false},
      {"PDF", "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n", false},
      {"text", "Hello, zera.\n", false},
      {"leave the language only", bytesOf({"ESC%@"}), false},
      {"leave twice", bytesOf({"ESC%@", "ESC%@", "ESC P31;300;1J", "ST"}), false},
      {"job end first", bytesOf({"ESC%@", "ESC P0J", "ST"}), false},
      {"another device control string", bytesOf({"ESC%@", "ESC P31;300;1q", "ST"}), false},
      {"job start cut off", bytesOf({"ESC%@", "ESC P31;300;1J"}), false},
      {"text before the start", "x" + sampleJob(), false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The decision from the whole input must equal the decision from only its first
    // kJobStartWindow bytes, so a caller can decide from a prefix.
    EXPECT_EQ(c.job, startsAsLipsJob(c.bytes.data(), c.bytes.size()));
    // The same decision from the first bytes alone.
    const size_t window = std::min(c.bytes.size(), kJobStartWindow);
    EXPECT_EQ(c.job, startsAsLipsJob(c.bytes.data(), window));
  }
}

// A job ends with its end command; one cut off before it does not, however
// many pages it ejected; a later job start opens a job again.
TEST(JobStart, TheJobEndIsSeen) {
  const std::string whole = sampleJob();
  EXPECT_TRUE(interpretJob(whole).ended);
  const size_t end = whole.find(bytesOf({"ESC P0J"}));
  ASSERT_NE(std::string::npos, end);
  // Cut just before the job-end command: the job has started and ejected its pages but has not
  // ended.
  const PreviewJob cut = interpretJob(whole.substr(0, end));
  EXPECT_TRUE(cut.started);
  EXPECT_FALSE(cut.ended);
  EXPECT_EQ(2, cut.ejectedCount) << "the pages it has";
  // A new job start after the end opens another job, so the combined input is not ended.
  EXPECT_FALSE(interpretJob(whole + bytesOf({"ESC P31;300;1J", "ST", "x"})).ended);
  EXPECT_FALSE(interpretJob(bytesOf({"ESC P0J", "ST"})).ended) << "an end without a start";
}

}  // namespace
