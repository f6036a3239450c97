#include "ui/shell.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/error_exit.h"
#include "platform/paths.h"
#include "settings/settings.h"
#include "tests/directory_screen_test.h"
#include "tests/run_program.h"
#include "tests/state.h"
#include "ui/app_state.h"
#include "ui/console.h"
#include "ui/file_selector.h"

namespace {

namespace fs = std::filesystem;

const char kBanner[] = "  ZERA(Zerawriter)   Version  2.00 05/28/02";
const char kQuitQuestion[] = "  終了してよろしいですか？[Y/N]";

// Where the highlight of the main menu stands: rows 22 and 23.
std::string menuHighlight(const std::string& top, const std::string& bottom) {
  const std::size_t t = top.find('R');
  const std::size_t b = bottom.find('R');
  if (t != std::string::npos) return "top " + std::to_string(t);
  if (b != std::string::npos) return "bottom " + std::to_string(b);
  return "none";
}

class ShellTest : public DirectoryScreenTest {
 protected:
  std::string highlight() const { return menuHighlight(attributes(22), attributes(23)); }
};

TEST_F(ShellTest, TheStartArgumentNamesADirectoryOrTheFileToPrint) {
  fs::create_directory("doc");
  writeFile("doc/A.TXT", "");
  writeFile("A.TXT", "");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string directory;  // current afterwards
    std::string target;     // empty: none
  };
  const Case kCases[] = {
      {"no argument", {"zera"}, dir, ""},
      {"a drive alone", {"zera", "B:"}, dir, ""},
      {"a drive and a directory", {"zera", "b:" + dir + "/doc"}, dir + "/doc", ""},
      {"a directory", {"zera", "doc"}, dir + "/doc", ""},
      {"a drive and a file", {"zera", "B:" + dir + "/doc/A.TXT"}, dir, dir + "/doc/A.TXT"},
      {"a file here", {"zera", "A.TXT"}, dir, "A.TXT"},
      {"no such file", {"zera", "NONE.TXT"}, dir, ""},
      {"later arguments", {"zera", "A.TXT", dir + "/doc"}, dir, "A.TXT"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, changeDirectory(dir.c_str()));
    targetFile.reset();
    std::vector<char*> argv;
    for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    applyStartArguments(static_cast<int>(c.args.size()), argv.data());
    EXPECT_EQ(c.directory, currentDirectory());
    EXPECT_EQ(c.target, targetFile ? targetFile.get() : "");
  }
  EXPECT_EQ(std::vector<int>{}, recordedErrors()) << "nothing is said about a bad argument";
}

