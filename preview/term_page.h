// A page of a LIPS job drawn for a text terminal. The preview renderer draws
// the page at the size of the terminal's cells and chafa turns the picture
// into what the terminal shows: an image in the terminal's own graphics
// protocol (kitty, iTerm2 or sixel) where it has one, Unicode block
// characters in colour everywhere else.
//
// Nothing here talks to the terminal or the operating system: the caller
// passes the terminal's size and its environment (for chafa's detection) and
// writes the bytes itself. So zera's print screen and `zeraview --term` draw
// the same picture, and tests check it without a terminal.
//
// A caller opens the job once (openTermJob: one pass over it, which counts
// its pages) and draws any page of it (drawTermPage), reading only the bytes
// of that page.
//
// The bytes draw in an area of the screen, `columns` x `rows` cells whose
// top-left cell is (`top`, `left`), counted from 1: they blank the area,
// then draw the page centred across it, top-aligned, as large as fits while
// it keeps its shape, and leave the attributes reset. Graphics may move the
// cursor to the row below the picture: the area should not end at the
// screen's last row. With `flowing` they draw instead at the cursor, in rows
// that scroll like text, and leave the cursor at the start of the row below
// the picture (for output that is not a full screen, or not a terminal).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preview/lips_printer.h"
#include "preview/renderer.h"

enum class TermGraphics : uint8_t { blocks, kitty, iterm2, sixel };

// Colours for block characters, as many as the terminal has.
enum class TermColors : uint8_t { truecolor, indexed256, indexed16, plain };

struct TermKind {
  TermGraphics graphics = TermGraphics::blocks;
  TermColors colors = TermColors::indexed16;
};

// What chafa reads from an environment ("NAME=value" strings, ending with a
// null pointer, as `environ`): TERM, TERM_PROGRAM, KITTY_WINDOW_ID,
// COLORTERM and the like. Graphics are chosen as chafa chooses them: kitty,
// else sixel, else iTerm2, else block characters.
TermKind detectTermKind(const char* const* environment);

const char* termGraphicsName(TermGraphics graphics);

// Pixels of a cell assumed where the terminal does not tell them.
constexpr int kAssumedCellWidth = 10;
constexpr int kAssumedCellHeight = 20;

struct TermView {
  int columns = 80;  // the area, in cells
  int rows = 23;
  int top = 1;  // its top-left cell on the screen, from 1
  int left = 1;
  int cellWidth = 0;  // pixels of one cell, 0 when unknown
  int cellHeight = 0;
  TermKind kind;                // the terminal, from detectTermKind
  bool graphicsAllowed = true;  // false: block characters even where it has graphics
  bool flowing = false;         // at the cursor, in rows that scroll
  RenderOptions render;         // reader view and guides (its page list is not read)
  InterpretOptions interpret;
};

struct TermPage {
  int pageCount = 0;   // pages the job ejects; set also when the page asked for is not one
  int pageNumber = 0;  // the page drawn, from 1
  TermGraphics drawnWith = TermGraphics::blocks;
  int column = 0;  // the cells the picture covers: first column and row, from 1 (0 when flowing)
  int row = 0;
  int columns = 0;
  int rows = 0;
  std::string bytes;  // to write to the terminal as they are
  // The layout log of the page (see layout_log.h): its page line and items,
  // then one `view` line for the picture.
  std::string log;
  bool jobCutOff = false;             // the job has no end: its last page may be missing
  std::vector<std::string> warnings;  // missing fonts and characters
  std::string error;                  // set when the result is -1
};

// A job read once for drawing its pages: its bytes, its counts, and the
// printer's state where each page begins, so that a page is drawn from its
// own bytes alone. Made by openTermJob; its pages are drawn with the
// interpretation options it was opened with.
struct TermJob {
  std::string bytes;
  InterpretOptions interpret;
  int pageCount = 0;     // pages the job ejects
  int skippedCount = 0;  // commands not supported
  int glyphCount = 0;
  bool ended = false;  // the job end command came: false for a job cut off on its way
  std::vector<size_t> pageStarts;       // per page, the offset of its first byte
  std::vector<LipsPrinter> startStates;  // per page, the printer as it stands there
};

// Reads `bytes`, a whole LIPS job, into `job`: one pass. Returns 0, or -1
// with `error` set when the bytes are not a LIPS job.
int openTermJob(std::string bytes, const InterpretOptions& interpret, TermJob& job, std::string& error);

// Draws page `pageIndex` (0 for the first page the job ejects) of an opened
// job; view.interpret is not read. Returns 0, or -1 with page.error set: no
// such page (page.pageCount tells how many there are), no font.
int drawTermPage(const TermJob& job, int pageIndex, const TermView& view, TermPage& page);

// The same for a job given as its bytes, opened for this one page (a caller
// that flips through the pages opens the job once instead).
int drawTermPage(const std::string& job, int pageIndex, const TermView& view, TermPage& page);

// Bytes that take the pictures drawn with `graphics` off the screen before
// the caller paints its own text there: kitty keeps images apart from the
// text, the other protocols draw into the cells that text overwrites.
std::string termEraseBytes(TermGraphics graphics);
