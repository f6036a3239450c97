// Looking at a file from the file selector: the built-in pager, or the
// outside pager that the environment variable PAGER names.
#pragma once

// Shows the file a page of screenLines - 2 rows at a time from the top of
// the screen, asking "NAME: 続きを読みますか？" (read on?) after each full
// page; No stops. The text is read in the code printing reads it in
// (settings.kanjiCode, or the code decided from the file's first bytes) and
// shown in the screen's Shift JIS. A line longer than the screen is wide
// goes on in the next row. Control bytes show as '?'. The row below the page
// holds the key hints. A file that cannot be opened is named in an error
// box. Returns true when the end of the file was reached.
bool viewFile(const char* name);

// Draws what the pager shows now: the rows of the page so far and the key
// hints, the screen cleared first (for a screen laid out anew).
void drawPagerScreen();

// When PAGER names a pager, hands the terminal to it (normal screen, keys
// as the user keeps them) with the file as its argument, takes the terminal
// back when it ends and returns 1. Returns 0 when PAGER is not set.
int runPager(const char* name);
