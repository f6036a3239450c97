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

}  // namespace

void installErrorExit(ErrorExit handler) {
  installedErrorExit = handler ? handler : defaultErrorExit;
}

void reportError(int code) { installedErrorExit(code); }

int exitStatusOf(int code) { return code < 0 ? 255 : code & 0xFF; }
