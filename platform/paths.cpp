#include "platform/paths.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/error_exit.h"

extern char** environ;

const char* findLastSlash(const char* path) { return std::strrchr(path, '/'); }

const char* fileNamePart(const char* path) {
  const char* slash = findLastSlash(path);
  return slash ? slash + 1 : path;
}

const char* dropDrivePrefix(const char* path) {
  unsigned char first = static_cast<unsigned char>(path[0]);
  bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
  return (letter && path[1] == ':') ? path + 2 : path;
}

std::string currentDirectory() {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer) == nullptr) {
    reportError(-1);
    return std::string();
  }
  return buffer;
}

int changeDirectory(const char* path) { return chdir(path); }

namespace {

void tryExec(const std::string& directory, const char* name) {
  std::string candidate = directory + "/" + name;
  if (access(candidate.c_str(), X_OK) != 0) return;
  char* argv[] = {const_cast<char*>(name), nullptr};
  execve(candidate.c_str(), argv, environ);
}

}  // namespace

void execProgramInPlace(const char* name) {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    self[n] = '\0';
    const char* slash = findLastSlash(self);
    if (slash != nullptr) tryExec(std::string(self, slash - self), name);
  }
  const char* path = std::getenv("PATH");
  if (path == nullptr) return;
  // Only absolute entries: an empty or relative entry would mean the current
  // directory, from which nothing is started.
  const char* start = path;
  for (;;) {
    const char* end = std::strchr(start, ':');
    std::string entry = end ? std::string(start, end - start) : std::string(start);
    if (!entry.empty() && entry[0] == '/') tryExec(entry, name);
    if (end == nullptr) break;
    start = end + 1;
  }
}
