// End-to-end: the console widgets on a real terminal (see tests/tmux_pane.h).
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "tests/tmux_pane.h"

namespace {

// The widget demo in a pane; mode "fatal" ends it through the fatal path.
class TmuxDemo : public TmuxPane {
 public:
  explicit TmuxDemo(const std::string& mode)
      : TmuxPane(shellQuoted(ZERA_BINARY_DIR "/zera_ui_demo") + " result.txt " + mode) {}
};

const char kMenuTop[] = "      F: ファイル選択   H: ヘッダフッタ   L: スタイル読込   P:   印    刷";
const char kMenuBottom[] = "      S: スタイル設定   O:  オプション    R: スタイル登録   Q:   終    了";

TEST(UiTerminal, WidgetsOnAUtf8TerminalAndTheTerminalRestored) {
  ASSERT_EQ(0, std::system("command -v tmux >/dev/null")) << "tmux is missing (scripts/deps.sh installs it)";
  TmuxDemo demo("");
  ASSERT_TRUE(demo.waitForRow(22, kMenuTop)) << demo.capture();
  EXPECT_EQ(kMenuBottom, demo.screenRows().at(23));
  EXPECT_EQ("  ZERA widgets", demo.screenRows().at(0));
  EXPECT_EQ("6,22\n", demo.cursor());

  demo.send("Right");
  ASSERT_TRUE(demo.waitFor([&] { return demo.cursor() == "24,22\n"; }));
  demo.send("Enter");
  ASSERT_TRUE(demo.waitForRow(1, "  FileName:"));

  // Typed through the input method: kanji become Shift JIS, the emoji has
  // none and is dropped with a bell. Backspace (the terminal's erase byte)
  // deletes backwards.
  demo.send("-l " + shellQuoted("漢字😀ab"));
  ASSERT_TRUE(demo.waitForRow(1, "  FileName: 漢字ab")) << demo.capture();
  demo.send("BSpace");
  ASSERT_TRUE(demo.waitForRow(1, "  FileName: 漢字a")) << demo.capture();
  demo.send("Enter");
  ASSERT_TRUE(demo.waitForRow(24, "  終了してよろしいですか？[Y/N]"));
  demo.send("y");
  ASSERT_TRUE(demo.waitUntilDone());

  EXPECT_EQ("0\n", demo.file("status.txt"));
  const std::string result = demo.file("result.txt");
  EXPECT_NE(std::string::npos, result.find("item 1\nname 8abf8e9a61\nanswer 1\n")) << result;
  EXPECT_EQ(demo.file("before.txt"), demo.file("after.txt"));
}

TEST(UiTerminal, TerminalRestoredWhenTheProgramIsKilled) {
  TmuxDemo demo("");
  ASSERT_TRUE(demo.waitForRow(22, kMenuTop));
  int pid = 0;
  ASSERT_EQ(1, std::sscanf(demo.file("result.txt").c_str(), "pid %d", &pid));
  ASSERT_EQ(0, kill(pid, SIGTERM));
  ASSERT_TRUE(demo.waitUntilDone());
  EXPECT_EQ("143\n", demo.file("status.txt"));  // ended by SIGTERM
  EXPECT_EQ(demo.file("before.txt"), demo.file("after.txt"));
}

TEST(UiTerminal, TerminalRestoredOnTheFatalPath) {
  TmuxDemo demo("fatal");
  ASSERT_TRUE(demo.waitForRow(22, kMenuTop));
  demo.send("q");
  ASSERT_TRUE(demo.waitUntilDone());
  EXPECT_EQ("2\n", demo.file("status.txt"));
  EXPECT_EQ(demo.file("before.txt"), demo.file("after.txt"));
  // The message stands on the user's screen, not on the program's.
  bool shown = false;
  for (const std::string& row : demo.screenRows()) shown = shown || row == "Line size too small";
  EXPECT_TRUE(shown) << demo.capture();
}

}  // namespace
