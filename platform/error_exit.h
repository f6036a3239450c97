// Each program's one error exit.
//
// Shared code that meets a condition it cannot handle calls reportError with
// a code: a negative code (-1 after a failed library call, errno telling why)
// means the program cannot go on; a code of 0 or more is an errno value (22
// "Invalid argument", 24 "Too many open files", ...). Each program installs
// its handler at start: the filter ends on every code with its fatal report;
// the interactive program shows codes of 0 or more in a box and returns.
#pragma once

#include <string>

using ErrorExit = void (*)(int code);

// What a report is about, for its message: the subject that failed (a
// file's name, an option as it was typed: "-p A6"), and whether it is an
// error in the options, after which the filter shows its usage text.
struct ErrorAbout {
  std::string subject;
  bool option = false;
};

// Makes handler the program's error exit. A null handler restores the default,
// which writes errno's text to standard error and ends the process.
void installErrorExit(ErrorExit handler);

// Hands code to the installed error exit. Returns only when the handler does.
void reportError(int code);

// The same, saying what failed; the handler reads it through errorAbout().
void reportErrorAbout(const ErrorAbout& about, int code);

// While a handler runs: what its report is about (nothing for reportError).
const ErrorAbout& errorAbout();

// The exit status that stands for code: -1 (and every negative code) is 255.
int exitStatusOf(int code);
