/*
 * Returns the build's ZERA_VERSION string, and prints it for a first argument of --version.
 */
#include "platform/version.h"

#include <cstdio>
#include <cstring>

#include "zera_version.h"

const char* zeraVersion() { return ZERA_VERSION; }

bool answerVersion(int argc, char** argv, const char* program) {
  if (argc < 2 || std::strcmp(argv[1], "--version") != 0) return false;
  std::printf("%s %s\n", program, zeraVersion());
  std::fflush(stdout);
  return true;
}
