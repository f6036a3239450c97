#include "tests/tmux_pane.h"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

std::string shellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

TmuxPane::TmuxPane(const std::string& command) {
  char pattern[] = "/tmp/zera_ui_XXXXXX";
  dir_ = mkdtemp(pattern);
  std::ofstream script(dir_ / "run.sh");
  script << "cd " << shellQuoted(dir_) << "\n"
         << "stty -a > before.txt\n"
         << command << "\n"
         << "echo $? > status.txt\n"
         << "stty -a > after.txt\n"
         << "touch done\n";
  script.close();
  // The pane stays after the script ends, to show what was left on it.
  tmux("new-session -d -x 80 -y 25 -s demo " + shellQuoted("env LC_ALL=C.UTF-8 LANG=C.UTF-8 sh run.sh") +
       " \\; set-option -w -t demo remain-on-exit on");
}

TmuxPane::~TmuxPane() {
  tmux("kill-server");
  fs::remove_all(dir_);
}

int TmuxPane::tmux(const std::string& arguments) const {
  const std::string command = "cd " + shellQuoted(dir_) + " && LC_ALL=C.UTF-8 tmux -u -S " +
                              shellQuoted(dir_ / "sock") + " -f /dev/null " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str());
}

std::string TmuxPane::output(const std::string& arguments) const {
  const std::string command =
      "LC_ALL=C.UTF-8 tmux -u -S " + shellQuoted(dir_ / "sock") + " -f /dev/null " + arguments + " 2>/dev/null";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

std::vector<std::string> TmuxPane::screenRows() const {
  std::vector<std::string> rows;
  std::istringstream in(capture());
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

std::string TmuxPane::capture() const { return output("capture-pane -p -t demo"); }

std::string TmuxPane::cursor() const { return query("#{cursor_x},#{cursor_y}"); }

std::string TmuxPane::query(const std::string& format) const {
  return output("display-message -p -t demo " + shellQuoted(format));
}

void TmuxPane::send(const std::string& keys) const { tmux("send-keys -t demo " + keys); }

void TmuxPane::resize(int columns, int lines) const {
  tmux("resize-window -t demo -x " + std::to_string(columns) + " -y " + std::to_string(lines));
}

bool TmuxPane::waitFor(const std::function<bool()>& condition) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return true;
}

bool TmuxPane::waitForRow(int row, const std::string& text) const {
  return waitFor([&] {
    const std::vector<std::string> rows = screenRows();
    return static_cast<int>(rows.size()) > row && rows[row] == text;
  });
}

bool TmuxPane::waitUntilDone() const {
  return waitFor([&] { return fs::exists(dir_ / "done"); });
}

std::string TmuxPane::file(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
