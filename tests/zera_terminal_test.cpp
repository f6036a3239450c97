// End-to-end: zera itself on a real terminal (see tests/tmux_pane.h).
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/notation.h"

#include "tests/run_program.h"
#include "tests/tmux_pane.h"

namespace {

namespace fs = std::filesystem;

const char kBanner[] = "  ZERA(Zerawriter)   Version  2.00 05/28/02";
const char kMenuTop[] = "      F: ファイル選択   H: ヘッダフッタ   L: スタイル読込   P:   印    刷";
const char kQuitQuestion[] = "  終了してよろしいですか？[Y/N]";

std::string zeraOn(const std::string& directory, const std::string& pager) {
  const std::string environment = pager.empty() ? "env -u PAGER " : "env PAGER=" + shellQuoted(pager) + " ";
  return environment + shellQuoted(ZERA_BINARY_DIR "/zera") + " " + shellQuoted(directory) + " ignored";
}

// Q on the main menu, yes to the question: zera ends with status 0 and
// leaves the terminal as it found it.
void quitFromTheMainMenu(const TmuxPane& pane) {
  pane.send("q");
  ASSERT_TRUE(pane.waitForRow(24, kQuitQuestion)) << pane.capture();
  pane.send("y");
  ASSERT_TRUE(pane.waitUntilDone()) << pane.capture();
  EXPECT_EQ("0\n", pane.file("status.txt"));
  EXPECT_EQ(pane.file("before.txt"), pane.file("after.txt"));
}

// Started on a directory: the file is chosen there with the selector, looked
// at with the built-in pager, shown on the main screen; quitting asks first.
TEST(ZeraTerminal, ChooseAFileThenQuitWithTheTerminalRestored) {
  ASSERT_EQ(0, std::system("command -v tmux >/dev/null")) << "tmux is missing (scripts/deps.sh installs it)";
  const std::string data = fs::canonical(makeScratchDirectory()).string();
  writeFile(data + "/memo.txt", "\x91\xE6\x88\xEA\x8D\x73\nsecond line\n");  // 第一行 in Shift JIS
  fs::create_directory(data + "/sub");
  TmuxPane pane(zeraOn(data, ""));
  ASSERT_TRUE(pane.waitForRow(22, kMenuTop)) << pane.capture();
  EXPECT_EQ(kBanner, pane.screenRows().at(0));
  EXPECT_EQ("  印刷対象ファイル:(none)", pane.screenRows().at(1));

  pane.send("f");
  ASSERT_TRUE(pane.waitForRow(1, "  PATH:" + data)) << pane.capture();
  const std::vector<std::string> rows = pane.screenRows();
  EXPECT_EQ((std::vector<std::string>{" <..>", " <sub>", "  memo.txt"}),
            (std::vector<std::string>{rows.at(2), rows.at(3), rows.at(4)}));
  for (const char* cursor : {"1,3\n", "1,4\n"}) {
    pane.send("Down");
    ASSERT_TRUE(pane.waitFor([&] { return pane.cursor() == cursor; })) << pane.capture();
  }
  pane.send("v");
  ASSERT_TRUE(pane.waitForRow(24, "  閲覧を終了しますか？[Y/N]")) << pane.capture();
  EXPECT_EQ("第一行", pane.screenRows().at(0));
  EXPECT_EQ("second line", pane.screenRows().at(1));
  pane.send("y");
  ASSERT_TRUE(pane.waitForRow(0, kBanner)) << pane.capture();
  pane.send("Enter");
  ASSERT_TRUE(pane.waitForRow(1, "  印刷対象ファイル:" + data + "/memo.txt")) << pane.capture();

  pane.send("Escape");
  ASSERT_TRUE(pane.waitForRow(24, kQuitQuestion)) << pane.capture();
  pane.send("n");
  ASSERT_TRUE(pane.waitFor([&] { return pane.cursor() == "60,23\n"; })) << "the highlight stays on quit";
  quitFromTheMainMenu(pane);
}

// The outside pager gets the terminal as the user keeps it, on the normal
// screen, and the file as its argument; zera takes the terminal back after.
TEST(ZeraTerminal, TheOutsidePagerHasTheTerminalWhileItRuns) {
  const std::string data = fs::canonical(makeScratchDirectory()).string();
  writeFile(data + "/a b;c.txt", "text\n");
  const std::string pager = writeFile(data + "/pager",
                                      "#!/bin/sh\n"
                                      "stty -a > \"$(dirname \"$0\")/during.txt\"\n"
                                      "echo \"paging [$1]\"\n"
                                      "read line\n");
  fs::permissions(pager, fs::perms::owner_all);
  TmuxPane pane(zeraOn(data, pager));
  ASSERT_TRUE(pane.waitForRow(22, kMenuTop)) << pane.capture();
  pane.send("f");
  ASSERT_TRUE(pane.waitForRow(1, "  PATH:" + data)) << pane.capture();
  pane.send("Down");
  ASSERT_TRUE(pane.waitFor([&] { return pane.cursor() == "1,3\n"; })) << pane.capture();
  pane.send("Space");
  ASSERT_TRUE(pane.waitFor([&] {
    for (const std::string& row : pane.screenRows()) {
      if (row == "paging [a b;c.txt]") return true;
    }
    return false;
  })) << pane.capture();
  EXPECT_EQ(pane.file("before.txt"), readFile(data + "/during.txt"));
  pane.send("Enter");
  ASSERT_TRUE(pane.waitForRow(0, kBanner)) << pane.capture();
  EXPECT_EQ("  PATH:" + data, pane.screenRows().at(1));
  pane.send("Escape");
  ASSERT_TRUE(pane.waitForRow(22, kMenuTop)) << pane.capture();
  quitFromTheMainMenu(pane);
}

// Under AddressSanitizer a crash is the sanitizer's report, which ends the
// program with status 1 (the pane asks for that whatever the environment
// says of abort_on_error); without it the signal's default action ends it.
#ifdef __SANITIZE_ADDRESS__
constexpr int kSegvStatus = 1;
#else
constexpr int kSegvStatus = 128 + SIGSEGV;
#endif

// zera ended by a signal on its main menu: the terminal is given back as
// zera found it (modes, the user's screen, the cursor) and the signal still
// ends zera, with its default action. The shell stays in the pane after
// zera, so that the pane's state can be asked (a dead pane hides its cursor).
TEST(ZeraTerminal, EveryFatalSignalGivesTheTerminalBack) {
  struct Case {
    const char* name;
    int signal;
    int status;
  };
  const Case cases[] = {
      {"SIGTERM", SIGTERM, 128 + SIGTERM}, {"SIGHUP", SIGHUP, 128 + SIGHUP},
      {"SIGQUIT", SIGQUIT, 128 + SIGQUIT}, {"SIGABRT (a failed assertion)", SIGABRT, 128 + SIGABRT},
      {"SIGSEGV (a crash)", SIGSEGV, kSegvStatus},
  };
  const std::string data = fs::canonical(makeScratchDirectory()).string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The shell writes its pid and becomes zera; no core files.
    TmuxPane pane("ulimit -c 0; export ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:abort_on_error=0\"; "
                  "sh -c 'echo $$ > zera.pid; exec \"$0\" \"$1\"' " +
                  shellQuoted(ZERA_BINARY_DIR "/zera") + " " + shellQuoted(data) +
                  "; echo $? > zera-status.txt; stty -a > zera-after.txt; touch zera-ended; sleep 60");
    ASSERT_TRUE(pane.waitForRow(22, kMenuTop)) << pane.capture();
    ASSERT_EQ("1\n", pane.query("#{alternate_on}"));
    int pid = 0;
    ASSERT_EQ(1, std::sscanf(pane.file("zera.pid").c_str(), "%d", &pid));
    ASSERT_EQ(0, kill(pid, c.signal));
    ASSERT_TRUE(pane.waitFor([&] { return fs::exists(pane.directory() / "zera-ended"); })) << pane.capture();
    EXPECT_EQ(std::to_string(c.status) + "\n", pane.file("zera-status.txt"));
    EXPECT_EQ(pane.file("before.txt"), pane.file("zera-after.txt"));
    EXPECT_EQ("0\n", pane.query("#{alternate_on}")) << "the user's screen is back";
    EXPECT_EQ("1\n", pane.query("#{cursor_flag}")) << "the cursor shows";
  }
}

