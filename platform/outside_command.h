// Outside programs: the pager named by the environment, which the
// interactive program runs while it waits, and the programs a filter hands
// part of its work to (Ghostscript for a PDF).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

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

// Starts the program argv[0], found through PATH, with argv (ended by a
// null) and without a shell. Its standard input, output and error are the
// open descriptors input, output and errors; output -1 is the null device.
// Returns its process id, or -1 with errno set.
pid_t spawnProgram(char* const* argv, int input, int output, int errors);

// Waits for the child to end, through interruptions. Returns its wait
// status, or -1 with errno set.
int waitForChild(pid_t child);

// Runs the program args[0], found through PATH, with args and without a
// shell: its standard input is the open descriptor input, its standard
// output comes back here and goes to take piece by piece as the program
// writes it, and the start of its standard error (up to kKeptErrorBytes) is
// kept in *errors. Waits for it. Returns its wait status, or -1 with errno
// set when it could not be started or its output could not be read.
inline constexpr size_t kKeptErrorBytes = 64 * 1024;
int runProgramReadingOutput(const std::vector<std::string>& args, int input,
                            const std::function<void(const unsigned char*, size_t)>& take, std::string* errors);
