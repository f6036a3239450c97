// Directories and file status as the interactive program's file selector and
// start-up argument see them.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// Mode bits of FileFacts: the type and the permissions of the owner, the
// group and the others, with the values the file status call has always
// used. A name that is neither a directory nor a regular file is a pipe, a
// socket or a device.
constexpr int kModeRegular = 0x8000;
constexpr int kModeDirectory = 0x4000;
constexpr int kModeOwnerRead = 0x100;
constexpr int kModeOwnerWrite = 0x80;
constexpr int kModeOwnerExecute = 0x40;
// The group's bits are the owner's shifted right by 3, the others' by 6.
constexpr int kModeGroupShift = 3;
constexpr int kModeOthersShift = 6;

struct FileFacts {
  int mode = 0;              // kMode* bits
  std::int64_t size = 0;     // bytes
  std::time_t modified = 0;  // last modification, calendar time
};

// The facts of path. A symbolic link gives those of what it points to, or,
// when that is gone, its own. Returns 0, or -1 with errno set.
int readFileFacts(const char* path, FileFacts& facts);

// True when the file system can tell anything about path (a file, a
// directory, a device, a dangling symbolic link).
bool pathExists(const char* path);

// Whether this process may read path. Returns 0, or -1 with errno set.
int checkReadable(const char* path);

// Appends the names in the current directory to names, in the order the
// system gives them, "." and ".." among them. Returns 0, or -1 with errno set
// when the directory cannot be read (names then holds what was read).
int listCurrentDirectory(std::vector<std::string>& names);
