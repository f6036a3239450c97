#include "ui/file_selector.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cell_grid.h"
#include "platform/paths.h"
#include "platform/sjis_text.h"
#include "tests/directory_screen_test.h"
#include "tests/environment.h"
#include "tests/run_program.h"
#include "ui/console.h"

namespace {

namespace fs = std::filesystem;

const char kHelpLine[] = "   RET: 決定, ESC: 中止, SPC: 閲覧, BS: 親DIRへ移動, /: DIR変更, L: DRIVE変更";

// On the 25-line screen: 21 entries a column, 105 a page.
std::pair<int, int> cellOf(int index) {
  const int k = index % 105;
  return {k / 21 * 16 + 1, k % 21 + 2};
}

class SelectorTest : public DirectoryScreenTest {
 protected:
  // Makes empty files, and directories for names that end in "/".
  static void make(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      if (name.back() == '/') {
        fs::create_directories(name);
      } else {
        writeFile(name, "");
      }
    }
  }
  static void makeNumbered(int count) {
    for (int i = 0; i < count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "f%03d", i);
      writeFile(name, "");
    }
  }

  // The text shown in the cell of entry index (UTF-8, blanks trimmed).
  std::string entryAt(int index) const {
    const auto [x, y] = cellOf(index);
    std::string text = gridRowText(screen, y).substr(x, 15);
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, text.find_first_not_of(' '));
    return utf8FromSjis(text);
  }
  // True when the cell under the cursor is highlighted.
  bool cursorHighlighted() const { return cellAt(screen, screen.cursorX, screen.cursorY).attribute == 0x70; }

};

TEST_F(SelectorTest, DirectoriesFirstThenFilesEachInByteOrder) {
  make({"b.txt", "A.TXT", "SUB/", "sub2/", "1dir/", "_x/"});
  keys.type({kKeyEscape});
  keys.onRead = [&] {
    EXPECT_EQ("  PATH:" + dir, row(1));
    EXPECT_EQ("..RRRRR", attributes(1));
    const std::vector<std::string> rows = {row(2), row(3), row(4), row(5), row(6), row(7), row(8), row(9)};
    EXPECT_EQ((std::vector<std::string>{" <..>", " <1dir>", " <SUB>", " <_x>", " <sub2>", "  A.TXT", "  b.txt", ""}),
              rows);
    EXPECT_EQ(".RRRR", attributes(2));
    EXPECT_EQ(kHelpLine, row(23));
    EXPECT_EQ(".." + std::string(76, 'R'), attributes(23));
    EXPECT_EQ(std::pair(1, 2), cursor());
  };
  EXPECT_EQ(nullptr, selectFile(nullptr, nullptr, false));
  EXPECT_EQ(dir, currentDirectory());
}

TEST_F(SelectorTest, OnePageHolds105EntriesThe106thStartsTheNext) {
  makeNumbered(104);  // with ".." 105 entries
  keys.type({kKeyCtrlC, kKeyEscape});
  keys.onRead = [&] {
    EXPECT_EQ("f103", entryAt(104));
    EXPECT_EQ(std::pair(1, 2), cursor()) << "no page to go to";
  };
  EXPECT_EQ(nullptr, selectFile(nullptr, nullptr, false));

  writeFile("f104", "");
  std::vector<std::string> shown;
  keys.type({kKeyCtrlC, kKeyCtrlR, kKeyEscape});
  keys.onRead = [&] {
    shown.push_back(entryAt(0) + "|" + entryAt(1) + "|" + std::to_string(cursor().first) + "," +
                    std::to_string(cursor().second) + (cursorHighlighted() ? " highlighted" : ""));
  };
  EXPECT_EQ(nullptr, selectFile(nullptr, nullptr, false));
  EXPECT_EQ((std::vector<std::string>{
                "<..>|f000|1,2 highlighted",
                "f104||1,2 highlighted",  // page 2: entry 105 alone
                "<..>|f000|1,2 highlighted",
            }),
            shown);
}