// Sends key and waits for the cursor to leave where it stood.
bool moveCursorWith(const TmuxPane& pane, const std::string& key) {
  const std::string from = pane.cursor();
  pane.send(key);
  return pane.waitFor([&] { return pane.cursor() != from; });
}

bool cursorAt(const TmuxPane& pane, const std::string& position) {
  return pane.waitFor([&] { return pane.cursor() == position + "\n"; });
}

// Keys in send-keys notation, and what the screen shows once the program
// took them: row `row` reads `shows`, or, for row kCursor, the cursor stands
// at `shows` ("x,y").
struct Step {
  std::string keys;
  int row;
  std::string shows;
};
constexpr int kCursor = -1;

void runSteps(const TmuxPane& pane, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    SCOPED_TRACE(step.keys);
    pane.send(step.keys);
    const bool shown = step.row == kCursor ? cursorAt(pane, step.shows) : pane.waitForRow(step.row, step.shows);
    ASSERT_TRUE(shown) << pane.capture();
  }
}

// The whole road of a print as a user takes it: settings on the screens, a
// style registered, the job written to a file. zeraf, given that style and
// the same text, writes the same bytes.
TEST(ZeraTerminal, PrintsToAFileWhatZerafPrintsWithTheRegisteredStyle) {
  const std::string data = fs::canonical(makeScratchDirectory()).string();
  std::string text = "\x91\xE6\x88\xEA\x8D\x73\n";  // 第一行 in Shift JIS
  for (int i = 1; i < 100; ++i) text += "line " + std::to_string(i) + "\n";
  writeFile(data + "/memo.txt", text);
  TmuxPane pane("(cd " + shellQuoted(data) + " && " + shellQuoted(ZERA_BINARY_DIR "/zera") + " memo.txt)");
  ASSERT_TRUE(pane.waitForRow(22, kMenuTop)) << pane.capture();
  EXPECT_EQ("  印刷対象ファイル:memo.txt", pane.screenRows().at(1));

  // Style screen: down to "段組印刷" (steps), 2, Enter.
  pane.send("s");
  ASSERT_TRUE(pane.waitForRow(18, "  段組印刷    :   1 段")) << pane.capture();
  for (int i = 0; i < 20 && pane.cursor() != "19,18\n"; ++i) ASSERT_TRUE(moveCursorWith(pane, "Down"));
  const std::vector<Step> twoSteps = {
      {"2", 18, "  段組印刷    :   2 段"},
      {"Enter", kCursor, "6,23"},  // back on the main menu
  };
  ASSERT_NO_FATAL_FAILURE(runSteps(pane, twoSteps));

  // Header/footer screen: "ヘッダの印刷" (print the header) する, then up
  // to the header text, which can be reached now.
  const std::vector<Step> header = {
      {"h", kCursor, "24,10"},
      {"Right", kCursor, "29,10"},
      {"Up", kCursor, "18,4"},
      {"-l " + shellQuoted("見出し %f %p/%P"), 4, "  ヘッダ書式    : 見出し %f %p/%P"},
      {"Enter", kCursor, "24,22"},
  };
  ASSERT_NO_FATAL_FAILURE(runSteps(pane, header));

  // スタイル登録 (register a style) under a new name.
  const std::vector<Step> registerStyle = {
      {"r", 2, "  !!! 新規登録 !!!"},
      {"Enter", 1, "  FileName:"},
      {"-l mystyle", 1, "  FileName: mystyle"},
      {"Enter", 24, "  登録してよろしいですか？[Y/N]"},
      {"y", 2, "  スタイルファイル:" + data + "/mystyle.ZRS"},
  };
  ASSERT_NO_FATAL_FAILURE(runSteps(pane, registerStyle));

  // Print screen: "出力先" (destination) ファイル, a file name, Enter, yes.
  const std::vector<Step> printToAFile = {
      {"p", kCursor, "26,4"},
      {"Right", kCursor, "35,4"},
      {"Down", kCursor, "18,5"},
      {"-l out.lips", 5, "  出力ファイル名: out.lips"},
      {"Enter", 24, "  印刷してよろしいですか？[Y/N]"},
      {"y", kCursor, "60,22"},  // printed, back on the main menu
  };
  ASSERT_NO_FATAL_FAILURE(runSteps(pane, printToAFile));
  EXPECT_EQ("  印刷しました: 1 ページ", pane.screenRows().at(24)) << "no error box; the status row says what was printed";
  quitFromTheMainMenu(pane);

  // The style holds what the screens set, so that the comparison below
  // compares the settings and not two sets of defaults; the header in
  // UTF-8, as a command line has it.
  const std::string style = readFile(data + "/mystyle.ZRS");
  EXPECT_NE(std::string::npos, style.find("-S 2\n")) << style;
  EXPECT_NE(std::string::npos, style.find("-H \"見出し %f %p/%P\"\n")) << style;

  const ProgramRun zeraf =
      runProgram(builtProgram("zeraf"), {"zeraf", "-@", "mystyle.ZRS", "memo.txt"}, {.directory = data});
  ASSERT_EQ(0, zeraf.status) << zeraf.err;
  const std::string printed = readFile(data + "/out.lips");
  EXPECT_NE(std::string::npos, printed.find("line 99\r")) << "the whole text";
  EXPECT_EQ(notationOf(zeraf.out), notationOf(printed));
  EXPECT_TRUE(zeraf.out == printed) << "byte for byte";
}

