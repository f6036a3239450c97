// The pages of a print shown from the print screen: which pages were drawn
// is read from the renderer's layout log (one view line a page), not from
// pixels.
#include "ui/print_preview.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/strings.h"
#include "tests/directory_screen_test.h"
#include "tests/run_program.h"
#include "ui/app_state.h"
#include "ui/shell.h"

namespace {

namespace fs = std::filesystem;

// The pages of the view lines in a layout log, in order.
std::vector<int> viewedPages(std::FILE* log) {
  std::string text;
  std::rewind(log);
  for (int c; (c = std::fgetc(log)) != EOF;) text += static_cast<char>(c);
  std::vector<int> pages;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    int page = 0;
    if (line.find("\tview\t") != std::string::npos && std::sscanf(line.c_str(), "%d", &page) == 1)
      pages.push_back(page);
  }
  return pages;
}

class PrintPreviewTest : public DirectoryScreenTest {
 protected:
  void SetUp() override {
    DirectoryScreenTest::SetUp();
    log = std::tmpfile();
    setPreviewLog(log);
  }
  void TearDown() override {
    setPreviewLog(nullptr);
    std::fclose(log);
    DirectoryScreenTest::TearDown();
  }
  std::FILE* log = nullptr;
};

// F2 on the print screen shows the pages; PgDn flips; ESC comes back to the
// print screen as it was, with nothing printed.
TEST_F(PrintPreviewTest, F2ShowsThePagesAndEscComesBackToThePrintScreen) {
  std::string text;
  for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + "\n";
  writeFile("memo.txt", text);
  targetFile.reset(duplicateString("memo.txt"));
  keys.type({'p', KeyDown, KeyF2, KeyPageDown, KeyPageDown, kKeyEscape, kKeyEscape, kKeyEscape, 'y'});
  std::vector<std::string> printScreen;
  keys.onRead = [&] { printScreen.push_back(row(4) + "|" + row(21)); };
  runMainLoop();
  EXPECT_EQ((std::vector<int>{1, 2}), viewedPages(log)) << "page 1, then 2; the last page stays";
  ASSERT_EQ(9u, printScreen.size());
  EXPECT_EQ(printScreen[2], printScreen[5]) << "the print screen is as it was after the preview";
  EXPECT_EQ("  出力先        : プリンタ|  ↑↓:項目  ←→:選択  TAB:全ページ  F2:プレビュー  Enter:印刷  ESC:取消",
            printScreen[5]);
  EXPECT_EQ(std::vector<std::string>{"memo.txt"}, [] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
    return names;
  }()) << "nothing written";
}

// The page range of the screen counts: only the pages to print are shown.
TEST_F(PrintPreviewTest, OnlyThePagesInTheRangeAreShown) {
  std::string text;
  for (int i = 1; i <= 200; ++i) text += "line " + std::to_string(i) + "\n";
  writeFile("memo.txt", text);
  targetFile.reset(duplicateString("memo.txt"));
  // Down to "印刷開始" (the write mode is passed over), 2; "印刷終了" 2.
  keys.type({'p', KeyDown, KeyDown, KeyDown, '2', KeyDown, '2', KeyF2, KeyEnd, kKeyEscape, kKeyEscape,
             kKeyEscape, 'y'});
  runMainLoop();
  EXPECT_EQ((std::vector<int>{1}), viewedPages(log)) << "a job of one page: page 2 alone; End stays on it";
}

TEST_F(PrintPreviewTest, WithoutAFileItSaysSo) {
  keys.type({'p', KeyF2, 'y', kKeyEscape, kKeyEscape, 'y'});
  std::vector<std::string> bottom;
  keys.onRead = [&] { bottom.push_back(row(24)); };
  runMainLoop();
  EXPECT_EQ("  印刷するファイルが選ばれていません[Y/N]", bottom.at(2));
  EXPECT_EQ((std::vector<int>{}), viewedPages(log));
}

}  // namespace
