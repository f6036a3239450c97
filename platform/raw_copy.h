// Bytes passed on exactly as they are: no line-end conversion, no end at
// Ctrl-Z. For jobs already in the printer's language.
#pragma once

// Copies the file at path (standard input when path is null) to the open
// file descriptor out. Returns 0, or -1 with errno set.
int copyUnchanged(const char* path, int out);
