#include "platform/directory.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

namespace {

void factsOf(const struct stat& status, FileFacts& facts) {
  facts.mode = (S_ISDIR(status.st_mode) ? kModeDirectory : 0) | (status.st_mode & S_IRUSR ? kModeOwnerRead : 0) |
               (status.st_mode & S_IWUSR ? kModeOwnerWrite : 0) | (status.st_mode & S_IXUSR ? kModeOwnerExecute : 0);
  facts.size = status.st_size;
  facts.modified = status.st_mtime;
}

}  // namespace

int readFileFacts(const char* path, FileFacts& facts) {
  struct stat status {};
  if (stat(path, &status) != 0) {
    const int error = errno;
    if (lstat(path, &status) != 0) {
      errno = error;
      return -1;
    }
  }
  factsOf(status, facts);
  return 0;
}

bool pathExists(const char* path) {
  struct stat status {};
  return lstat(path, &status) == 0;
}

int listCurrentDirectory(std::vector<std::string>& names) {
  DIR* directory = opendir(".");
  if (directory == nullptr) return -1;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(directory);
    if (entry == nullptr) break;
    names.emplace_back(entry->d_name);
  }
  const int error = errno;
  closedir(directory);
  errno = error;
  return error == 0 ? 0 : -1;
}
