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
  EXPECT_EQ(2, o.render.firstPage);
  EXPECT_EQ(5, o.render.lastPage);
  EXPECT_TRUE(o.render.readerView && o.render.guides);
  EXPECT_EQ("memo.log", o.logPath);
  EXPECT_FALSE(o.interpret.absorbPairBlank || o.interpret.marginReturn || o.interpret.scaleAdvance ||
               o.interpret.eightBitControls);
}

TEST(ViewOptions, StandardInput) {
  ViewOptions o;
  std::string error;
  ASSERT_EQ(0, parse({"-"}, o, error));
  EXPECT_EQ("-", o.pdfPath) << "the PDF goes to standard output";
  ASSERT_EQ(0, parse({"-", "--png", "dir"}, o, error));
  EXPECT_EQ("", o.pdfPath) << "only the PNGs";
}

TEST(ViewOptions, PdfPathOfAJob) {
  const struct { const char* input; const char* pdf; } kCases[] = {
      {"memo.lips", "memo.pdf"}, {"dir.d/memo", "dir.d/memo.pdf"}, {".hidden", ".hidden.pdf"}, {"a/b.c.prn", "a/b.c.pdf"}};
  for (const auto& c : kCases) EXPECT_EQ(c.pdf, defaultPdfPath(c.input)) << c.input;
}

TEST(ViewOptions, PageRanges) {
  const struct { const char* text; int first; int last; } kCases[] = {
      {"3", 3, 3}, {"2-", 2, INT_MAX}, {"-4", 1, 4}, {"2-5", 2, 5}};
  for (const auto& c : kCases) {
    ViewOptions o;
    std::string error;
    ASSERT_EQ(0, parse({"j", "--pages", c.text}, o, error)) << c.text;
    EXPECT_EQ(c.first, o.render.firstPage) << c.text;
    EXPECT_EQ(c.last, o.render.lastPage) << c.text;
  }
}

TEST(ViewOptions, Errors) {
  const std::vector<std::vector<const char*>> kCases = {
      {},                         // no job
      {"a", "b"},                 // two jobs
      {"a", "--pages", "5-2"},    // backwards
      {"a", "--pages", "-"},      // empty
      {"a", "--pages", "x"},      // not a number
      {"a", "--dpi", "0"},        // out of range
      {"a", "-o"},                // missing value
      {"a", "--frobnicate"},      // unknown option
      {"a.pdf"},                  // would overwrite the job
  };
  for (const auto& args : kCases) {
    ViewOptions o;
    std::string error;
    EXPECT_EQ(-1, parse(args, o, error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
