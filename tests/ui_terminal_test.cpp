// End-to-end: the console widgets on a real terminal. tmux provides the
// terminal (UTF-8, 80 x 25) even where no terminal is attached; keys go in
// with send-keys, the screen comes out with capture-pane. A wrapper script in
// the pane records `stty -a` before and after the program, so that the test
// sees the terminal modes restored on every way out.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class TmuxDemo {
 public:
  explicit TmuxDemo(const std::string& mode) {
    char pattern[] = "/tmp/zera_ui_XXXXXX";
    dir_ = mkdtemp(pattern);
    const std::string demo = ZERA_BINARY_DIR "/zera_ui_demo";
    std::ofstream script(dir_ / "run.sh");
    script << "cd " << quoted(dir_) << "\n"
           << "stty -a > before.txt\n"
           << quoted(demo) << " result.txt " << mode << "\n"
           << "echo $? > status.txt\n"
           << "stty -a > after.txt\n"
           << "touch done\n";
    script.close();
    // The pane stays after the script ends, to show what was left on it.
    tmux("new-session -d -x 80 -y 25 -s demo " + quoted("env LC_ALL=C.UTF-8 LANG=C.UTF-8 sh run.sh") +
         " \\; set-option -w -t demo remain-on-exit on");
  }
  ~TmuxDemo() {
    tmux("kill-server");
    fs::remove_all(dir_);
  }

  int tmux(const std::string& arguments) const {
    const std::string command = "cd " + quoted(dir_) + " && LC_ALL=C.UTF-8 tmux -u -S " + quoted(dir_ / "sock") +
                                " -f /dev/null " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str());
  }
  std::string output(const std::string& arguments) const {
    const std::string command =
        "LC_ALL=C.UTF-8 tmux -u -S " + quoted(dir_ / "sock") + " -f /dev/null " + arguments + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buffer[4096];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
      pclose(p);
    }
    return out;
  }
  std::vector<std::string> screenRows() const {
    std::vector<std::string> rows;
    std::istringstream in(output("capture-pane -p -t demo"));
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
  }
  std::string cursor() const { return output("display-message -p -t demo '#{cursor_x},#{cursor_y}'"); }
  void send(const std::string& keys) const { tmux("send-keys -t demo " + keys); }

  // Waits until the condition holds; a safety deadline turns a hang into a
  // failure. The short settle afterwards lets the program reach its key wait
  // (the screens discard keys typed ahead of their question).
  template <typename Condition>
  bool waitFor(Condition condition) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return true;
  }
  bool waitForRow(int row, const std::string& text) const {
    return waitFor([&] {
      const std::vector<std::string> rows = screenRows();
      return static_cast<int>(rows.size()) > row && rows[row] == text;
    });
  }
  bool waitUntilDone() const {
    return waitFor([&] { return fs::exists(dir_ / "done"); });
  }
  std::string file(const std::string& name) const { return readFile(dir_ / name); }

 private:
  fs::path dir_;
};

const char kMenuTop[] = "      F: ファイル選択   H: ヘッダフッタ   L: スタイル読込   P:   印    刷";
const char kMenuBottom[] = "      S: スタイル設定   O:  オプション    R: スタイル登録   Q:   終    了";

TEST(UiTerminal, WidgetsOnAUtf8TerminalAndTheTerminalRestored) {
  ASSERT_EQ(0, std::system("command -v tmux >/dev/null")) << "tmux is missing (scripts/deps.sh installs it)";
  TmuxDemo demo("");
  ASSERT_TRUE(demo.waitForRow(22, kMenuTop)) << demo.output("capture-pane -p -t demo");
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
  demo.send("-l " + quoted("漢字😀ab"));
  ASSERT_TRUE(demo.waitForRow(1, "  FileName: 漢字ab")) << demo.output("capture-pane -p -t demo");
  demo.send("BSpace");
  ASSERT_TRUE(demo.waitForRow(1, "  FileName: 漢字a")) << demo.output("capture-pane -p -t demo");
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
  EXPECT_TRUE(shown) << demo.output("capture-pane -p -t demo");
}

}  // namespace
