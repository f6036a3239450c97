// The interactive program's shell: start-up, the main screen with its menu,
// the way out, and the program's error exit.
//
// Main screen:
//   row 0   banner, highlighted: "  ZERA(Zerawriter)   Version  2.00 05/28/02"
//   row 1   "  印刷対象ファイル:" (file to print) and targetFile or "(none)"
//   row 2   "  スタイルファイル:" (style file) and styleFile or "(none)"
//   row 4   "  スタイル名:" (style name), only while a style file is chosen
//   rows L-3, L-2   the main menu (L = screenLines)
#pragma once

// The program: start-up, the main loop, the way out. Never returns.
[[noreturn]] void runZera(int argc, char** argv);

// Applies the start-up argument (argv[1]; later ones are ignored): a leading
// drive letter and colon is dropped; a directory becomes the current one; any
// other existing name becomes targetFile as typed; anything else is ignored.
void applyStartArguments(int argc, char** argv);

// Shows the main screen and carries out the menu items until the user
// confirms quitting.
void runMainLoop();

// Clears the screen and draws the title row.
void drawBanner();

// At the cursor: "  ", the caption and ":" highlighted, then value ("(none)"
// without one), shown with at most 61 columns.
void drawStatusLine(const char* caption, const char* value);

// The program's error exit (installed with installErrorExit). A negative
// code ends the program: the start directory and the terminal are restored
// and BEL, LF, ": ", the error text of errno and LF go to standard error;
// the exit status is 127. A code of 0 or more is shown in an error box named
// by the style file, and the program goes on.
void zeraErrorExit(int code);
