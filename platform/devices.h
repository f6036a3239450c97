// Device names that users and option files may give in place of a path.
//
//   NUL          the null device
//   CON          the controlling terminal
//   LPT1..LPT9   the path in the environment variable of that name when set,
//                else /dev/lp0../dev/lp8
// Names are matched in any letter case; any other name is a path as it stands.
#pragma once

#include <string>

// Returns the path that name stands for.
std::string devicePath(const char* name);

// True when name is one of the printer devices LPT1..LPT9 (any letter case).
bool isPrinterDeviceName(const char* name);

// The path of the null device.
inline constexpr const char kNullDevicePath[] = "/dev/null";
