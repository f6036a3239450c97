// zeraview: renders a LIPS job of this system to PDF and PNG, or draws it in
// the terminal.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/cell_grid.h"
#include "platform/console.h"
#include "platform/terminal.h"
#include "platform/version.h"
#include "preview/zeraview.h"

namespace {

constexpr int kDefaultColumns = 80;
constexpr int kDefaultLines = 24;

// A positive number from the environment, or 0.
int fromEnvironment(const char* name) {
  const char* text = std::getenv(name);
  if (!text || !*text) return 0;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  return *end == '\0' && value > 0 && value < 10000 ? static_cast<int>(value) : 0;
}

// The terminal's size: COLUMNS and LINES where they are set (they override
// the terminal's own for the programs that read them), else what the console
// terminal says, else 80 x 24; and its cells' pixels where it tells them.
void measureTerminal(TermView& view) {
  int columns = 0, lines = 0, width = 0, height = 0;
  if (!readTerminalSize(columns, lines) || columns <= 0 || lines <= 0) columns = lines = 0;
  if (int c = fromEnvironment("COLUMNS")) columns = c;
  if (int l = fromEnvironment("LINES")) lines = l;
  view.columns = columns > 0 ? columns : kDefaultColumns;
  view.rows = lines > 0 ? lines : kDefaultLines;
  view.cellWidth = view.cellHeight = 0;
  int terminalColumns = 0, terminalLines = 0;
  if (readTerminalPixels(width, height) && readTerminalSize(terminalColumns, terminalLines) && terminalColumns > 0 &&
      terminalLines > 0) {
    view.cellWidth = width / terminalColumns;
    view.cellHeight = height / terminalLines;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (answerVersion(argc, argv, "zeraview")) return 0;
  ViewOptions options;
  std::string error;
  if (parseViewOptions(argc, argv, options, error) != 0) {
    std::fprintf(stderr, "zeraview: %s\n%s", error.c_str(), kViewUsage);
    return kViewBadUsage;
  }
  if (options.help) {
    std::fputs(kViewUsage, stdout);
    return kViewOk;
  }
  if (!options.term) return runZeraview(options, stderr);

  TermSetup term;
  const bool haveConsole = openConsole() == 0;
  term.screen.view.kind = detectTermKind(environ);
  term.screen.measure = measureTerminal;
  measureTerminal(term.screen.view);
  term.interactive = haveConsole && isConsole(STDIN_FILENO) && isConsole(STDOUT_FILENO);
  if (term.interactive) {
    saveTerminalModes();
    screen.cursorVisible = false;  // the cell grid stays blank under the pages
    term.keys = &terminalKeySource();
    term.programMode = setProgramMode;
  }
  return runZeraview(options, stderr, &term);
}
