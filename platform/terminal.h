// The console terminal: where zera draws and reads keys.
//
// The console is the controlling terminal (/dev/tty), else a duplicate of
// standard error. In program mode the terminal reads keys raw (no echo, no
// line editing, no signal keys: Ctrl-C is a key) and shows the alternate
// screen, on which syncTerminal paints the cell grid `screen`. Out of program
// mode it is exactly as the user had it. Program mode is left on every way
// out of the process: at exit, and on the signals that end or stop it (a
// stopped zera takes program mode back when it continues). A resized
// terminal is repainted; the grid keeps its size and the terminal shows as
// much of it as fits.
//
// Painting uses a handful of VT100 / ECMA-48 sequences (cursor position,
// SGR, erase, alternate screen) rather than curses: the cell grid already is
// the screen model, so a second one inside curses would only be kept in step
// with it; a per-cell diff against what was painted is short; and every
// terminal zera meets (xterm and its kin, tmux, screen, the Linux console)
// knows these sequences. It also keeps a library and its terminfo lookups out
// of the build.
#pragma once

#include "platform/key_source.h"

// Opens the console once. Returns 0, or -1 with errno.
int openConsole();
// The console's descriptor, -1 while it is not open.
int consoleFd();

// Makes standard input and output the console where they are not a terminal,
// keeping duplicates of the originals; restoreStandardStreams puts them back.
// Return 0, or -1 with errno.
int redirectStandardStreams();
int restoreStandardStreams();

// Remembers the terminal's modes as found (and the byte its Backspace key
// sends) and arranges for them to come back at exit and on fatal signals.
void saveTerminalModes();

// Enters or leaves program mode. Without a terminal (the console is not one)
// nothing changes.
void setProgramMode(bool on);
bool inProgramMode();

// The console terminal's size in columns and lines; false when unknown.
bool readTerminalSize(int& columns, int& lines);
// Its size in pixels, where the terminal tells it (many say 0); false when
// unknown.
bool readTerminalPixels(int& width, int& height);

// Paints on the terminal what changed in `screen` since the last paint
// (program mode only).
void syncTerminal();

// Rings the terminal's bell (program mode only).
void ringTerminalBell();

// Keys typed on the console terminal.
DecodingKeySource& terminalKeySource();