TEST_F(SelectorTest, CursorKeysStopAtTheEnds) {
  makeNumbered(49);  // with ".." 50 entries
  struct Step {
    KeyCode key;
    int expect;  // entry under the cursor afterwards
  };
  const Step kSteps[] = {
      {KeyUp, 0},   {KeyLeft, 0},   {kKeyCtrlR, 0},  {KeyRight, 21}, {KeyRight, 42},
      {KeyRight, 42},  // fewer than 21 entries follow
      {KeyUp, 41},  {KeyUp, 40},    {KeyRight, 40}, {KeyDown, 41}, {kKeyCtrlC, 41},
      {kKeyCtrlP, 40}, {kKeyCtrlN, 41}, {kKeyCtrlB, 20}, {kKeyCtrlF, 41},
      {KeyDown, 42}, {KeyDown, 43}, {KeyDown, 44}, {KeyDown, 45}, {KeyDown, 46}, {KeyDown, 47}, {KeyDown, 48},
      {KeyDown, 49}, {KeyDown, 49},
  };
  std::vector<std::pair<int, int>> cursors;
  for (const Step& step : kSteps) keys.type({step.key});
  keys.type({kKeyEscape});
  keys.onRead = [&] {
    cursors.push_back(cursor());
    EXPECT_TRUE(cursorHighlighted());
    // Exactly one entry is highlighted.
    int reversed = 0;
    for (int y = 2; y <= 22; ++y) {
      const std::string a = attributes(y);
      reversed += static_cast<int>(std::count(a.begin(), a.end(), 'R'));
    }
    EXPECT_EQ(cursor() == cellOf(0) ? 4 : 5, reversed) << "\"<..>\" or \" fNNN\"";
  };
  EXPECT_EQ(nullptr, selectFile(nullptr, nullptr, false));
  std::vector<std::pair<int, int>> expected = {cellOf(0)};
  for (const Step& step : kSteps) expected.push_back(cellOf(step.expect));
  EXPECT_EQ(expected, cursors);
}

TEST_F(SelectorTest, StyleListingsShowOnlyNamesEndingInZrs) {
  make({"A.ZRS", "B.Z.ZRS", "C.ZRS.BAK", "D", "e.zrs", "X.BAK/"});
  std::vector<std::string> names;
  for (const DirEntry& entry : listDirEntries("ZRS", false)) names.push_back(entry.name);
  EXPECT_EQ((std::vector<std::string>{"..", "X.BAK", "A.ZRS", "B.Z.ZRS"}), names);
}

TEST_F(SelectorTest, ANewNameGetsTheStyleExtension) {
  struct Case {
    const char* typed;
    const char* expect;  // after the directory and "/"; null: none chosen
  };
  const Case kCases[] = {
      {"MYSTYLE", "MYSTYLE.ZRS"},
      {"MY.TXT", "MY.ZRS"},
      {"sub.d/X", "sub.d/X.ZRS"},
      {"文書", "文書.ZRS"},  // typed in Shift JIS, named in UTF-8
      {"", nullptr},
  };
  make({"A.ZRS"});
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed);
    keys.type({kKeyEnter});
    keys.typeText(sjis(c.typed));
    keys.type({kKeyEnter});
    if (c.expect == nullptr) keys.type({kKeyEscape});  // the listing again
    bool first = true;
    keys.onRead = [&] {
      if (!first) return;
      first = false;
      EXPECT_EQ("  !!! 新規登録 !!!", row(2));
      EXPECT_EQ("." + std::string(17, 'R'), attributes(2));
      EXPECT_EQ(" <..>", row(3));
    };
    const OwnedText chosen = selectFile(nullptr, "ZRS", true);
    if (c.expect == nullptr) {
      EXPECT_EQ(nullptr, chosen);
    } else {
      ASSERT_NE(nullptr, chosen);
      EXPECT_EQ(dir + "/" + c.expect, chosen.get());
    }
  }
}

TEST_F(SelectorTest, ChoosingAFileGivesItsCompletePath) {
  make({"sub/", "sub/in.txt", "a.txt"});
  keys.type({KeyDown, kKeyEnter, KeyDown, kKeyEnter});
  const OwnedText chosen = selectFile(nullptr, nullptr, false);
  ASSERT_NE(nullptr, chosen);
  EXPECT_EQ(dir + "/sub/in.txt", chosen.get());
  EXPECT_EQ(dir, currentDirectory()) << "the caller's directory is current again";
}

TEST_F(SelectorTest, TheParentIsListedWithTheCursorOnTheDirectoryJustLeft) {
  make({"aaa/", "sub/", "zzz/"});
  ASSERT_EQ(0, changeDirectory("sub"));
  std::vector<std::string> shown;
  keys.type({KeyBackspace, kKeyEscape});
  keys.onRead = [&] { shown.push_back(row(1) + "|" + entryAt(cursor().second - 2) + "|" + attributes(4)); };
  EXPECT_EQ(nullptr, selectFile(nullptr, nullptr, false));
  EXPECT_EQ((std::vector<std::string>{"  PATH:" + dir + "/sub|<..>|", "  PATH:" + dir + "|<sub>|.RRRRR"}), shown);
  EXPECT_EQ(dir + "/sub", currentDirectory());
}

TEST_F(SelectorTest, TheParentOfTheRootIsTheRoot) {
  ASSERT_EQ(0, changeDirectory("/"));
  std::vector<std::string> shown;
  keys.type({KeyBackspace, kKeyEscape});
  keys.onRead = [&] {
    const std::string rowText = gridRowText(screen, cursor().second).substr(cursor().first, 4);
    shown.push_back(row(1) + "|" + rowText + (cursorHighlighted() ? " highlighted" : ""));
  };
  EXPECT_EQ(nullptr, selectFile(nullptr, nullptr, false));
  ASSERT_EQ(2u, shown.size());
  EXPECT_EQ("  PATH:/|<..> highlighted", shown[1]);
}

