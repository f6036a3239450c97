// Menus, questions and prompts: the main menu, the question with "[Y/N]" on
// the bottom row, the error box and the one-line prompt. Rows and columns are
// 0-based; the bottom row is screenCaps.screenLines - 1.
#pragma once

// The eight items of the main menu in two rows of four on the third and
// second rows from the bottom; returns the chosen item 0 ... 7 (7, quit, for
// ESC). Arrows move, Enter or a hot key letter chooses.
int runMainMenu(int firstItem);

// Asks question on the bottom row; true for yes. The answer starts as yes:
// Enter takes it, KeyLeft and KeyRight change it, "Y" answers yes, "N", ESC
// and the space bar no.
bool askYesNo(const char* question);

// The columns askYesNo adds to a question on the bottom row: "  " before it
// and "[Y/N]" after it.
inline constexpr int kQuestionFrame = 2 + 5;

// Rings the bell and asks message as askYesNo: a failure the user
// acknowledges.
bool showMessage(const char* message);

// Rings the bell and asks, as showMessage, the error text of errorNumber (the
// current errno when negative), after name and ": " when a name is given.
bool showError(int errorNumber, const char* name);

// The error text shown for a standard library error number: the fixed texts
// of the system for the common ones, else the library's.
const char* errorText(int errorNumber);

// Asks for a line of text on row 1 after the highlighted prompt; returns a
// copy the caller frees with free(), or null when the user pressed ESC.
char* promptLine(const char* prompt);
