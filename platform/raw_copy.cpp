#include "platform/raw_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

int writeUnchanged(int out, const void* bytes, size_t length) {
  const char* next = static_cast<const char*>(bytes);
  while (length > 0) {
    const ssize_t w = ::write(out, next, length);
    if (w < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    next += w;
    length -= static_cast<size_t>(w);
  }
  return 0;
}

namespace {

// Copies from in to out until the end of in. Returns 0 or -1.
int copyAll(int in, int out) {
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (writeUnchanged(out, buffer, static_cast<size_t>(n)) < 0) return -1;
  }
}

}  // namespace

int copyUnchanged(const char* path, int out) {
  if (path == nullptr) return copyAll(0, out);
  int in;
  do {
    in = ::open(path, O_RDONLY | O_CLOEXEC);
  } while (in < 0 && errno == EINTR);
  if (in < 0) return -1;
  const int copied = copyAll(in, out);
  const int error = errno;
  ::close(in);
  errno = error;
  return copied;
}

int openTemporaryFile() {
  const char* dir = std::getenv("TMPDIR");
  if (dir == nullptr || dir[0] == '\0') dir = "/tmp";
  std::string pattern = std::string(dir) + "/zera-XXXXXX";
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(pattern.c_str());
  return fd;
}

int openSeekableInput(const char* path) {
  if (path != nullptr) {
    int in;
    do {
      in = ::open(path, O_RDONLY | O_CLOEXEC);
    } while (in < 0 && errno == EINTR);
    return in;
  }
  if (::lseek(0, 0, SEEK_SET) == 0) return ::fcntl(0, F_DUPFD_CLOEXEC, 0);
  const int copy = openTemporaryFile();
  if (copy < 0) return -1;
  if (copyAll(0, copy) < 0 || ::lseek(copy, 0, SEEK_SET) != 0) {
    const int error = errno;
    ::close(copy);
    errno = error;
    return -1;
  }
  return copy;
}

long readFileStart(int fd, char* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, bytes + done, size - done, static_cast<off_t>(done));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    done += static_cast<size_t>(n);
  }
  return static_cast<long>(done);
}
