#include "ui/console.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/control_bytes.h"
#include "platform/key_source.h"
#include "platform/terminal.h"

ScreenCaps screenCaps;
ConsoleState console;

namespace {

constexpr int kPrintfSize = 256;  // bytes screenPrintf formats at most, with its NUL
constexpr int kMaxCsiNumber = 9999;

// Clears the window (1-based, inclusive) with the current attribute.
void clearWindow(int top, int left, int bottom, int right) {
  scrollGridWindow(screen, top - 1, left - 1, bottom - 1, right - 1, 0, console.screenAttribute);
}

void scrollWholeScreenUp() {
  scrollGridWindow(screen, 0, 0, screen.lines - 1, screen.columns - 1, 1, console.screenAttribute);
}

void writeBlanks(int x, int y, int count) {
  for (int i = 0; i < count; ++i) writeGridCell(screen, x - 1 + i, y - 1, ' ', console.screenAttribute);
}

// Decimal digits at text[i], advancing i; -1 when there are none.
int readNumber(const unsigned char* text, int& i) {
  if (text[i] < '0' || text[i] > '9') return -1;
  int n = 0;
  while (text[i] >= '0' && text[i] <= '9') {
    n = std::min(n * 10 + (text[i] - '0'), kMaxCsiNumber);
    ++i;
  }
  return n;
}

void setCursor(int x, int y) { setGridCursor(screen, x - 1, y - 1); }

// Past the last column: to the start of the next row, or, on the last row,
// stay in the last column with the scroll due.
void wrapAfterLastColumn(int& x, int& y) {
  x = 1;
  if (y < screen.lines) {
    ++y;
  } else {
    x = screen.columns;
    screen.pendingWrap = true;
  }
}

}  // namespace

void setBreakChecking(bool on) { setProgramMode(!on); }

void setupConsole(int restore) {
  if (restore == 0) {
    if (openConsole() != 0) fatalScreenError(nullptr);
    saveTerminalModes();
    if (redirectStandardStreams() != 0) fatalScreenError(nullptr);
    console.consoleSetUp = true;
    return;
  }
  if (!console.consoleSetUp) return;
  setProgramMode(false);
  if (restoreStandardStreams() != 0) {
    console.consoleSetUp = false;
    fatalScreenError(nullptr);
  }
}

void initScreenCaps() {
  if (console.capsFilled) return;
  // The capability strings are this terminal's own, fixed in ScreenCaps.
  console.capsFilled = true;
}

void enterScreenMode() {
  setBreakChecking(false);
  putScreenString(screenCaps.capEnterScreen);
  flushScreen();
}

void leaveScreenMode() {
  setBreakChecking(true);
  putScreenString(screenCaps.capLeaveScreen);
  flushScreen();
}

void startKeypadMode() {
  initScreenCaps();
  putScreenString(screenCaps.capEnterScreen);
  putScreenString(screenCaps.capEnterKeypad);
  flushScreen();
  console.keypadOn = true;
}

void endKeypadMode() {
  if (!console.keypadOn) return;
  putScreenString(screenCaps.capLeaveScreen);
  putScreenString(screenCaps.capLeaveKeypad);
  flushScreen();
  console.keypadOn = false;
}

void checkScreenSize(int minColumns, int minLines) {
  flushKeyboard();
  int columns = 0;
  int lines = 0;
  if (readTerminalSize(columns, lines)) {
    if (columns > 0) screenCaps.screenColumns = std::min(columns, kMaxGridColumns);
    if (lines > 0) screenCaps.screenLines = std::min(lines, kMaxGridLines);
  }
  if (screenCaps.screenColumns <= 0 || screenCaps.screenColumns < minColumns) {
    fatalScreenError("Column size too small");
  }
  if (screenCaps.screenLines <= 0 || screenCaps.screenLines < minLines) fatalScreenError("Line size too small");
  resizeGrid(screen, screenCaps.screenColumns, screenCaps.screenLines);
  flushScreen();
}

void exitProgram(int status) {
  if (console.capsFilled) putScreenString(screenCaps.capAttributesOff);
  endKeypadMode();
  setupConsole(1);
  flushKeyboard();
  std::exit(status);
}

void fatalScreenError(const char* message) {
  const int error = errno;
  if (console.consoleSetUp) {
    if (console.capsFilled) putScreenString(screenCaps.capAttributesOff);
    endKeypadMode();
    setBreakChecking(true);
  }
  std::fputc('\n', stderr);
  if (message == nullptr) {
    std::fprintf(stderr, "CON: %s\n", std::strerror(error));
  } else {
    std::fprintf(stderr, "%s\n", message);
  }
  setupConsole(1);
  std::exit(2);
}

void putScreenString(const char* text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  int i = 0;
  while (s[i] != 0) {
    if (s[i] == kEscape && s[i + 1] == '[') {
      const int k = interpretCsi(text + i + 2);
      i += k >= 0 ? 2 + k + 1 : 1;
      continue;
    }
    putScreenChar(s[i]);
    ++i;
  }
}

void writeHighlighted(const char* text) {
  putScreenString(screenCaps.capStandoutOn);
  putScreenString(text);
  putScreenString(screenCaps.capStandoutOff);
}

void clearRowFrom(int column, int row) {
  moveCursor(column, row);
  putScreenString(screenCaps.capClearToEol);
}

void screenPrintf(const char* format, ...) {
  char buffer[kPrintfSize];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  putScreenString(buffer);
}

void moveCursor(int column, int row) { screenPrintf(screenCaps.capCursorAddress, row + 1, column + 1); }

