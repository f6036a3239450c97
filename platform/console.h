// Whether a standard stream is an interactive terminal.
#pragma once

// True when the file descriptor is a terminal. A stream redirected from or to
// a file or pipe does not count.
bool isConsole(int fd);
