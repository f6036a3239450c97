// `zeraview --term`: the pages of a job in the terminal. Where someone is at
// the keyboard, one page fills the screen above a status row and keys flip
// the pages; elsewhere the pages are drawn one after another at the cursor,
// each below a line that names it.
//
//   PgDn, n, Space, Down, Right   next page        Home   first page
//   PgUp, p, b, Up, Left          previous page    End    last page
//   q, Esc, Ctrl-C                leave            Ctrl-L  draw anew
//
// A resized window is drawn anew at the next key.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/key_source.h"
#include "preview/term_page.h"

// What a key does to the page shown: the index of the page to show next
// among `count`, from `index`; -1 to leave. `key` is a keystroke byte, or
// 0x100 + the scan code of an extended key.
constexpr int kExtendedKey = 0x100;
int pageAfterKey(int key, int index, int count);

struct TermScreen {
  TermView view;  // the whole screen (columns x rows of the terminal), the kind, the options
  // Reads the terminal's size (and its cells' pixels) anew, for a window
  // resized meanwhile; may be null.
  void (*measure)(TermView& view) = nullptr;
};

// What the viewers found: warnings of the pages drawn (once each), and the
// failure that ended them.
struct TermRun {
  std::vector<std::string> warnings;
  std::string error;
};

// Draws pages `numbers` (1 for the first page the job ejects) of `job`, one
// after another at the cursor, each below a line naming `name` and the page,
// as large as `view` less that line. Writes the bytes to `out` and each
// page's view line to `log` (when not null). Returns 0, or -1 with
// run.error set.
int showPagesInTurn(const TermJob& job, const std::string& name, const std::vector<int>& numbers,
                    const TermView& view, std::FILE* out, std::FILE* log, TermRun& run);

// Shows the first of pages `numbers` on the screen above a status row and
// flips through them by the keys read from `keys` until one leaves; then
// takes any image off the screen and shows the cursor. Bytes go to `out`,
// view lines to `log` (when not null). Returns 0, or -1 with run.error set.
int browsePages(const TermJob& job, const std::string& name, const std::vector<int>& numbers,
                TermScreen& screen, KeySource& keys, std::FILE* out, std::FILE* log, TermRun& run);
