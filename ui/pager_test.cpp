/*
 * Drives viewFile and runPager on files written to the test directory and checks the screen as one
 * string of rows joined by '|'. Keys are typed before each call to answer the questions, and
 * onRead snapshots the screen whenever a key is taken, so a test sees each question as it was
 * asked.
 */
#include "ui/pager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "tests/directory_screen_test.h"
#include "tests/environment.h"
#include "tests/run_program.h"
#include "ui/console.h"

namespace {

namespace fs = std::filesystem;

// The row of key hints below the page.
const char kHints[] = "  Y・Enter:はい  N・ESC・SPC:いいえ";

class PagerTest : public DirectoryScreenTest {
 protected:
  // Rows 0 ... 24 but the hint row (23), joined by "|", blank rows at the
  // end dropped.
  std::string shownScreen() const {
    // The first loop finds the last non-blank row other than the hint row; with every row blank,
    // last stays 0 and the blank row 0 gives an empty string.
    std::string text;
    int last = 0;
    for (int y = 0; y < 25; ++y) {
      if (y != 23 && !row(y).empty()) last = y;
    }
    for (int y = 0; y <= last; ++y) {
      if (y != 23) text += (y > 0 ? "|" : "") + row(y);
    }
    return text;
  }
  static std::string numberedLines(int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
  }
  // Each line end becomes '|', so the result ends in '|' and the row after it, such as the
  // question, follows directly.
  static std::string shownLines(int first, int last) {
    std::string text = numberedLines(first, last);
    for (char& c : text) c = c == '\n' ? '|' : c;
    return text;
  }
};

TEST_F(PagerTest, PagesOf23LinesWithTheQuestionAfterEachFullPage) {
  const std::string path = writeFile(dir + "/fifty.txt", numberedLines(1, 50));
  const std::string question = "  " + path + ": 続きを読みますか？[Y/N]";
  std::vector<std::string> shown;
  keys.type({'y', kKeyEnter});
  keys.onRead = [&] { shown.push_back(shownScreen()); };
  EXPECT_TRUE(viewFile(path.c_str())) << "read to the end";
  ASSERT_EQ(2u, shown.size());
  EXPECT_EQ(shownLines(1, 23) + question, shown[0]);
  EXPECT_EQ(shownLines(24, 46) + question, shown[1]);
  EXPECT_EQ(shownLines(47, 49) + "line 50", shownScreen()) << "the rest of the last page cleared";
  EXPECT_EQ(kHints, row(23));
}

TEST_F(PagerTest, NoStopsReading) {
  const std::string path = writeFile(dir + "/fifty.txt", numberedLines(1, 50));
  keys.type({'n'});
  EXPECT_FALSE(viewFile(path.c_str()));
  EXPECT_EQ(shownLines(1, 22) + "line 23", shownScreen());
}

TEST_F(PagerTest, AFullLastPageIsFollowedByAnEmptyOne) {
  const std::string path = writeFile(dir + "/full.txt", numberedLines(1, 23));
  keys.type({'y'});
  EXPECT_TRUE(viewFile(path.c_str()));
  // The 23rd line fills the page and asks; after Yes the page is emptied and the text ends at
  // once, so every page row is cleared.
  EXPECT_EQ("", shownScreen());
}

// The pager reads a file in the code printing reads it in: the setting, or
// under auto the code decided from its first bytes; the screen shows the
// characters whatever the code.
TEST_F(PagerTest, ReadsEachCodeAsPrintingDoes) {
  const std::string text = "日本語のテキスト ｶﾅ\nline 2\n";
  struct Case {
    const char* name;
    InputCode setting;
    std::string bytes;
    std::string shown;
  };
  // The UTF-16 bytes take an explicit length of 16 because they hold zero bytes, at which the
  // literal alone would be cut short.
  const Case kCases[] = {
      {"UTF-8, decided", InputCode::automatic, text, "日本語のテキスト ｶﾅ|line 2"},
      {"UTF-8 with a byte-order mark", InputCode::utf8, "\xEF\xBB\xBF" + text, "日本語のテキスト ｶﾅ|line 2"},
      {"Shift JIS, decided", InputCode::automatic, sjis(text), "日本語のテキスト ｶﾅ|line 2"},
      {"EUC, set", InputCode::euc, "\xC6\xFC\xCB\xDC \x8E\xB6\n", "日本 ｶ"},
      {"JIS, decided", InputCode::automatic, "\x1B$B\x46\x7C\x4B\x5C\x1B(B ok\n", "日本 ok"},
      {"JIS katakana by shift", InputCode::jis, "a\x0E\x36\x0F" "b\n", "aｶb"},
      {"UTF-8 read as Shift JIS when so set", InputCode::shiftJis, "\xE6\x97\xA5\n", "譌･"},
      {"a character with no Shift JIS form", InputCode::utf8, "a\xF0\x9F\x98\x80" "b\n", "a?b"},
      {"UTF-16 with its mark, decided", InputCode::automatic,
       std::string("\xFF\xFE\xE5\x65\x2C\x67\x0D\x00\x0A\x00x\x00\x1A\x00y\x00", 16), "日本|x"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    settings.kanjiCode = c.setting;
    const std::string path = writeFile(dir + "/text.txt", c.bytes);
    EXPECT_TRUE(viewFile(path.c_str()));
    EXPECT_EQ(c.shown, shownScreen());
  }
}

TEST_F(PagerTest, LongLinesTabsAndControlBytes) {
  // With 80 columns, a line of 80 takes its line end along, 100 splits as 80 and 20, and a kanji
  // at column 79 moves whole to the next row. Tabs give 8 blanks before x and 7 more before y at
  // column 16. ESC, BEL and NUL show as '?', the CR shows nothing, and nothing after 'end' shows.
  const std::string text = std::string(80, 'a') + "\n" +             // exactly one row
                           std::string(100, 'b') + "\n" +            // two rows
                           std::string(79, 'c') + sjis("漢") + "d\n" +  // the kanji goes on
                           "\tx\ty\n" +                                // tab stops every 8 columns
                           "esc\x1b[2J bel\x07 nul" + std::string(1, '\0') + "\r\n" +
                           "end\x1a after the end of the text\n";
  const std::string path = writeFile(dir + "/odd.txt", text);
  viewFile(path.c_str());
  EXPECT_EQ(std::string(80, 'a') + "|" + std::string(80, 'b') + "|" + std::string(20, 'b') + "|" +
                std::string(79, 'c') + "|漢d|        x       y|esc?[2J bel? nul?|end",
            shownScreen());
}

TEST_F(PagerTest, AFileThatCannotBeOpenedIsNamedInABox) {
  keys.type({'y'});
  // The error box is on the bottom row and waits for a key, so it is checked when the 'y' is read.
  keys.onRead = [&] { EXPECT_EQ("  " + dir + "/absent: No such file or directory[Y/N]", row(24)); };
  viewFile((dir + "/absent").c_str());
}

TEST_F(PagerTest, WithoutPagerTheBuiltInPagerIsUsed) {
  const ScopedVariable pager("PAGER", std::nullopt);
  // An unset PAGER and one of blanks alone both leave the built-in pager to be used.
  EXPECT_EQ(0, runPager("a.txt"));
  const ScopedVariable blank("PAGER", "  ");
  EXPECT_EQ(0, runPager("a.txt"));
}

// The outside pager gets the file as one argument, whatever its name says.
TEST_F(PagerTest, AHostileFileNameReachesThePagerAsOneArgument) {
  // The script writes each argument it gets, bracketed, to the file that ARGS names, so any
  // splitting shows in the result.
  const std::string fake = writeFile(dir + "/fake-pager", "#!/bin/sh\nprintf '[%s]' \"$@\" > \"$ARGS\"\n");
  fs::permissions(fake, fs::perms::owner_all);
  const ScopedVariable args("ARGS", dir + "/args");
  const ScopedVariable pager("PAGER", fake + " -R");
  const std::string name = dir + "/a;touch pwned;$(touch pwned2) 'q\" *";
  writeFile(name, "text\n");
  moveCursor(0, 24);
  putScreenString("old bottom row");
  EXPECT_EQ(1, runPager(name.c_str()));
  // The words of PAGER become separate arguments, while the file name, with its semicolon, command
  // substitution, quotes and star, arrives whole.
  EXPECT_EQ("[-R][" + name + "]", readFile(dir + "/args"));
  for (const char* made : {"pwned", "pwned2"}) {
    EXPECT_FALSE(fs::exists(made));
    EXPECT_FALSE(fs::exists(dir + "/" + made));
  }
  EXPECT_EQ("", row(24)) << "the bottom row is cleared before the pager runs";
}

}  // namespace
