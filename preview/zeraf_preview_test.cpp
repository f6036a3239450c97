// zeraf's jobs seen through zeraview: the fixture texts in the three input
// codes, printed with the layouts users choose, must give jobs in which the
// previewer meets no unknown command, every glyph lies on the paper and inside
// its step (a closing mark hanging by kinsoku and a doubled character aside),
// and the PDF holds the text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/kinsoku.h"
#include "preview/test_preview_run.h"
#include "settings/geometry.h"
#include "settings/settings.h"
#include "tests/options_helpers.h"
#include "tests/run_program.h"
#include "tests/state.h"

namespace {

constexpr double kTolerance = 0.01;  // dots: the log's two decimals
constexpr double kPrintableInsetMm = 5;

struct Layout {
  const char* name;
  const char* options;
};

const Layout kLayouts[] = {
    {"plain", "-C^"},
    {"forty columns with kinsoku", "-C^ -c40 -K"},
    {"forty columns without kinsoku", "-C^ -c40"},
    {"two steps with kinsoku", "-C^ -S 2 -K"},
    {"landscape", "-C^ -d l -K"},
    {"header and footer", "-C^ -K -H %f|%p/%P|%Y-%m-%d -F (%p)"},
    {"keisen joined", "-C^ -K -k"},
    {"vertical writing", "-C^ -v -K -k"},
    {"colour at LIPS IV", "-C^ -4 -X c#008000 -K -k"},
    {"old JIS and ASCII at the printer", "-C^ -j -a -K -k"},
};

struct Fixture {
  const char* name;                    // tests/fixtures/NAME_CODE.txt
  std::vector<const char*> texts;      // found by pdftotext
};

const Fixture kFixtures[] = {
    {"sample", {"社内報", "箱根・芦ノ湖", "ｶﾀｶﾅの半角文字も", "ゴシック体"}},
    {"decorations", {"見出しの行", "二重下線", "右寄せの行", "赤い文字"}},
};

struct Code {
  const char* name;
  const char* option;
};

const Code kCodes[] = {{"sjis", "-Js"}, {"euc", "-Je"}, {"jis", "-Jj"}};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int hex(const std::string& field) { return static_cast<int>(std::strtol(field.c_str(), nullptr, 16)); }

// A closing mark that kinsoku lets hang past the line end.
bool mayHang(const LogRow& g) {
  int code = hex(g.jis);
  if (g.set == "kanji") return findJisPair(kLineStartForbidden, code >> 8, code & 0xFF);
  return inSingleByteSet(kLineStartForbiddenSingle, static_cast<unsigned char>(code));
}

// A glyph's scale in percent, height and width, from its attributes.
struct Scale {
  int height = 100;
  int width = 100;
};
Scale scaleOf(const LogRow& g) {
  Scale scale;
  size_t at = g.attributes.find("scale ");
  if (at != std::string::npos) std::sscanf(g.attributes.c_str() + at, "scale %dx%d", &scale.height, &scale.width);
  return scale;
}

// Doubled or widened: the line's column count does not see the extra width.
bool isWidened(const LogRow& g) { return scaleOf(g).width > 100; }

// Where a glyph's ink ends across the sheet: a full-width character is as
// wide as its size, a single-byte one half that, a pair fills its cell.
double rightEnd(const LogRow& g) {
  size_t pair = g.attributes.find(" cell ");
  if (pair != std::string::npos) return g.x + std::atof(g.attributes.c_str() + pair + 6);
  double wide = g.set == "kanji" || g.set == "old-kanji" ? g.size : g.size / 2;
  return g.x + wide * scaleOf(g).width / 100;
}

double scaledHeight(const LogRow& g) { return g.size * scaleOf(g).height / 100; }

class ZerafPreview : public ::testing::Test {
 protected:
  void SetUp() override { resetAllState(); }
};

// Glyphs lie inside the printable area, and inside their step across (its
// columns, which are the line's with one step); a glyph that passes its
// step's right edge is a hanging closing mark or a widened character.
void expectGlyphsInPlace(const PreviewRun& run, const std::string& options) {
  resetAllState();
  ASSERT_GE(parseLine(options), 0);
  const PageGeometry g = geometry;
  const TextFrame f = textFrame();
  const double headerBaseline = settings.headerFormat ? f.top + g.letterDots : -1;
  const double footerBaseline = settings.footerFormat ? f.top + g.printLengthDots : -1;
  const double inset = kPrintableInsetMm * f.dotsPerMm;

  for (const LogRow& page : rowsOf(run, "page")) {
    for (const LogRow& glyph : rowsOf(run, "glyph", page.page)) {
      SCOPED_TRACE("page " + std::to_string(page.page) + " glyph " + glyph.unicode + " at " +
                   std::to_string(glyph.x) + "," + std::to_string(glyph.y));
      EXPECT_GE(glyph.x, inset - kTolerance);
      EXPECT_LE(rightEnd(glyph), page.x - inset + kTolerance);
      EXPECT_GE(glyph.y - scaledHeight(glyph), inset - kTolerance);
      EXPECT_LE(glyph.y, page.y - inset + kTolerance);
      if (std::fabs(glyph.y - headerBaseline) < kTolerance || std::fabs(glyph.y - footerBaseline) < kTolerance) {
        EXPECT_LE(rightEnd(glyph), f.left + g.lineColumns * f.cell - g.columnGapDots + kTolerance)
            << "header or footer past the line end";
        continue;
      }
      int step = f.stepAt(glyph.x);
      double stepRight = f.left + step * f.stepPitch + f.stepWidth;
      if (rightEnd(glyph) > stepRight + kTolerance) {
        EXPECT_TRUE((settings.kinsoku && mayHang(glyph)) || isWidened(glyph))
            << "past the right edge of step " << step + 1 << " (" << stepRight << ")";
      }
    }
  }
}

TEST_F(ZerafPreview, FixturesInEachCodeAndLayout) {
  for (const Fixture& fixture : kFixtures) {
    for (const Code& code : kCodes) {
      const std::string file = std::string(fixture.name) + "_" + code.name + ".txt";
      const std::string text = readFile(sourcePath("tests/fixtures/" + file));
      for (const Layout& setup : kLayouts) {
        SCOPED_TRACE(file + ", " + setup.name);
        std::vector<std::string> options = wordsOf(setup.options);
        options.push_back(code.option);
        const PreviewRun run = previewThroughZeraf(options, text, {}, file);
        ASSERT_EQ(0, run.zerafStatus) << run.zerafErrors;
        ASSERT_EQ(0, run.viewStatus) << run.viewErrors;
        EXPECT_EQ("", run.viewErrors);
        EXPECT_EQ(0, run.skipped) << run.log;
        EXPECT_GT(run.glyphs, 100);
        // The blank that ends each horizontal pair is the one thing the
        // previewer has to decide on (--keep-pair-blank prints it).
        for (const LogRow& row : rowsOf(run, "note"))
          if (row.attributes != "blank after a horizontal pair absorbed")
            ADD_FAILURE() << "the previewer had to guess: " << row.attributes;
        expectGlyphsInPlace(run, std::string(setup.options) + " " + code.option);

        // Colour commands, duplex and binding belong to LIPS IV jobs only.
        const bool lips4 = contains(setup.options, "-4");
        for (const LogRow& row : rowsOf(run, "command")) {
          if (lips4) break;
          EXPECT_FALSE(contains(row.attributes, "%p colour") || contains(row.attributes, "#x duplex") ||
                       contains(row.attributes, "#w binding"))
              << row.attributes;
        }

        const std::string pdf = pdfText(run, "-raw");
        for (const char* expected : fixture.texts) EXPECT_TRUE(contains(pdf, expected)) << expected << " not in " << pdf;
      }
    }
  }
}

// The base colour of a LIPS IV job inks the text, and the in-text colours
// change it in mid-line; at LIPS III the text stays black.
TEST_F(ZerafPreview, ColoursReachTheGlyphsAtLipsFourOnly) {
  const std::string text = readFile(sourcePath("tests/fixtures/decorations_sjis.txt"));
  const PreviewRun four = previewThroughZeraf(wordsOf("-C^ -4 -X c#008000"), text);
  ASSERT_EQ(0, four.viewStatus) << four.viewErrors;
  int green = 0, red = 0, blue = 0;
  for (const LogRow& g : rowsOf(four, "glyph")) {
    green += contains(g.attributes, "colour 0/501/0");
    red += contains(g.attributes, "colour 1000/0/0");
    blue += contains(g.attributes, "colour 0/0/1000");
  }
  EXPECT_GT(green, 10);
  EXPECT_EQ(4, red);   // 赤い文字
  EXPECT_EQ(5, blue);  // と青い文字

  const PreviewRun three = previewThroughZeraf(wordsOf("-C^ -X c#008000"), text);
  ASSERT_EQ(0, three.viewStatus) << three.viewErrors;
  for (const LogRow& g : rowsOf(three, "glyph")) EXPECT_FALSE(contains(g.attributes, "colour")) << g.attributes;
}

}  // namespace
