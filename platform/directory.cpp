#include "platform/directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The permission bits of one class (owner, group, others) as the owner's.
int permissionsOf(mode_t mode, mode_t read, mode_t write, mode_t execute) {
  return (mode & read ? kModeOwnerRead : 0) | (mode & write ? kModeOwnerWrite : 0) |
         (mode & execute ? kModeOwnerExecute : 0);
}

void factsOf(const struct stat& status, FileFacts& facts) {
  const mode_t m = status.st_mode;
  facts.mode = (S_ISDIR(m) ? kModeDirectory : 0) | (S_ISREG(m) ? kModeRegular : 0) |
               permissionsOf(m, S_IRUSR, S_IWUSR, S_IXUSR) |
               permissionsOf(m, S_IRGRP, S_IWGRP, S_IXGRP) >> kModeGroupShift |
               permissionsOf(m, S_IROTH, S_IWOTH, S_IXOTH) >> kModeOthersShift;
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

int checkReadable(const char* path) { return access(path, R_OK); }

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
