/*
 * Tests the renderer by drawing the sample job to PDF and PNG files in a fresh temporary directory
 * for each test and reading them back. PDF text, fonts and page sizes are read by running
 * pdftotext, pdffonts and pdfinfo through popen, and PNG pixels are read with cairo. Further tests
 * check that finishWarnings folds missing characters into one line and that fonts are found for
 * faces 80, 81 and 82.
 */
#include "preview/renderer.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "preview/test_jobs.h"

namespace {

namespace fs = std::filesystem;

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The seed and test name keep runs and tests apart, and remove_all clears whatever a killed
    // earlier run left behind before the directory is made.
    dir = fs::temp_directory_path() / ("zeraview-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

// Serves as the PdfWriter: each chunk is appended to the std::string given as context, and it
// always returns 0, so renderPdf never sees a write failure.
int appendToString(void* context, const unsigned char* data, unsigned length) {
  static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(data), length);
  return 0;
}

// Returns only the command's standard output, or "" when popen fails. The exit status is ignored,
// so a missing tool shows up as empty output and failed finds.
std::string run(const std::string& command) {
  std::string out;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// pdftotext separates words, lines and pages with spaces, newlines and form feeds. Dropping them
// lets "Hello, zera." be matched as "Hello,zera.".
std::string withoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\n' && c != '\f') out += c;
  return out;
}

// Expects success with no warnings, writes the bytes to path for the command-line tools, and
// returns the same bytes.
std::string writePdf(const fs::path& path, const PreviewJob& job, const RenderOptions& options = {}) {
  std::string pdf;
  RenderResult result;
  EXPECT_EQ(0, renderPdf(job, options, appendToString, &pdf, result)) << result.error;
  EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(pdf.data(), 1, pdf.size(), f);
  std::fclose(f);
  return pdf;
}

TEST_F(RendererTest, PdfTextReadsBackAndFontsAreEmbedded) {
  const PreviewJob job = interpretJob(sampleJob());
  const fs::path pdf = dir / "sample.pdf";
  writePdf(pdf, job);
  const std::string page1 = withoutBlanks(run("pdftotext -f 1 -l 1 '" + pdf.string() + "' -"));
  EXPECT_NE(std::string::npos, page1.find("Hello,zera.日本語の印刷")) << page1;
  EXPECT_NE(std::string::npos, page1.find("underlinedredorange")) << page1;
  EXPECT_NE(std::string::npos, page1.find("色")) << page1;
  EXPECT_NE(std::string::npos, page1.find("字")) << page1;
  // Page 2 is read with -raw and checked one character at a time, so the test does not depend on
  // the order the tool joins the characters in.
  const std::string page2 = withoutBlanks(run("pdftotext -f 2 -l 2 -raw '" + pdf.string() + "' -"));
  for (const char* text : {"縦", "書", "頁", "月", "テ"}) EXPECT_NE(std::string::npos, page2.find(text)) << page2;

  const std::string fonts = run("pdffonts '" + pdf.string() + "'");
  EXPECT_NE(std::string::npos, fonts.find("IPAMincho")) << fonts;
  // Every font line of pdffonts says "yes" in its embedded column.
  size_t lines = 0;
  // The font rows follow the dashed rule under the header. Each nonempty row after it must hold "
  // yes ", and at least one row must exist.
  size_t pos = fonts.find("-----\n");
  for (pos = fonts.find('\n', pos); pos != std::string::npos && pos + 1 < fonts.size(); pos = fonts.find('\n', pos + 1)) {
    std::string line = fonts.substr(pos + 1, fonts.find('\n', pos + 1) - pos - 1);
    if (line.empty()) continue;
    ++lines;
    EXPECT_NE(std::string::npos, line.find(" yes ")) << line;
  }
  EXPECT_GT(lines, 0u) << fonts;
}

TEST_F(RendererTest, PageRangeAndReaderView) {
  const PreviewJob job = interpretJob(sampleJob());
  RenderOptions options;
  // The sample job has two pages, so pages 2 onward draws one page, which the reader view turns
  // from portrait to landscape.
  options.pages = {{2, INT_MAX}};
  options.readerView = true;
  const fs::path pdf = dir / "page2.pdf";
  writePdf(pdf, job, options);
  const std::string info = run("pdfinfo '" + pdf.string() + "'");
  EXPECT_NE(std::string::npos, info.find("Pages:           1")) << info;
  // A4 turned: 842 x 595 points.
  EXPECT_NE(std::string::npos, info.find("841.89 x 595.276 pts")) << info;

  RenderOptions none;
  // No page is numbered 5 or above, so nothing is selected and renderPdf fails.
  none.pages = {{5, INT_MAX}};
  std::string out;
  RenderResult result;
  EXPECT_EQ(-1, renderPdf(job, none, appendToString, &out, result));
  EXPECT_EQ("no pages in the range", result.error);
}

// Scans the half-open rectangle [x0, x1) x [y0, y1) of an ARGB32 surface, 4 bytes a pixel. A pixel
// counts as dark when its first three bytes are each below 128.
bool darkPixelIn(cairo_surface_t* image, int x0, int y0, int x1, int y1) {
  const unsigned char* data = cairo_image_surface_get_data(image);
  int stride = cairo_image_surface_get_stride(image);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char* p = data + y * stride + x * 4;
      if (p[0] < 128 && p[1] < 128 && p[2] < 128) return true;
    }
  return false;
}

