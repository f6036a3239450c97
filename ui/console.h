// Console screen layer: the screen description, the ANSI-style sequences the
// screens write (interpreted here, into the cell grid of platform/), and the
// program's start, end and fatal paths on the console.
//
// Sequences interpreted by putScreenString, after ESC [ (x column, y row,
// both 1-based; C columns, R rows; a missing or non-positive count is 1):
//   A B C D   cursor up, down, right, left by count, stopping at the edges
//   H f       cursor to row p1, column p2 (each clamped, missing gives 1)
//   m         attribute: p1 (missing: 0), then p2 if given; see applySgr
//   s u       save, restore the cursor
//   L M       scroll rows y ... R down, up by count; cursor to (1, y)
//   J         clear: 0 to the end of the screen, 1 from its start, 2 all
//             and home the cursor
//   K         clear: 0 to the end of the row, 1 from its start, 2 all of it
//   >5h >5l   hide, show the cursor
// Any other final byte, or a third parameter, makes the sequence plain text
// from the "[" on (only the ESC is dropped).
#pragma once

#include <cstdint>

#include "platform/cell_grid.h"

// Columns from one tab stop of the screen to the next; the pager expands
// the tabs of a text to the same stops.
inline constexpr int kScreenTabWidth = 8;

struct ScreenCaps {
  int screenColumns = 80;  // replaced by the terminal's width in checkScreenSize
  int screenLines = 25;    // replaced by the terminal's height in checkScreenSize
  const char* capEnterScreen = "";
  const char* capLeaveScreen = "";
  const char* capEnterKeypad = "";
  const char* capLeaveKeypad = "";
  const char* capBell = "\x07";
  const char* capClearScreen = "\x1b[;H\x1b[2J";
  const char* capAttributesOff = "\x1b[m";
  const char* capStandoutOn = "\x1b[7m";
  const char* capStandoutOff = "\x1b[m";
  const char* capUnderlineOn = "\x1b[4m";
  const char* capUnderlineOff = "\x1b[m";
  const char* capClearToEol = "\x1b[K";
  // Empty: the line editor redraws instead of opening or closing cells.
  const char* capInsertChar = "";
  const char* capDeleteChar = "";
  const char* capCursorAddress = "\x1b[%d;%dH";  // printf format: row, column, both 1-based
  const char* capCursorUp = "\x1b[A";
  const char* capCursorDown = "\n";
  const char* capCursorRight = "\x1b[C";
  const char* capCursorLeft = "\b";
};

extern ScreenCaps screenCaps;

struct ConsoleState {
  std::uint8_t screenAttribute = kNormalAttribute;  // for written characters and cleared areas
  int savedCursorX = 0;  // stored by ESC [ s; 0-based
  int savedCursorY = 0;
  bool consoleSetUp = false;
  bool capsFilled = false;
  bool keypadOn = false;
  int bells = 0;  // bells rung since start, for tests
};

extern ConsoleState console;

// restore 0 at start-up: opens the console, makes standard input and output
// the console where they are not, remembers the terminal's modes. restore 1
// at the end: puts all of it back. A failure ends in fatalScreenError.
void setupConsole(int restore);
void initScreenCaps();
void enterScreenMode();
void leaveScreenMode();
void startKeypadMode();
void endKeypadMode();

// Break checking on is the terminal as the user keeps it (Ctrl-C a signal,
// keys echoed, the user's screen); off is the program's own mode (raw keys,
// the alternate screen showing the grid). Outside commands run with it on.
void setBreakChecking(bool on);

// Takes the terminal's size and ends the program when it is smaller than
// minColumns x minLines.
void checkScreenSize(int minColumns, int minLines);

[[noreturn]] void exitProgram(int status);
// Ends with status 2 after putting the terminal back: message or, when
// null, "CON: " and the system's text for errno, on standard error.
[[noreturn]] void fatalScreenError(const char* message);

void putScreenString(const char* text);
// Writes text in the standout look (highlighted).
void writeHighlighted(const char* text);
// Clears row from column (both 0-based) to its end; the cursor stays at the
// start of the cleared part.
void clearRowFrom(int column, int row);
void screenPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void moveCursor(int column, int row);  // 0-based
int putScreenChar(int c);
void flushScreen();
void flushKeyboard();

// text is what follows ESC [. Returns the index of the final byte, or -1
// when the sequence is not one of the above.
int interpretCsi(const char* text);
void applySgr(int p);