// Shrunk below 80 x 24 zera asks for room on one centred line; grown again
// it shows the screen it was on, laid out for the size, values and all.
TEST(ZeraTerminal, AResizedWindowIsLaidOutAnew) {
  const std::string data = fs::canonical(makeScratchDirectory()).string();
  TmuxPane pane(zeraOn(data, ""));
  ASSERT_TRUE(pane.waitForRow(22, kMenuTop)) << pane.capture();
  const std::vector<Step> toTheStyleName = {
      {"o", kCursor, "18,4"},
      {"-l Memo", 4, "  スタイル名    : Memo"},
  };
  ASSERT_NO_FATAL_FAILURE(runSteps(pane, toTheStyleName));
  pane.resize(70, 20);
  // The terminal draws "×" one column wide, in the two columns Shift JIS
  // gives it: a blank follows.
  ASSERT_TRUE(pane.waitForRow(9, std::string(19, ' ') + "端末を 80× 24 以上にしてください")) << pane.capture();
  pane.resize(80, 24);
  ASSERT_TRUE(pane.waitForRow(21, kMenuTop)) << pane.capture();
  EXPECT_EQ(kBanner, pane.screenRows().at(0));
  EXPECT_EQ("  スタイル名    : Memo", pane.screenRows().at(4));
  // The arrows too are drawn one column wide each.
  EXPECT_EQ("  ↑ ↓ :項目  ← → :選択  Enter:決定  ESC:取消", pane.screenRows().at(20)) << "the hint row";
  EXPECT_EQ("22,4\n", pane.cursor());
  pane.send("Escape");  // the options screen cancelled; the highlight on its item
  ASSERT_TRUE(pane.waitFor([&] { return pane.cursor() == "24,22\n"; })) << pane.capture();
  pane.resize(80, 25);
  ASSERT_TRUE(pane.waitForRow(22, kMenuTop)) << pane.capture();
  quitFromTheMainMenu(pane);
}