TEST_F(ShellTest, TheMainScreenShowsTheFilesAndTheStyleName) {
  struct Case {
    const char* name;
    std::string target;
    const char* style;
    const char* comment;
    std::vector<std::string> rows;  // rows 0 ... 4
  };
  const std::string longPath = "/" + std::string(60, 'd') + "/file.txt";  // 70 bytes
  const Case kCases[] = {
      {"nothing chosen", "", nullptr, nullptr,
       {kBanner, "  印刷対象ファイル:(none)", "  スタイルファイル:(none)", "", ""}},
      {"a long target shows 61 bytes", longPath, nullptr, "not shown without a style file",
       {kBanner, "  印刷対象ファイル:" + longPath.substr(0, 61), "  スタイルファイル:(none)", "", ""}},
      {"a style file without a name", "a.txt", "/s/S.ZRS", nullptr,
       {kBanner, "  印刷対象ファイル:a.txt", "  スタイルファイル:/s/S.ZRS", "", "  スタイル名:(none)"}},
      {"a style file and its name", "かな.txt", "/s/S.ZRS", "\x95\xB6\x8F\x91",  // 文書 in Shift JIS
       {kBanner, "  印刷対象ファイル:かな.txt", "  スタイルファイル:/s/S.ZRS", "", "  スタイル名:文書"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    targetFile.reset(c.target.empty() ? nullptr : duplicateString(c.target.c_str()));
    styleFile.reset(duplicateString(c.style));
    settings.styleComment.reset(duplicateString(c.comment));
    keys.type({kKeyEscape, 'y'});
    bool first = true;
    keys.onRead = [&] {
      if (!first) return;
      first = false;
      EXPECT_EQ(c.rows, (std::vector<std::string>{row(0), row(1), row(2), row(3), row(4)}));
      EXPECT_EQ(std::string(45, 'R'), attributes(0));
      EXPECT_EQ(".." + std::string(17, 'R'), attributes(1));
      EXPECT_EQ("top 6", highlight());
    };
    runMainLoop();
  }
}

TEST_F(ShellTest, EscAsksToQuitAndNoKeepsTheHighlightOnQuit) {
  std::vector<std::string> shown;
  keys.type({kKeyEscape, 'n', 'q', 'N', KeyLeft, kKeyEscape, kKeyEnter});
  keys.onRead = [&] { shown.push_back(highlight() + "|" + row(24)); };
  runMainLoop();
  EXPECT_EQ((std::vector<std::string>{
                "top 6|",
                std::string("top 6|") + kQuitQuestion,  // ESC asks, as Q does
                "bottom 60|",
                std::string("none|") + kQuitQuestion,  // Q: the item underlined
                "bottom 60|",
                "bottom 42|",
                std::string("bottom 42|") + kQuitQuestion,  // Enter takes the yes
            }),
            shown);
}

TEST_F(ShellTest, AfterAnItemTheHighlightStaysOnIt) {
  std::vector<std::string> shown;
  // Each item's screen is left with ESC; the menu reads every other key.
  keys.type({'h', kKeyEscape, 'p', kKeyEscape, 's', kKeyEscape, 'o', kKeyEscape, kKeyEscape, 'y'});
  keys.onRead = [&] { shown.push_back(highlight()); };
  runMainLoop();
  ASSERT_EQ(10u, shown.size());
  EXPECT_EQ((std::vector<std::string>{"top 6", "top 24", "top 60", "bottom 6", "bottom 24", "bottom 24"}),
            (std::vector<std::string>{shown[0], shown[2], shown[4], shown[6], shown[8], shown[9]}));
}

// The main screen's row of key hints stands on the fourth row from the
// bottom, free in the layout of the main screen and of every settings
// screen; each screen puts its own keys there.
TEST_F(ShellTest, EachScreenNamesItsKeysOnTheHintRow) {
  const std::string mainHints = "  ←→↑↓:項目  Enter:決定  英字:その項目  ESC:終了  Ctrl-Z:中断";
  std::vector<std::string> shown;
  keys.type({'s', kKeyEscape, 'h', kKeyEscape, 'o', kKeyEscape, 'p', kKeyEscape, kKeyEscape, 'y'});
  keys.onRead = [&] { shown.push_back(row(21)); };
  runMainLoop();
  EXPECT_EQ((std::vector<std::string>{
                mainHints,
                "  ↑↓:項目  ←→:選択  数字:入力  TAB:AUTO  Enter:決定  ESC:取消",
                mainHints,
                "  ↑↓:項目  ←→:選択  Ctrl-K:行末まで削除  Enter:決定  ESC:取消",
                mainHints,
                "  ↑↓:項目  ←→:選択  Enter:決定  ESC:取消",
                mainHints,
                "  ↑↓:項目  ←→:選択  TAB:全ページ  F2:プレビュー  Enter:印刷  ESC:取消",
                mainHints,
                mainHints,
            }),
            shown);
}

// A window shrunk below 80 x 24 shows one centred line and takes no key
// until it is large enough again; then the screen it was on comes back laid
// out for the new size, with the text being edited as it was.
TEST_F(ShellTest, AWindowTooSmallWaitsAndTheScreenComesBackWithItsValues) {
  struct Seen {
    int columns, lines;
    std::string centre, styleName, hints, menu, banner;
    std::pair<int, int> cursor;
  };
  std::vector<Seen> seen;
  keys.resize(100, 30);
  keys.type({'o'});
  keys.typeText("Memo");
  keys.resize(70, 20);
  keys.type({'x', kKeyEnter});  // taken by nobody
  keys.resize(80, 24);
  keys.type({'2', kKeyEnter, kKeyEscape, 'y'});
  keys.onRead = [&] {
    const int lines = screen.lines;
    seen.push_back({screen.columns, lines, row(9), lines > 4 ? row(4) : "", row(lines - 4), row(lines - 3),
                    row(0), cursor()});
  };
  runMainLoop();
  ASSERT_EQ(14u, seen.size());
  const std::string banner = kBanner;
  const std::string menu = "      F: ファイル選択   H: ヘッダフッタ   L: スタイル読込   P:   印    刷";
  EXPECT_EQ(100, seen[1].columns) << "the main menu at 100 x 30";
  EXPECT_EQ(menu, seen[1].menu);
  EXPECT_EQ(std::make_pair(6, 27), seen[1].cursor);
  // Read when 'x' came: the window at 70 x 20.
  EXPECT_EQ(70, seen[7].columns);
  EXPECT_EQ(20, seen[7].lines);
  EXPECT_EQ(std::string(19, ' ') + "端末を 80×24 以上にしてください", seen[7].centre);
  EXPECT_EQ("", seen[7].banner);
  // Read when '2' came: back at 80 x 24 on the options screen, mid-edit.
  const Seen& back = seen[10];
  EXPECT_EQ(80, back.columns);
  EXPECT_EQ(24, back.lines);
  EXPECT_EQ(banner, back.banner);
  EXPECT_EQ("  スタイル名    : Memo", back.styleName);
  EXPECT_EQ("  ↑↓:項目  ←→:選択  Enter:決定  ESC:取消", back.hints);
  EXPECT_EQ(menu, back.menu);
  EXPECT_EQ(std::make_pair(22, 4), back.cursor);
  ASSERT_NE(nullptr, settings.styleComment);
  EXPECT_STREQ("Memo2", settings.styleComment.get()) << "the text typed before the shrink kept";
}

TEST_F(ShellTest, ChoosingTheFileToPrint) {
  writeFile("a.txt", "");
  targetFile.reset(duplicateString("elsewhere/x.txt"));
  keys.type({'f', KeyDown, kKeyEnter, kKeyEscape, 'y'});
  std::string shown;
  keys.onRead = [&] { shown = row(1); };
  runMainLoop();
  ASSERT_NE(nullptr, targetFile);
  EXPECT_EQ(dir + "/a.txt", targetFile.get());
  EXPECT_EQ("  印刷対象ファイル:" + dir + "/a.txt", shown);
}

TEST_F(ShellTest, LoadingAStyle) {
  writeFile("S.ZRS", ";Office\n-p A3\n");
  writeFile("T.TXT", "");
  keys.type({'l', KeyDown, kKeyEnter, kKeyEscape, 'y'});
  std::vector<std::string> rows;
  keys.onRead = [&] { rows = {row(2), row(3), row(4)}; };
  runMainLoop();
  ASSERT_NE(nullptr, styleFile);
  EXPECT_EQ(dir + "/S.ZRS", styleFile.get());
  EXPECT_EQ(kPaperA3, settings.paperCode);
  EXPECT_STREQ("Office", styleNameBuffer);
  EXPECT_EQ((std::vector<std::string>{"  スタイルファイル:" + dir + "/S.ZRS", "", "  スタイル名:Office"}), rows);
}

// A style file that is gone by the time it is chosen, or that cannot be
// read, is named in a box; the settings and the style file stay as they
// were.
TEST_F(ShellTest, AStyleThatVanishedOrCannotBeReadIsNamedInABoxAndNothingChanges) {
  struct Case {
    const char* name;
    bool vanish;  // else unreadable
    std::vector<KeyCode> keys;
    std::string box;
  };
  const Case kCases[] = {
      // The selector names it and lists on; ESC leaves it.
      {"gone after the listing", true, {'l', KeyDown, kKeyEnter, 'y', kKeyEscape},
       "  S.ZRS: No such file or directory[Y/N]"},
      {"unreadable", false, {'l', KeyDown, kKeyEnter, 'y'}, "  " + dir + "/S.ZRS: Permission denied[Y/N]"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (!c.vanish && geteuid() == 0) continue;  // root reads everything
    writeFile("S.ZRS", ";Office\n-p A3\n");
    if (!c.vanish) fs::permissions("S.ZRS", fs::perms::none);
    settings.paperCode = kPaperB5;
    for (KeyCode key : c.keys) keys.type({key});
    keys.type({kKeyEscape, 'y'});
    std::vector<std::string> boxes;
    keys.onRead = [&] {
      if (c.vanish && row(1).find("PATH:") != std::string::npos) fs::remove("S.ZRS");
      if (row(24).find("S.ZRS:") != std::string::npos) boxes.push_back(row(24));
    };
    runMainLoop();
    EXPECT_EQ((std::vector<std::string>{c.box}), boxes);
    EXPECT_EQ(nullptr, styleFile);
    EXPECT_EQ(kPaperB5, settings.paperCode);
    fs::remove("S.ZRS");
  }
}

// After the print screen the status row says what became of the print.
TEST_F(ShellTest, TheStatusRowSaysWhyNothingWasPrinted) {
  struct Case {
    const char* name;
    const char* target;
    std::vector<KeyCode> keys;
    std::string status;
  };
  const Case kCases[] = {
      {"no file chosen", nullptr, {'p', kKeyEnter}, "  印刷するファイルが選ばれていません（F: ファイル選択）"},
      {"the print screen cancelled", "a.txt", {'p', kKeyEscape}, "  印刷を取り消しました"},
      {"no to the question", "a.txt", {'p', kKeyEnter, 'n'}, "  印刷を取り消しました"},
  };
  writeFile("a.txt", "text\n");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    targetFile.reset(duplicateString(c.target));
    for (KeyCode key : c.keys) keys.type({key});
    keys.type({kKeyEscape, 'y'});
    std::vector<std::string> bottom;
    keys.onRead = [&] { bottom.push_back(row(24)); };
    runMainLoop();
    ASSERT_LE(2u, bottom.size());
    EXPECT_EQ(c.status, bottom[bottom.size() - 2]) << "on the main screen after the print screen";
  }
}

TEST_F(ShellTest, RegisteringAStyle) {
  struct Case {
    const char* name;
    const char* typed;
    KeyCode answer;
    const char* written;  // file expected afterwards, null: none
  };
  const Case kCases[] = {
      {"no writes nothing", "NEW", 'n', nullptr},
      {"yes writes the style", "NEW", 'y', "NEW.ZRS"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    styleFile.reset();
    std::strcpy(styleNameBuffer, "Memo");
    settings.styleComment.reset(duplicateString("Memo"));
    keys.type({'r', kKeyEnter});  // the new-name entry heads the listing
    keys.typeText(c.typed);
    keys.type({kKeyEnter, c.answer, kKeyEscape, 'y'});
    std::string question;
    keys.onRead = [&] {
      if (row(24).find("登録") != std::string::npos) question = row(24);
    };
    runMainLoop();
    EXPECT_EQ("  登録してよろしいですか？[Y/N]", question);
    if (c.written == nullptr) {
      EXPECT_EQ(nullptr, styleFile);
      EXPECT_FALSE(fs::exists("NEW.ZRS"));
    } else {
      ASSERT_NE(nullptr, styleFile);
      EXPECT_EQ(dir + "/" + c.written, styleFile.get());
      EXPECT_EQ(0u, readFile(c.written).rfind(";Memo\n", 0)) << "the style name first";
    }
  }
}

TEST_F(ShellTest, AStyleThatCannotBeWrittenIsNamedInABox) {
  keys.type({'r', kKeyEnter});
  keys.typeText("nodir/X");
  keys.type({kKeyEnter, 'y', 'y', kKeyEscape, 'y'});
  std::vector<std::string> boxes;
  keys.onRead = [&] {
    if (row(24).find("No such") != std::string::npos) boxes.push_back(row(24));
  };
  runMainLoop();
  EXPECT_EQ((std::vector<std::string>{"  " + dir + "/nodir/X.ZRS: No such file or directory[Y/N]"}), boxes);
  EXPECT_FALSE(fs::exists("nodir"));
}

TEST_F(ShellTest, ErrorCodesShowInABoxNamedByTheStyleFile) {
  installErrorExit(zeraErrorExit);
  styleFile.reset(duplicateString("/styles/S.ZRS"));
  keys.type({'y'});
  keys.onRead = [&] { EXPECT_EQ("  S.ZRS: Invalid argument[Y/N]", row(24)); };
  reportError(EINVAL);
  styleFile.reset();
  keys.type({'y'});
  keys.onRead = [&] { EXPECT_EQ("  Invalid argument[Y/N]", row(24)); };
  reportError(EINVAL);
  EXPECT_EQ(2, console.bells);
}

// text as a regular expression that matches only itself.
std::string literally(const std::string& text) {
  std::string pattern;
  for (char c : text) {
    if (std::strchr("\\^$.|?*+()[]{}", c) != nullptr) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// What the process left as its current directory, after its message.
void reportDirectoryAtExit() { std::fprintf(stderr, "left in %s\n", currentDirectory().c_str()); }

// Not in a scratch directory: the dying child's exit would remove it from
// under the test.
TEST(ShellFatalTest, AFatalErrorRestoresTheStartDirectoryAndEndsWith127) {
  resetAllState();
  const std::string start = currentDirectory();
  saveStartDirectory();
  const std::string expected = "^\a\n: Not enough core\nleft in " + literally(start) + "\n$";
  EXPECT_EXIT(
      {
        std::atexit(reportDirectoryAtExit);
        changeDirectory("/");
        errno = ENOMEM;
        zeraErrorExit(-1);
      },
      testing::ExitedWithCode(127), expected);
  EXPECT_EXIT(
      {
        errno = ENOENT;
        zeraErrorExit(-1);
      },
      testing::ExitedWithCode(127), "^\a\n: No such file or directory\n$");
  resetAllState();
}

}  // namespace
