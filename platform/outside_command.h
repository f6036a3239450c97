// Outside programs the interactive program runs while it waits: the pager
// named by the environment.
#pragma once

// The text of the environment variable PAGER: a command, possibly with
// options. Null when it is unset or holds only blanks (a blank command would
// run the file itself).
const char* pagerCommand();

// Runs command through /bin/sh with fileName added as one argument of its
// own: the shell interprets command (so it may carry options and quoting)
// but never the name, whatever bytes it holds. A name that begins with "-"
// goes as "./name", so that it cannot pass for an option. The caller hands
// the terminal over first. While the command runs, Ctrl-C and Ctrl-\ reach
// it and not this program. Returns the command's wait status, or -1 with
// errno set when it could not be started.
int runCommandOnFile(const char* command, const char* fileName);
