#include "ui/menus.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

#include "tests/screen_fixture.h"
#include "ui/console.h"

namespace {

class MenuTest : public ScreenTest {};


TEST_F(MenuTest, MainMenuDrawsTwoRowsOfFourWithTheStartHighlighted) {
  keys.type({kKeyEnter});
  EXPECT_EQ(5, runMainMenu(5));
  EXPECT_EQ("      F: ファイル選択   H: ヘッダフッタ   L: スタイル読込   P:   印    刷", row(22));
  EXPECT_EQ("      S: スタイル設定   O:  オプション    R: スタイル登録   Q:   終    了", row(23));
  EXPECT_EQ("", attributes(22));
  EXPECT_EQ(std::string(24, '.') + std::string(15, 'U'), attributes(23));  // chosen: underlined
}

TEST_F(MenuTest, MainMenuMovesTheHighlightAndPutsTheCursorOnIt) {
  std::vector<std::string> highlights;
  std::vector<std::pair<int, int>> cursors;
  keys.onRead = [&] {
    highlights.push_back(attributes(22) + "|" + attributes(23));
    cursors.push_back(cursor());
  };
  keys.type({KeyRight, KeyDown, kKeyEscape});
  EXPECT_EQ(7, runMainMenu(0));
  const std::string r15(15, 'R');
  EXPECT_EQ((std::vector<std::string>{
                std::string(6, '.') + r15 + "|",
                std::string(24, '.') + r15 + "|",
                "|" + std::string(24, '.') + r15,
            }),
            highlights);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{6, 22}, {24, 22}, {24, 23}}), cursors);
}

TEST_F(MenuTest, MainMenuKeys) {
  struct Case {
    const char* name;
    int first;
    std::vector<KeyCode> keys;
    int expect;
  };
  const Case kCases[] = {
      {"left from the first wraps to the last", 0, {KeyLeft, kKeyEnter}, 7},
      {"right from the last wraps to the first", 7, {KeyRight, kKeyEnter}, 0},
      {"down from the bottom row does nothing", 5, {KeyDown, kKeyEnter}, 5},
      {"up from the top row does nothing", 2, {KeyUp, kKeyEnter}, 2},
      {"up from the bottom row", 6, {KeyUp, kKeyEnter}, 2},
      {"down from the top row", 3, {KeyDown, kKeyEnter}, 7},
      {"control letters move", 0, {kKeyCtrlF, kKeyCtrlN, kKeyCtrlB, kKeyCtrlP, kKeyCtrlB, kKeyEnter}, 7},
      {"lower-case hot key chooses at once", 0, {'p'}, 3},
      {"upper-case hot key", 6, {'H'}, 1},
      {"ESC quits wherever the highlight is", 2, {KeyRight, kKeyEscape}, 7},
      {"other keys are ignored", 1, {'x', KeyF1, ' ', '1', kKeyEnter}, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (KeyCode key : c.keys) keys.type({key});
    EXPECT_EQ(c.expect, runMainMenu(c.first));
  }
}

TEST_F(MenuTest, HotKeyUnderlinesItsItem) {
  keys.type({'q'});
  EXPECT_EQ(7, runMainMenu(0));
  EXPECT_EQ(std::string(6, '.') + std::string(15, 'R'), attributes(22));  // the old highlight stays
  EXPECT_EQ(std::string(60, '.') + std::string(15, 'U'), attributes(23));
}

TEST_F(MenuTest, YesNoQuestionOnTheBottomRow) {
  std::string shown;
  std::string look;
  std::vector<std::pair<int, int>> cursors;
  keys.onRead = [&] {
    shown = row(24);
    look = attributes(24);
    cursors.push_back(cursor());
  };
  keys.type({KeyRight, KeyLeft, kKeyEnter});
  EXPECT_TRUE(askYesNo("Quit?"));
  EXPECT_EQ("  Quit?[Y/N]", shown);
  EXPECT_EQ("..RRRRRRRRRR", look);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{8, 24}, {10, 24}, {8, 24}}), cursors);
  EXPECT_EQ("", row(24));  // cleared after the answer
}

TEST_F(MenuTest, YesNoAnswers) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    bool expect;
  };
  const Case kCases[] = {
      {"Enter at once is yes", {kKeyEnter}, true},
      {"space is no", {' '}, false},
      {"right then Enter is no", {KeyRight, kKeyEnter}, false},
      {"y is yes at once", {KeyRight, 'y'}, true},
      {"N is no", {'N'}, false},
      {"ESC is no", {kKeyEscape}, false},
      {"ctrl-F is right", {kKeyCtrlF, kKeyEnter}, false},
      {"other keys are ignored", {'x', KeyUp, kKeyEnter}, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (KeyCode key : c.keys) keys.type({key});
    EXPECT_EQ(c.expect, askYesNo(sjis("終了してよろしいですか？").c_str()));
  }
}

TEST_F(MenuTest, ErrorBoxRingsAndNamesTheFile) {
  std::string shown;
  keys.onRead = [&] { shown = row(24); };
  keys.type({kKeyEnter});
  EXPECT_TRUE(showError(ENOENT, "A.ZRS"));
  EXPECT_EQ("  A.ZRS: No such file or directory[Y/N]", shown);
  EXPECT_EQ(1, console.bells);

  keys.type({'n'});
  errno = EINVAL;
  EXPECT_FALSE(showError(-1, nullptr));
  EXPECT_EQ("  Invalid argument[Y/N]", shown);
}

TEST_F(MenuTest, ErrorTexts) {
  EXPECT_STREQ("Error 0", errorText(0));
  EXPECT_STREQ("Not enough core", errorText(ENOMEM));
  EXPECT_STREQ("Bad file number", errorText(EBADF));
  EXPECT_STREQ("Result too large", errorText(ERANGE));
  // Numbers the fixed table leaves out get the library's text, not a blank.
  EXPECT_STREQ("Is a directory", errorText(EISDIR));
}

TEST_F(MenuTest, PromptReturnsTheTypedText) {
  std::string shown;
  std::string look;
  keys.onRead = [&] {
    shown = row(1);
    look = attributes(1);
  };
  keys.typeText("a.txt");
  keys.type({kKeyEnter});
  char* text = promptLine("FileName: ");
  ASSERT_NE(nullptr, text);
  EXPECT_STREQ("a.txt", text);
  std::free(text);
  EXPECT_EQ("  FileName: a.txt", shown);
  EXPECT_EQ("..RRRRRRRRRR", look);
  EXPECT_EQ("", row(1));
}

TEST_F(MenuTest, PromptFieldEndsAtColumn78) {
  std::pair<int, int> full;
  keys.onRead = [&] { full = cursor(); };
  keys.typeText(std::string(71, 'x'));  // "Drive: " leaves 70 bytes
  keys.type({kKeyEnter});
  char* text = promptLine("Drive: ");
  ASSERT_NE(nullptr, text);
  EXPECT_EQ(std::string(70, 'x'), text);
  std::free(text);
  EXPECT_EQ(1, console.bells);
  EXPECT_EQ(std::make_pair(79, 1), full);  // just past the last byte, column 78
}

TEST_F(MenuTest, PromptCancelledWithEscape) {
  keys.typeText("abc");
  keys.type({kKeyEscape});
  EXPECT_EQ(nullptr, promptLine("Drive: "));
}

}  // namespace
