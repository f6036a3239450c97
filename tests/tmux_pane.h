// A real terminal for end-to-end tests of the interactive programs: a tmux
// pane (UTF-8, 80 x 25) that exists even where no terminal is attached. Keys
// go in with send-keys, the screen comes out with capture-pane. A wrapper
// script in the pane records `stty -a` before and after the program, so that
// a test sees the terminal modes restored on every way out.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Shell text as one single-quoted word.
std::string shellQuoted(const std::string& s);

class TmuxPane {
 public:
  // Runs command (shell text) in a fresh directory of its own, which then
  // holds before.txt, after.txt (stty -a), status.txt (the exit status) and
  // done (when the command has ended).
  explicit TmuxPane(const std::string& command);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // The pane's rows as UTF-8 text, blanks at their ends dropped.
  std::vector<std::string> screenRows() const;
  // The whole pane, for failure messages.
  std::string capture() const;
  // Cursor as "x,y\n".
  std::string cursor() const;
  // A tmux format about the pane ("#{alternate_on}"), with its line end.
  std::string query(const std::string& format) const;
  // Keys in tmux's send-keys notation ("Enter", "Down", "-l text").
  void send(const std::string& keys) const;
  // Makes the window columns x lines, as a user dragging its corner.
  void resize(int columns, int lines) const;

  // Wait until the condition holds (a safety deadline turns a hang into a
  // failure, false). The short settle afterwards lets the program reach its
  // key wait: the screens discard keys typed ahead of their question.
  bool waitFor(const std::function<bool()>& condition) const;
  bool waitForRow(int row, const std::string& text) const;
  bool waitUntilDone() const;

  const std::filesystem::path& directory() const { return dir_; }
  std::string file(const std::string& name) const;

 private:
  int tmux(const std::string& arguments) const;
  std::string output(const std::string& arguments) const;
  std::filesystem::path dir_;
};
