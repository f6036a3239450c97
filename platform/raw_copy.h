// Bytes passed on exactly as they are: no line-end conversion, no end at
// Ctrl-Z. For jobs already in the printer's language, and for documents
// handed to another program.
#pragma once

#include <cstddef>

// Copies the file at path (standard input when path is null) to the open
// file descriptor out. Returns 0, or -1 with errno set.
int copyUnchanged(const char* path, int out);

// Writes length bytes to the open file descriptor out. Returns 0, or -1
// with errno set.
int writeUnchanged(int out, const void* bytes, size_t length);

// A temporary file without a name (it goes when it is closed), open for
// reading and writing, in $TMPDIR or else /tmp. Returns the descriptor, or
// -1 with errno set.
int openTemporaryFile();

// The file at path, or standard input when path is null, open for reading
// at its start on a descriptor that can seek: standard input that cannot (a
// pipe) is first copied whole into a temporary file. Returns the
// descriptor, which the caller closes, or -1 with errno set.
int openSeekableInput(const char* path);

// Reads up to size bytes from the start of the open file fd, leaving its
// position as it was. Returns the number read, or -1 with errno set.
long readFileStart(int fd, char* bytes, size_t size);
