// The printer devices LPT1..LPT9, which -N and zera's print screen name in
// place of a path (any letter case).
//
//   LPTn   the path in the environment variable LPTn when it is set and not
//          empty (opened as a file is, created when missing); else the
//          device /dev/lp(n-1), only when it exists
//
// Nothing else is a device name: every other name, "con", "nul" and "lpt1"
// among them when given as an input or output file, is a path as it stands.
#pragma once

#include <string>

// True when name is one of the printer devices LPT1..LPT9 (any letter case).
bool isPrinterDeviceName(const char* name);

// The path the printer device name stands for; *configured tells whether it
// came from the environment. Precondition: isPrinterDeviceName(name).
std::string printerDevicePath(const char* name, bool* configured);

// Opens the printer device name for writing. Returns a descriptor, or -1
// with errno set: ENODEV when no LPTn is set and /dev/lp(n-1) does not
// exist, which is never created.
int openPrinterDevice(const char* name);

// The path of the null device.
inline constexpr const char kNullDevicePath[] = "/dev/null";
