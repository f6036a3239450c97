// The PDF's text layer: each line of a job reads back from the PDF as the
// line's text, one word however wide the pitch, in horizontal and in
// vertical writing, and the glyphs stay where the layout log puts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "preview/test_preview_run.h"
#include "tests/run_program.h"

namespace {

using Lines = std::vector<std::string>;

const char kNeko[] =
    "吾輩は猫である。名前はまだ無い。\n"
    "Hello, zera. 日本語の印刷\n";
const Lines kNekoLines = {"吾輩は猫である。名前はまだ無い。", "Hello, zera. 日本語の印刷"};

// The decorations fixture as read: markup gone, raised, scaled, framed and
// shaded characters in their lines.
const Lines kDecorationLines = {
    "見出しの行",
    "下線、二重下線、太字、横倍、縦倍、半分、上付きの文字。",
    "点滅、反転、影、袋、網、点線",
    "右寄せの行",
    "赤い文字と青い文字と灰色、黒に戻る。",
    "半行だけ送る行",
    "もう半行で一行分",
    "重ね打ちの行",
    "＿＿＿＿＿＿",
    "平成12年3月AB型、XYZと1字。",
};

struct Case {
  const char* name;
  const char* options;      // zeraf's, after -J utf8
  const char* viewOptions;  // zeraview's
};

const Case kNekoCases[] = {
    {"default pitch", "", ""},
    {"no gap", "-w 0", ""},
    {"wide gap", "-w 40", ""},
    {"narrow pitch", "-w -5", ""},
    {"large characters", "-s 80 -w 11", ""},
    {"Gothic, two steps", "-f g -S 2", ""},
    {"vertical", "-v", ""},
    {"vertical, wide gap", "-v -w 40", ""},
    {"vertical landscape, turned for reading", "-v -d l", "--reader-view"},
};

const Case kDecorationCases[] = {
    {"horizontal", "-C^ -K -k", ""},
    {"vertical", "-C^ -K -k -v", ""},
    {"vertical landscape, turned for reading", "-C^ -K -k -v -d l", "--reader-view"},
};

Lines sorted(Lines lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

// pdftotext reads the lines in the order they were drawn; text turned a
// quarter (the reader view) only through its layout analysis, which orders
// a centred heading or a right-aligned line as it sees fit: there the lines
// are compared without their order.
void expectLines(const Case& c, const std::string& text, const Lines& expected) {
  SCOPED_TRACE(c.name);
  std::vector<std::string> options = {"-J", "utf8"};
  for (const std::string& word : wordsOf(c.options)) options.push_back(word);
  const PreviewRun run = previewThroughZeraf(options, text, wordsOf(c.viewOptions));
  ASSERT_EQ(0, run.zerafStatus) << run.zerafErrors;
  ASSERT_EQ(0, run.viewStatus) << run.viewErrors;
  if (std::string(c.viewOptions).find("--reader-view") == std::string::npos) {
    EXPECT_EQ(expected, pdfLines(run));
  } else {
    EXPECT_EQ(sorted(expected), sorted(pdfLines(run, false)));
  }
}

TEST(PdfText, EachLineReadsAsItsTextWhateverThePitch) {
  for (const Case& c : kNekoCases) expectLines(c, kNeko, kNekoLines);
}

TEST(PdfText, DecoratedLinesReadAsTheirText) {
  const std::string text = readFile(sourcePath("tests/fixtures/decorations_utf8.txt"));
  for (const Case& c : kDecorationCases) expectLines(c, text, kDecorationLines);
}

}  // namespace