// Ctrl-Z stops zera with the terminal given back as it was; fg brings the
// screen back whole.
TEST(ZeraTerminal, CtrlZSuspendsAndFgRestoresTheScreen) {
  const std::string data = fs::canonical(makeScratchDirectory()).string();
  // An interactive shell in the pane, for job control.
  TmuxPane pane("PS1='$ ' sh -i");
  ASSERT_TRUE(pane.waitForRow(0, "$")) << pane.capture();
  pane.send("-l " + shellQuoted("stty -a > shell.txt; " + zeraOn(data, "")));
  pane.send("Enter");
  ASSERT_TRUE(pane.waitForRow(22, kMenuTop)) << pane.capture();
  pane.send("C-z");
  ASSERT_TRUE(pane.waitFor([&] { return pane.query("#{alternate_on}") == "0\n"; })) << pane.capture();
  pane.send("-l " + shellQuoted("stty -a > stopped.txt"));
  pane.send("Enter");
  ASSERT_TRUE(pane.waitFor([&] { return fs::exists(pane.directory() / "stopped.txt"); })) << pane.capture();
  EXPECT_EQ(pane.file("shell.txt"), pane.file("stopped.txt")) << "the terminal as the shell had it";
  pane.send("-l fg");
  pane.send("Enter");
  ASSERT_TRUE(pane.waitForRow(22, kMenuTop)) << pane.capture();
  const std::vector<std::string> rows = pane.screenRows();
  EXPECT_EQ(kBanner, rows.at(0));
  EXPECT_EQ("  印刷対象ファイル:(none)", rows.at(1));
  pane.send("q");
  ASSERT_TRUE(pane.waitForRow(24, kQuitQuestion)) << pane.capture();
  pane.send("y");
  ASSERT_TRUE(pane.waitFor([&] { return pane.query("#{alternate_on}") == "0\n"; })) << pane.capture();
  pane.send("-l " + shellQuoted("stty -a > ended.txt; exit"));
  pane.send("Enter");
  ASSERT_TRUE(pane.waitUntilDone()) << pane.capture();
  EXPECT_EQ(pane.file("shell.txt"), pane.file("ended.txt"));
}

