#include "platform/raw_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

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
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return -1;
      }
      done += w;
    }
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
