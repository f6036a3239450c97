#include "preview/view_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int parse(std::vector<const char*> args, ViewOptions& options, std::string& error) {
  args.insert(args.begin(), "zeraview");
  return parseViewOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(ViewOptions, DefaultsAndNames) {
  ViewOptions o;
  std::string error;
  ASSERT_EQ(0, parse({"memo.lips"}, o, error)) << error;
  EXPECT_EQ("memo.pdf", o.pdfPath);
  EXPECT_EQ(150, o.render.pngDpi);
  EXPECT_TRUE(o.interpret.absorbPairBlank);

  ASSERT_EQ(0, parse({"-", "-o", "memo.pdf", "--png", "pages", "--dpi", "300", "--pages", "2-5", "--reader-view",
                      "--guides", "--log", "memo.log", "--keep-pair-blank", "--no-margin-return",
                      "--no-scale-advance", "--seven-bit"},
                     o, error))
      << error;
  EXPECT_EQ("-", o.input);
  EXPECT_EQ("memo.pdf", o.pdfPath);
  EXPECT_EQ("pages", o.pngDirectory);
  EXPECT_EQ(300, o.render.pngDpi);
  EXPECT_EQ((std::vector<PageRange>{{2, 5}}), o.render.pages);
  EXPECT_TRUE(o.render.readerView && o.render.guides);
  EXPECT_EQ("memo.log", o.logPath);
  EXPECT_FALSE(o.interpret.absorbPairBlank || o.interpret.marginReturn || o.interpret.scaleAdvance ||
               o.interpret.eightBitControls);
}

// Where the PDF goes: beside a named job, to standard output for a piped
// one; with --png or --term only where -o says.
TEST(ViewOptions, WhereThePdfGoes) {
  const struct { std::vector<const char*> args; const char* pdf; } kCases[] = {
      {{"-"}, "-"},
      {{"memo.lips"}, "memo.pdf"},
      {{"-", "--png", "dir"}, ""},
      {{"memo.lips", "--png", "dir"}, ""},
      {{"memo.lips", "--term"}, ""},
      {{"memo.lips", "--png", "dir", "-o", "memo.pdf"}, "memo.pdf"},
      {{"memo.lips", "--term", "-o", "out.pdf"}, "out.pdf"},
      {{"memo.lips", "--log", "-"}, "memo.pdf"},
  };
  for (const auto& c : kCases) {
    ViewOptions o;
    std::string error;
    ASSERT_EQ(0, parse(c.args, o, error)) << error;
    EXPECT_EQ(c.pdf, o.pdfPath) << c.args.size();
  }
}

TEST(ViewOptions, PdfPathOfAJob) {
  const struct { const char* input; const char* pdf; } kCases[] = {
      {"memo.lips", "memo.pdf"}, {"dir.d/memo", "dir.d/memo.pdf"}, {".hidden", ".hidden.pdf"}, {"a/b.c.prn", "a/b.c.pdf"}};
  for (const auto& c : kCases) EXPECT_EQ(c.pdf, defaultPdfPath(c.input)) << c.input;
}

TEST(ViewOptions, PageLists) {
  const struct { const char* text; std::vector<PageRange> pages; } kCases[] = {
      {"3", {{3, 3}}},
      {"2-", {{2, INT_MAX}}},
      {"-4", {{1, 4}}},
      {"2-5", {{2, 5}}},
      {"1,3", {{1, 1}, {3, 3}}},
      {"1,3,5-7", {{1, 1}, {3, 3}, {5, 7}}},
      {"9-,-2", {{9, INT_MAX}, {1, 2}}},
  };
  for (const auto& c : kCases) {
    ViewOptions o;
    std::string error;
    ASSERT_EQ(0, parse({"j", "--pages", c.text}, o, error)) << c.text;
    EXPECT_EQ(c.pages, o.render.pages) << c.text;
  }
}

TEST(ViewOptions, PagesOfAList) {
  const std::vector<PageRange> list = {{1, 1}, {3, 3}, {5, 7}};
  std::string chosen;
  for (int page = 1; page <= 9; ++page) chosen += inPageList(page, list) ? '+' : '.';
  EXPECT_EQ("+.+.+++..", chosen);
  EXPECT_TRUE(inPageList(12345, {})) << "no list: every page";
}

TEST(ViewOptions, Errors) {
  const std::vector<std::vector<const char*>> kCases = {
      {},                         // no job
      {"a", "b"},                 // two jobs
      {"a", "--pages", "5-2"},    // backwards
      {"a", "--pages", "-"},      // empty
      {"a", "--pages", "x"},      // not a number
      {"a", "--pages", "1,"},     // an empty part
      {"a", "--pages", "1,,3"},
      {"a", "--pages", "1;3"},
      {"a", "--pages", "0"},      // pages count from 1
      {"a", "--dpi", "0"},        // out of range
      {"a", "-o"},                // missing value
      {"a", "--frobnicate"},      // unknown option
      {"-", "--log", "-"},        // the PDF and the log both on standard output
      {"a", "--term", "--log", "-"},  // the log and the terminal's drawing
      {"a", "--term", "-o", "-"},
  };
  for (const auto& args : kCases) {
    ViewOptions o;
    std::string error;
    EXPECT_EQ(-1, parse(args, o, error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