TEST_F(SelectorTest, ARememberedPathOpensItsDirectoryWithTheCursorOnIt) {
  makeNumbered(105);  // with ".." 106 entries: f104 opens page 2
  make({"sub/"});
  const struct {
    std::string path;
    std::pair<int, int> cursor;
    bool highlighted;
  } kCases[] = {
      {dir + "/f104", cellOf(106), true},  // after ".." and "<sub>"
      {dir + "/f050", cellOf(52), true},
      {dir + "/absent", cellOf(105), false},  // the last page, nothing marked
      {"B:" + dir + "/f000", cellOf(2), true},
  };
  ASSERT_EQ(0, changeDirectory("sub"));
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    keys.type({kKeyEscape});
    keys.onRead = [&] {
      EXPECT_EQ("  PATH:" + dir, row(1));
      EXPECT_EQ(c.cursor, cursor());
      EXPECT_EQ(c.highlighted, cursorHighlighted());
    };
    EXPECT_EQ(nullptr, selectFile(c.path.c_str(), nullptr, false));
    EXPECT_EQ(dir + "/sub", currentDirectory());
  }
  // A name without a directory: the current directory, the first page.
  keys.type({kKeyEscape});
  keys.onRead = [&] {
    EXPECT_EQ("  PATH:" + dir + "/sub", row(1));
    EXPECT_EQ(cellOf(0), cursor());
  };
  EXPECT_EQ(nullptr, selectFile("in.txt", nullptr, false));
}

TEST_F(SelectorTest, TheDirectoryPromptGoesWhereItIsToldOrSaysWhy) {
  make({"sub/", "sub/in.txt"});
  std::vector<std::string> shown;
  keys.type({'/'});
  keys.typeText("x:" + dir + "/sub");
  keys.type({kKeyEnter, 'L'});
  keys.typeText("nosuch");
  keys.type({kKeyEnter, 'n', 'y', kKeyEscape});
  keys.onRead = [&] { shown.push_back(row(1) + "|" + row(24)); };
  EXPECT_EQ(nullptr, selectFile(nullptr, nullptr, false));
  // Keep the screens at the keys that are not typed text.
  std::vector<std::string> decisions;
  for (const std::string& s : shown) {
    if (decisions.empty() || decisions.back() != s) decisions.push_back(s);
  }
  const std::string box = "  nosuch: No such file or directory[Y/N]";
  const std::string sub = "  PATH:" + dir + "/sub|";
  EXPECT_EQ(sub, shown[shown.size() - 1]);  // listed again after the box
  // The prompt took row 1; the box is shown until answered yes.
  EXPECT_EQ("|" + box, shown[shown.size() - 2]);
  EXPECT_EQ("|" + box, shown[shown.size() - 3]);
  EXPECT_NE(decisions.end(), std::find(decisions.begin(), decisions.end(), "  PATH:" + dir + "|"));
  EXPECT_NE(decisions.end(), std::find(decisions.begin(), decisions.end(), sub));
  EXPECT_EQ(dir, currentDirectory());
}