// At 150 dpi a dot of the 300-dpi job is half a pixel: the first glyph's cell
// (x 118-140, y 118-158 in dots) holds ink, the margins above and left none.
TEST_F(RendererTest, PngPagesShowGlyphsWhereTheLogPutsThem) {
  const PreviewJob job = interpretJob(sampleJob());
  RenderOptions options;
  RenderResult result;
  ASSERT_EQ(0, renderPngs(job, options, dir.string(), result)) << result.error;
  ASSERT_EQ(2u, result.files.size());
  EXPECT_EQ((dir / "page-001.png").string(), result.files[0]);
  cairo_surface_t* image = cairo_image_surface_create_from_png(result.files[0].c_str());
  ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(image));
  EXPECT_EQ(1241, cairo_image_surface_get_width(image));
  EXPECT_EQ(1754, cairo_image_surface_get_height(image));
  // Flushed before the pixel data is read directly.
  cairo_surface_flush(image);
  EXPECT_TRUE(darkPixelIn(image, 59, 59, 70, 79)) << "the H of Hello";
  // 55 pixels at half a pixel a dot cover dots 0-109, so the clear band sits above the glyph cell
  // that starts at dot 118.
  EXPECT_FALSE(darkPixelIn(image, 0, 0, 1241, 55)) << "nothing above the top margin";
  EXPECT_FALSE(darkPixelIn(image, 0, 0, 57, 1754)) << "nothing left of the left margin";
  cairo_surface_destroy(image);
}

// Characters that no font has make one line, however many there are.
TEST(RenderWarnings, MissingCharactersInOneLine) {
  // With nine characters only eight codes are listed and "..." stands for the rest, while the
  // count still says 9. With none, no line is added.
  const struct { std::vector<char32_t> missing; const char* line; } kCases[] = {
      {{}, nullptr},
      {{0xE000}, "1 character in no font, drawn as U+3013: U+E000"},
      {{0xE000, 0xE001, 0xE002, 0xE003, 0xE004, 0xE005, 0xE006, 0xE007, 0xF8FF},
       "9 characters in no font, drawn as U+3013: U+E000 U+E001 U+E002 U+E003 U+E004 U+E005 U+E006 U+E007 ..."},
  };
  for (const auto& c : kCases) {
    RenderResult result;
    // The "before" entry shows that the line is appended and existing warnings are kept.
    result.warnings = {"before"};
    result.missing = c.missing;
    finishWarnings(result);
    std::vector<std::string> expected = {"before"};
    if (c.line) expected.push_back(c.line);
    EXPECT_EQ(expected, result.warnings);
  }
}

TEST(GlyphFonts, TheThreeTypefacesAreFound) {
  // These assertions need the fonts to be installed; "" means fontconfig found no file for the
  // face.
  EXPECT_NE("", fontFileFor(80));
  EXPECT_NE("", fontFileFor(81));
  EXPECT_NE(fontFileFor(80), fontFileFor(81));
  EXPECT_NE(std::string::npos, fontFileFor(82).find("MTLmr3m")) << fontFileFor(82);
}

}  // namespace
