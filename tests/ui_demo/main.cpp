// A small program that runs the console widgets on a real terminal, for the
// end-to-end test: the main menu, a prompt and a question, then it writes
// what was chosen to RESULT_FILE and ends through exitProgram.
//
//   zera_ui_demo RESULT_FILE [fatal]
//
// RESULT_FILE first gets "pid N"; at the end "item N", "name HEX" (the
// typed Shift JIS bytes in hex) and "answer N". With "fatal" the program ends
// through fatalScreenError right after the main menu.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/console.h"
#include "ui/display_text.h"
#include "ui/menus.h"

namespace {

constexpr char kQuitQuestion[] = "終了してよろしいですか？";  // really quit?

void writeResult(const char* path, const char* mode, const char* text) {
  FILE* f = std::fopen(path, mode);
  if (f == nullptr) return;
  std::fputs(text, f);
  std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: zera_ui_demo RESULT_FILE [fatal]\n", stderr);
    return 2;
  }
  char line[256];
  std::snprintf(line, sizeof line, "pid %d\n", static_cast<int>(getpid()));
  writeResult(argv[1], "w", line);

  setupConsole(0);
  initScreenCaps();
  enterScreenMode();
  startKeypadMode();
  checkScreenSize(80, 24);
  putScreenString(screenCaps.capClearScreen);
  putScreenString(screenCaps.capStandoutOn);
  putScreenString("  ZERA widgets  ");
  putScreenString(screenCaps.capStandoutOff);

  const int item = runMainMenu(0);
  if (argc > 2 && std::strcmp(argv[2], "fatal") == 0) fatalScreenError("Line size too small");
  char* name = promptLine("FileName: ");
  const bool answer = askYesNo(sjisLiteral(kQuitQuestion));

  std::snprintf(line, sizeof line, "item %d\nname ", item);
  writeResult(argv[1], "a", line);
  for (const char* p = name != nullptr ? name : ""; *p != 0; ++p) {
    std::snprintf(line, sizeof line, "%02x", static_cast<unsigned char>(*p));
    writeResult(argv[1], "a", line);
  }
  std::snprintf(line, sizeof line, "\nanswer %d\n", answer ? 1 : 0);
  writeResult(argv[1], "a", line);
  std::free(name);
  moveCursor(0, screenCaps.screenLines);
  exitProgram(0);
}