// Nothing but zera writes on its screen: the option parser's message about
// a bad line of a style file waits until zera has given the terminal back.
TEST(ZeraTerminal, ABadStyleLeavesNoStrayTextOnTheScreen) {
  const std::string data = fs::canonical(makeScratchDirectory()).string();
  writeFile(data + "/BAD.ZRS", ";Bad\n-Z foo\n-p A3\n");
  // The pane waits for a line after zera, so that its screen can be read
  // while it still runs.
  TmuxPane pane(zeraOn(data, "") + "; echo $? > zera-status.txt; read line");
  ASSERT_TRUE(pane.waitForRow(22, kMenuTop)) << pane.capture();
  pane.send("l");
  ASSERT_TRUE(pane.waitForRow(1, "  PATH:" + data)) << pane.capture();
  pane.send("Down");
  ASSERT_TRUE(pane.waitFor([&] { return pane.cursor() == "1,3\n"; })) << pane.capture();
  pane.send("Enter");
  ASSERT_TRUE(pane.waitForRow(24, "  BAD.ZRS: Invalid argument[Y/N]")) << pane.capture();
  pane.send("y");
  ASSERT_TRUE(pane.waitForRow(2, "  スタイルファイル:" + data + "/BAD.ZRS")) << pane.capture();
  EXPECT_EQ(std::string::npos, pane.capture().find("illegal option")) << pane.capture();
  pane.send("q");
  ASSERT_TRUE(pane.waitForRow(24, kQuitQuestion)) << pane.capture();
  pane.send("y");
  EXPECT_TRUE(pane.waitFor([&] { return pane.capture().find(data + "/BAD.ZRS: illegal option -- Z") == 0; }))
      << "said on the user's screen once zera had ended\n" << pane.capture();
  pane.send("Enter");
  ASSERT_TRUE(pane.waitUntilDone()) << pane.capture();
  EXPECT_EQ("0\n", pane.file("zera-status.txt"));
  EXPECT_EQ(pane.file("before.txt"), pane.file("after.txt"));
}

// Keys typed ahead of a screen are kept: a text typed (or pasted) while the
// header screen is still being opened arrives whole.
TEST(ZeraTerminal, KeysTypedAheadArriveWhole) {
  const std::string data = fs::canonical(makeScratchDirectory()).string();
  TmuxPane pane(zeraOn(data, ""));
  ASSERT_TRUE(pane.waitForRow(22, kMenuTop)) << pane.capture();
  const std::string header = "%f  %p/%P  " + std::string(40, 'x');
  pane.send("h Right Up");
  pane.send("-l " + shellQuoted(header));
  ASSERT_TRUE(pane.waitForRow(4, "  ヘッダ書式    : " + header)) << pane.capture();
  pane.send("Escape");
  ASSERT_TRUE(pane.waitFor([&] { return pane.cursor() == "24,22\n"; })) << pane.capture();
  quitFromTheMainMenu(pane);
}

}  // namespace
