// End-to-end: zera itself on a real terminal (see tests/tmux_pane.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

}  // namespace