TEST_F(SelectorTest, TheLongListingShowsPermissionsSizeAndTime) {
  const ScopedVariable zone("TZ", "UTC");
  tzset();
  struct ZoneBack {
    ~ZoneBack() { tzset(); }  // after the variable is put back
  } zoneBack;
  make({"sub/"});
  writeFile("a.txt", "hello");
  fs::permissions("a.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::permissions("sub", fs::perms::owner_all | fs::perms::group_read);
  std::tm when{};
  when.tm_year = 102;
  when.tm_mon = 4;
  when.tm_mday = 28;
  when.tm_hour = 12;
  when.tm_min = 34;
  const utimbuf times{timegm(&when), timegm(&when)};
  ASSERT_EQ(0, utime("a.txt", &times));

  std::vector<std::string> shown;
  keys.type({kKeyTab, KeyDown, KeyDown, kKeyTab, kKeyEscape});
  keys.onRead = [&] { shown.push_back(row(1).substr(0, 3) + "|" + row(24)); };
  EXPECT_EQ(nullptr, selectFile(nullptr, nullptr, false));
  ASSERT_EQ(5u, shown.size());
  EXPECT_EQ("  P|", shown[0]);
  EXPECT_EQ(" +P|drwx", shown[1].substr(0, 8));  // ".." has the facts of "."
  EXPECT_EQ(" +P|drwxrwxrwx ", shown[2].substr(0, 15));
  EXPECT_EQ(" +P|-rw-rw-rw-        5 102-05-28 12:34 a.txt", shown[3]);
  EXPECT_EQ("  P|", shown[4]);
}

TEST_F(SelectorTest, TheLongListingStaysOnFromOneRunToTheNext) {
  keys.type({kKeyTab, kKeyEscape});
  EXPECT_EQ(nullptr, selectFile(nullptr, nullptr, false));
  keys.type({kKeyEscape});
  keys.onRead = [&] { EXPECT_EQ(" +PATH:" + dir, row(1)); };
  EXPECT_EQ(nullptr, selectFile(nullptr, nullptr, false));
}

TEST_F(SelectorTest, AStyleListingShowsTheCommentLineOfEachStyle) {
  writeFile("A.ZRS", ";Office memo\n-p A3\n");
  writeFile("B.ZRS", "-p A4\n");
  writeFile("C.ZRS", ";" + std::string(100, 'c') + "\n");
  writeFile("D.ZRS", ";\x1b[2J\x82\xA0\r\n");
  fs::create_symlink("gone", "E.ZRS");
  std::vector<std::string> shown;
  keys.type({kKeyTab, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, 'y', kKeyEscape});
  keys.onRead = [&] { shown.push_back(row(24)); };
  EXPECT_EQ(nullptr, selectFile(nullptr, "ZRS", false));
  EXPECT_EQ((std::vector<std::string>{
                "",                     // before TAB
                "",                     // ".."
                "Office memo",          // A.ZRS
                "",                     // B.ZRS: no comment line
                std::string(78, 'c'),   // C.ZRS: the first 79 bytes of the line
                "?[2Jあ",               // D.ZRS: a control byte shows as '?'
                "  E.ZRS: No such file or directory[Y/N]",
                "",                     // E.ZRS again, after the box
            }),
            shown);
}

TEST_F(SelectorTest, NamesThatWouldBreakTheScreenShowSafely) {
  make({"bad\x1b[2Jname", "new\nline", "かな漢字.txt", "a_very_long_file_name.txt", "\x82\xA0.txt",
        "a_very_long_directory/"});
  keys.type({kKeyEscape});
  keys.onRead = [&] {
    const std::vector<std::string> rows = {row(2), row(3), row(4), row(5), row(6), row(7), row(8), row(9)};
    EXPECT_EQ((std::vector<std::string>{" <..>", " <a_very_long_~>", "  a_very_long_f~", "  bad?[2Jname",
                                        "  new?line", "  あ.txt", "  かな漢字.txt", ""}),
              rows);
    EXPECT_EQ("  PATH:" + dir, row(1));
  };
  EXPECT_EQ(nullptr, selectFile(nullptr, nullptr, false));
}

TEST_F(SelectorTest, ADirectoryWithNothingToListTakesKeysWithoutFailing) {
  make({"gone/"});
  ASSERT_EQ(0, changeDirectory("gone"));
  fs::remove(dir + "/gone");  // a removed directory lists nothing, not even ".."
  std::string name = "x";
  keys.type({KeyDown, KeyRight, kKeyCtrlC, kKeyEnter, 'V', kKeyTab, kKeyTab, kKeyEscape});
  EXPECT_EQ(-1, runSelector(name, nullptr, nullptr, false));
  keys.type({KeyBackspace});
  EXPECT_EQ(1, runSelector(name, nullptr, "absent", false));
  EXPECT_EQ("..", name);
  keys.type({kKeyEnter, kKeyEnter});
  EXPECT_EQ(1, runSelector(name, "ZRS", nullptr, true)) << "the new-name entry alone; no name typed";
  EXPECT_EQ(".", name);
}

TEST_F(SelectorTest, ViewingAFileAndComingBack) {
  ScopedVariable pager("PAGER", std::nullopt);
  make({"sub/"});
  writeFile("a.txt", "first line\nsecond line\n");
  std::vector<std::string> shown;
  keys.type({'V', KeyDown, 'v', KeyDown, ' ', kKeyEnter, kKeyEscape});
  keys.onRead = [&] { shown.push_back(row(0) + "|" + row(1) + "|" + row(24)); };
  EXPECT_EQ(nullptr, selectFile(nullptr, nullptr, false));
  const std::string banner = "  ZERA(Zerawriter)   Version  2.00 05/28/02";
  EXPECT_EQ((std::vector<std::string>{
                "|  PATH:" + dir + "|",  // on ".." (a directory): V does nothing
                "|  PATH:" + dir + "|",
                "|  PATH:" + dir + "|",
                "|  PATH:" + dir + "|",
                "|  PATH:" + dir + "|",  // on "<sub>"
                "first line|second line|  閲覧を終了しますか？[Y/N]",
                banner + "|  PATH:" + dir + "|",
            }),
            shown);
}

}  // namespace
