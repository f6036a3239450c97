#include "platform/error_exit.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

void defaultErrorExit(int code) {
  if (code >= 0) errno = code;
  std::perror("error");
  std::exit(exitStatusOf(code));
}

ErrorExit installedErrorExit = defaultErrorExit;

ErrorAbout currentAbout;

}  // namespace

void installErrorExit(ErrorExit handler) {
  installedErrorExit = handler ? handler : defaultErrorExit;
}

void reportError(int code) { reportErrorAbout({}, code); }

void reportErrorAbout(const ErrorAbout& about, int code) {
  // errno tells the handler why a library call failed (code -1): the copy
  // must not change it.
  const int error = errno;
  currentAbout = about;
  errno = error;
  installedErrorExit(code);
  // A handler that returns leaves no subject behind for the next report.
  currentAbout = {};
}

const ErrorAbout& errorAbout() { return currentAbout; }

int exitStatusOf(int code) { return code < 0 ? 255 : code & 0xFF; }
