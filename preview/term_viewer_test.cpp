// zeraview's pages in the terminal, with scripted keys and the output in
// memory: which page each key shows, checked through the view lines of the
// layout log.
#include "preview/term_viewer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "preview/test_jobs.h"
#include "tests/notation.h"

namespace {

// Keystroke bytes as the PC keyboard gives them; runs dry with -1, as a
// keyboard that is gone.
class Keys : public KeySource {
 public:
  explicit Keys(std::vector<int> keys) : keys_(keys.begin(), keys.end()) {}
  int nextKeystroke() override {
    if (keys_.empty()) return -1;
    int k = keys_.front();
    keys_.pop_front();
    return k;
  }
  void discardTypedAhead() override {}

 private:
  std::deque<int> keys_;
};

// An extended key: 0, then its scan code.
std::vector<int> extended(std::uint8_t scan) { return {0, scan}; }

std::string contents(std::FILE* f) {
  std::string text;
  std::rewind(f);
  for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
  return text;
}

// The pages of the view lines in a log, in order.
std::vector<int> viewedPages(const std::string& log) {
  std::vector<int> pages;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    int page = 0;
    if (line.find("\tview\t") != std::string::npos && std::sscanf(line.c_str(), "%d", &page) == 1)
      pages.push_back(page);
  }
  return pages;
}

// A job of four pages, opened.
const TermJob& fourPages() {
  static TermJob job;
  if (job.pageCount == 0) {
    std::string error;
    EXPECT_EQ(0, openTermJob(framedJob({"one", "FF", "two", "FF", "three", "FF", "four"}), {}, job, error)) << error;
  }
  return job;
}

TEST(TermViewer, WhatEachKeyDoes) {
  const struct { int key; int from; int to; } kCases[] = {
      {kExtendedKey + kScanPageDown, 1, 2}, {'n', 1, 2}, {' ', 1, 2},
      {kExtendedKey + kScanDown, 1, 2},     {kExtendedKey + kScanRight, 1, 2},
      {kExtendedKey + kScanPageDown, 3, 3},  // the last page stays
      {kExtendedKey + kScanPageUp, 2, 1},   {'p', 2, 1}, {'b', 2, 1},
      {kExtendedKey + kScanUp, 2, 1},       {kExtendedKey + kScanLeft, 2, 1},
      {kExtendedKey + kScanPageUp, 0, 0},    // the first page stays
      {kExtendedKey + kScanHome, 2, 0},     {kExtendedKey + kScanEnd, 0, 3},
      {'q', 2, -1}, {0x1B, 2, -1}, {0x03, 2, -1},
      {'x', 2, 2},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.to, pageAfterKey(c.key, c.from, 4)) << c.key << " on " << c.from;
}

// Pages flipped by keys: each page drawn once as it comes, the status row
// naming it, the cursor shown again at the end.
TEST(TermViewer, KeysFlipThePages) {
  std::vector<int> script;
  for (const std::vector<int>& key : {extended(kScanPageDown), {'n'}, extended(kScanPageUp), extended(kScanEnd),
                                      extended(kScanPageDown), extended(kScanHome), {'q'}, {'n'}})
    script.insert(script.end(), key.begin(), key.end());
  Keys keys(script);
  TermScreen screen;
  screen.view.columns = 80;
  screen.view.rows = 24;
  std::FILE* out = std::tmpfile();
  std::FILE* log = std::tmpfile();
  TermRun run;
  ASSERT_EQ(0, browsePages(fourPages(), "four.lips", {1, 2, 3, 4}, screen, keys, out, log, run)) << run.error;
  EXPECT_EQ((std::vector<int>{1, 2, 3, 2, 4, 1}), viewedPages(contents(log)));
  const std::string shown = contents(out);
  EXPECT_EQ(0u, shown.find("\x1b[?25l"));
  EXPECT_NE(std::string::npos, shown.find("\x1b[24;1H\x1b[7m four.lips: page 3 of 4   PgDn/n: next"));
  EXPECT_EQ(std::string::npos, shown.find("\x1b[25;")) << "nothing below the screen";
  EXPECT_EQ("\x1b[?25h", shown.substr(shown.size() - 6));
  std::fclose(out);
  std::fclose(log);
}

// Only the pages chosen are flipped through; a resized window is drawn anew
// at the next key, at its new size.
TEST(TermViewer, ChosenPagesAndAResizedWindow) {
  static int measured = 0;
  measured = 0;
  TermScreen screen;
  screen.measure = [](TermView& view) {
    view.columns = 80;
    view.rows = ++measured > 2 ? 40 : 24;
  };
  Keys keys({'n', 'x', 'n', 'q'});
  std::FILE* out = std::tmpfile();
  std::FILE* log = std::tmpfile();
  TermRun run;
  ASSERT_EQ(0, browsePages(fourPages(), "four.lips", {2, 4}, screen, keys, out, log, run)) << run.error;
  const std::string lines = contents(log);
  EXPECT_EQ((std::vector<int>{2, 4, 4}), viewedPages(lines));
  EXPECT_NE(std::string::npos, lines.find("4\tview\t24\t1\t33\t23\t")) << lines;
  EXPECT_NE(std::string::npos, lines.find("4\tview\t13\t1\t55\t39\t")) << lines;
  std::fclose(out);
  std::fclose(log);
}

// Without keys the pages follow each other, each under its caption.
TEST(TermViewer, PagesInTurn) {
  TermView view;
  view.columns = 40;
  view.rows = 12;
  std::FILE* out = std::tmpfile();
  std::FILE* log = std::tmpfile();
  TermRun run;
  ASSERT_EQ(0, showPagesInTurn(fourPages(), "four.lips", {1, 3}, view, out, log, run)) << run.error;
  EXPECT_EQ((std::vector<int>{1, 3}), viewedPages(contents(log)));
  const std::string shown = contents(out);
  const size_t first = shown.find("four.lips: page 1 of 4\n");
  const size_t second = shown.find("four.lips: page 3 of 4\n");
  EXPECT_EQ(0u, first);
  ASSERT_NE(std::string::npos, second);
  size_t rows = 0;
  for (size_t i = 0; i < second; ++i) rows += shown[i] == '\n';
  EXPECT_EQ(12u, rows) << "the caption and 11 rows of the page";
  std::fclose(out);
  std::fclose(log);
}

}  // namespace
