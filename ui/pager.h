// Looking at a file from the file selector: the built-in pager, or the
// outside pager that the environment variable PAGER names.
#pragma once

// Shows the file a page of screenLines - 2 rows at a time from the top of
// the screen, asking "NAME: 続きを読みますか？" (read on?) after each full
// page; No stops. A line longer than the screen is wide goes on in the next
// row. Control bytes show as '?'. A file that cannot be opened is named in
// an error box.
void viewFile(const char* name);

// When PAGER names a pager, hands the terminal to it (normal screen, keys
// as the user keeps them) with the file as its argument, takes the terminal
// back when it ends and returns 1. Returns 0 when PAGER is not set.
int runPager(const char* name);
