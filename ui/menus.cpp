#include "ui/menus.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/error_exit.h"
#include "ui/console.h"
#include "ui/display_text.h"
#include "ui/keyboard.h"
#include "ui/text_field.h"

namespace {


struct MenuItem {
  char key;
  const char* label;  // UTF-8 literal, 12 columns on the screen
};

constexpr MenuItem kMainMenu[] = {
    {'F', "ファイル選択"},  // choose file
    {'H', "ヘッダフッタ"},  // header, footer
    {'L', "スタイル読込"},  // load style
    {'P', "  印    刷  "},  // print
    {'S', "スタイル設定"},  // style settings
    {'O', " オプション "},  // options
    {'R', "スタイル登録"},  // register style
    {'Q', "  終    了  "},  // quit
};
constexpr int kMenuItems = 8;
constexpr int kMenuRowItems = 4;
constexpr int kQuitItem = 7;
constexpr int kMenuColumn = 6;        // of the first item
constexpr int kMenuItemSpacing = 18;  // columns from one item to the next

enum class ItemLook { Plain, Highlighted, Underlined };

int itemColumn(int i) { return (i % kMenuRowItems) * kMenuItemSpacing + kMenuColumn; }
int itemRow(int i) { return i / kMenuRowItems + screenCaps.screenLines - 3; }

void drawItem(int i, ItemLook look) {
  moveCursor(itemColumn(i), itemRow(i));
  if (look == ItemLook::Highlighted) putScreenString(screenCaps.capStandoutOn);
  if (look == ItemLook::Underlined) putScreenString(screenCaps.capUnderlineOn);
  screenPrintf("%c: %s", kMainMenu[i].key, sjisLiteral(kMainMenu[i].label));
  if (look == ItemLook::Highlighted) putScreenString(screenCaps.capStandoutOff);
  if (look == ItemLook::Underlined) putScreenString(screenCaps.capUnderlineOff);
}

struct ErrorText {
  int number;
  const char* text;
};

// The texts zera shows for these numbers, whatever the platform's library
// calls them; other numbers get the library's own text.
constexpr ErrorText kErrorTexts[] = {
    {0, "Error 0"},
    {ENOENT, "No such file or directory"},
    {E2BIG, "Arg list too long"},
    {ENOEXEC, "Exec format error"},
    {EBADF, "Bad file number"},
    {ENOMEM, "Not enough core"},
    {EACCES, "Permission denied"},
    {EEXIST, "File exists"},
    {EXDEV, "Cross-device link"},
    {ENODEV, "No such device"},
    {EINVAL, "Invalid argument"},
    {EMFILE, "Too many open files"},
    {ENOSPC, "No space left on device"},
    {EDOM, "Math argument"},
    {ERANGE, "Result too large"},
};

}  // namespace

int runMainMenu(int firstItem) {
  int selected = std::clamp(firstItem, 0, kMenuItems - 1);
  for (int i = 0; i < kMenuItems; ++i) drawItem(i, i == selected ? ItemLook::Highlighted : ItemLook::Plain);
  int shown = selected;
  for (;;) {
    if (selected != shown) {
      drawItem(selected, ItemLook::Highlighted);
      drawItem(shown, ItemLook::Plain);
      shown = selected;
    }
    moveCursor(itemColumn(selected), itemRow(selected));
    flushScreen();
    flushKeyboard();
    const KeyCode key = foldLetterCase(arrowOfControlKey(readKey()));
    for (int i = 0; i < kMenuItems; ++i) {
      if (key == kMainMenu[i].key) {
        drawItem(i, ItemLook::Underlined);
        flushScreen();
        return i;
      }
    }
    switch (key) {
      case KeyLeft:
        selected = (selected + kMenuItems - 1) % kMenuItems;
        break;
      case KeyRight:
        selected = (selected + 1) % kMenuItems;
        break;
      case KeyDown:
        if (selected < kMenuRowItems) selected += kMenuRowItems;
        break;
      case KeyUp:
        if (selected >= kMenuRowItems) selected -= kMenuRowItems;
        break;
      case kKeyEscape:
        return kQuitItem;
      case kKeyEnter:
        drawItem(selected, ItemLook::Underlined);
        flushScreen();
        return selected;
      default:
        break;
    }
  }
}

bool askYesNo(const char* question) {
  const int bottom = screenCaps.screenLines - 1;
  const int length = static_cast<int>(std::strlen(question));
  bool yes = true;
  clearRowFrom(0, bottom);
  putScreenString("  ");
  writeHighlighted(question);
  moveCursor(2 + length, bottom);
  writeHighlighted("[Y/N]");
  flushScreen();
  for (bool answered = false; !answered;) {
    flushKeyboard();
    moveCursor(yes ? length + 3 : length + 5, bottom);  // on the "Y" or the "N"
    flushScreen();
    switch (foldLetterCase(arrowOfControlKey(readKey()))) {
      case KeyLeft:
        yes = true;
        break;
      case KeyRight:
        yes = false;
        break;
      case 'Y':
        yes = true;
        answered = true;
        break;
      case 'N':
      case kKeyEscape:
      case ' ':
        yes = false;
        answered = true;
        break;
      case kKeyEnter:
        answered = true;
        break;
      default:
        break;
    }
  }
  clearRowFrom(0, bottom);
  flushScreen();
  return yes;
}

const char* errorText(int errorNumber) {
  for (const ErrorText& e : kErrorTexts) {
    if (e.number == errorNumber) return e.text;
  }
  return std::strerror(errorNumber);
}

bool showError(int errorNumber, const char* name) {
  if (errorNumber < 0) errorNumber = errno;
  const char* text = errorText(errorNumber);
  char* message = nullptr;
  if (name != nullptr) {
    const std::size_t size = std::strlen(name) + 2 + std::strlen(text) + 1;
    message = static_cast<char*>(std::malloc(size));
    if (message == nullptr) {
      reportError(-1);  // ends the program
    } else {
      std::snprintf(message, size, "%s: %s", name, text);
    }
  }
  const bool answer = showMessage(message != nullptr ? message : text);
  std::free(message);
  return answer;
}

bool showMessage(const char* message) {
  putScreenString(screenCaps.capBell);
  return askYesNo(message);
}

char* promptLine(const char* prompt) {
  constexpr int kPromptRow = 1;
  constexpr int kLastFieldColumn = 78;
  moveCursor(0, kPromptRow);
  putScreenString("  ");
  writeHighlighted(prompt);
  putScreenString(screenCaps.capClearToEol);
  flushScreen();
  const int promptLength = static_cast<int>(std::strlen(prompt));
  const int width = std::max(1, kLastFieldColumn - 1 - promptLength);
  char buffer[kLastFieldColumn + 1] = "";
  const KeyCode ending = editText(buffer, promptLength + 2, kPromptRow, width, width, true);
  clearRowFrom(0, kPromptRow);
  if (ending == kKeyEscape) return nullptr;
  char* copy = strdup(buffer);
  if (copy == nullptr) reportError(-1);  // ends the program
  return copy;
}