// x and y run 1 ... C and 1 ... R here. A character written in the last
// column wraps at once, except on the last row, where the scroll waits for
// the next printable byte or tab: the bottom-right cell can be written
// without scrolling.
int putScreenChar(int c) {
  const auto byte = static_cast<std::uint8_t>(c);
  if (byte == kBell) {
    ++console.bells;
    ringTerminalBell();
    return c;
  }
  const int columns = screen.columns;
  const int rows = screen.lines;
  int x = screen.cursorX + 1;
  int y = screen.cursorY + 1;
  const bool scrollDue = x >= columns && y >= rows && screen.pendingWrap;
  switch (byte) {
    case kBackspace:
      if (x > 1) --x;
      screen.pendingWrap = false;
      break;
    case kTab: {
      if (scrollDue) {
        scrollWholeScreenUp();
        x = 1;
      }
      screen.pendingWrap = false;
      const int n = kScreenTabWidth - (x - 1) % kScreenTabWidth;
      if (x + n <= columns) {
        writeBlanks(x, y, n);
        x += n;
      } else {
        writeBlanks(x, y, columns - x + 1);
        wrapAfterLastColumn(x, y);
      }
      break;
    }
    case kReturn:
      x = 1;
      screen.pendingWrap = false;
      break;
    case kLineFeed:
      if (y < rows) {
        ++y;
      } else {
        scrollWholeScreenUp();
      }
      screen.pendingWrap = false;
      break;
    default:
      if (scrollDue) {
        scrollWholeScreenUp();
        x = 1;
      }
      screen.pendingWrap = false;
      writeGridCell(screen, x - 1, y - 1, byte, console.screenAttribute);
      if (x < columns) {
        ++x;
      } else {
        wrapAfterLastColumn(x, y);
      }
      break;
  }
  setCursor(x, y);
  return c;
}

void flushScreen() { syncTerminal(); }

void flushKeyboard() { keySource().discardTypedAhead(); }

int interpretCsi(const char* text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  int i = 0;
  if (s[0] == '>') {
    i = 1;
    const int n = readNumber(s, i);
    if (n == 5 && s[i] == 'h') {
      screen.cursorVisible = false;
      return i;
    }
    if (n == 5 && s[i] == 'l') {
      screen.cursorVisible = true;
      return i;
    }
    return -1;
  }
  const int columns = screen.columns;
  const int rows = screen.lines;
  const int x = screen.cursorX + 1;
  const int y = screen.cursorY + 1;
  const int p1 = readNumber(s, i);
  int p2 = -1;
  if (s[i] == ';') {
    ++i;
    p2 = readNumber(s, i);
  }
  const int count = p1 > 0 ? p1 : 1;
  switch (s[i]) {
    case 'A':
      setCursor(x, std::max(1, y - count));
      break;
    case 'B':
      setCursor(x, std::min(rows, y + count));
      break;
    case 'C':
      setCursor(std::min(columns, x + count), y);
      break;
    case 'D':
      setCursor(std::max(1, x - count), y);
      break;
    case 'H':
    case 'f':
      setCursor(std::clamp(p2, 1, columns), std::clamp(p1, 1, rows));
      break;
    case 'm':
      if (p1 < 0) {
        applySgr(0);
      } else {
        applySgr(p1);
        if (p2 >= 0) applySgr(p2);
      }
      break;
    case 's':
      console.savedCursorX = x - 1;
      console.savedCursorY = y - 1;
      break;
    case 'u':
      setGridCursor(screen, console.savedCursorX, console.savedCursorY);
      break;
    case 'L':
      scrollGridWindow(screen, y - 1, 0, rows - 1, columns - 1, -count, console.screenAttribute);
      setCursor(1, y);
      break;
    case 'M':
      scrollGridWindow(screen, y - 1, 0, rows - 1, columns - 1, count, console.screenAttribute);
      setCursor(1, y);
      break;
    case 'J':
      if (p1 <= 0) {
        clearWindow(y, x, y, columns);
        clearWindow(y + 1, 1, rows, columns);
      } else if (p1 == 1) {
        clearWindow(y, 1, y, x);
        clearWindow(1, 1, y - 1, columns);
      } else if (p1 == 2) {
        clearWindow(1, 1, rows, columns);
        setCursor(1, 1);
      }
      break;
    case 'K':
      if (p1 <= 0) {
        clearWindow(y, x, y, columns);
      } else if (p1 == 1) {
        clearWindow(y, 1, y, x);
      } else if (p1 == 2) {
        clearWindow(y, 1, y, columns);
      }
      break;
    default:
      return -1;
  }
  return i;
}

void applySgr(int p) {
  std::uint8_t& a = console.screenAttribute;
  if (p == 0) {
    a = kNormalAttribute;
  } else if (p == 1) {
    a |= 0x08;
  } else if (p == 4) {
    a = (a & 0xF0) | 0x01;  // underline shows as blue foreground
  } else if (p == 5) {
    a |= 0x80;
  } else if (p == 7) {
    a = 0x70;
  } else if (p == 8) {
    a = 0x08;
  } else if (p >= 30 && p <= 37) {
    const int c = p - 30;
    a = (a & 0xF0) | (c & 1 ? 0x04 : 0) | (c & 2 ? 0x02 : 0) | (c & 4 ? 0x01 : 0);
  } else if (p >= 40 && p <= 47) {
    const int c = p - 40;
    a = (a & 0x0F) | (c & 1 ? 0x40 : 0) | (c & 2 ? 0x20 : 0) | (c & 4 ? 0x10 : 0);
  }
}
