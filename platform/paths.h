// Paths and programs.
#pragma once

#include <string>


// Returns a pointer to the last '/' of path, or null. A '/' byte is never
// part of a double-byte character, in Shift JIS (second bytes are 0x40..0xFC)
// as in UTF-8, so the last such byte is the separator.
const char* findLastSlash(const char* path);

// The part of path after its last '/', or the whole path.
const char* fileNamePart(const char* path);

// A path typed by a user may begin with a drive letter and colon ("B:",
// "b:\\x"): this system has no drives, so a leading letter and colon is
// dropped.
const char* dropDrivePrefix(const char* path);

// The current directory, absolute, as the system reports it. When it cannot
// be read (removed, or its path too long) the program ends through
// reportError(-1); should that return, the result is empty.
std::string currentDirectory();

// Changes the current directory. Returns 0, or -1 with errno set.
int changeDirectory(const char* path);

// Replaces this process by the program name, looked up first in the directory
// of this program's own executable, then in the absolute directories of PATH
// (never the current directory). Returns only when it could not be started.
void execProgramInPlace(const char* name);
