#include "platform/devices.h"

#include <fcntl.h>
#include <strings.h>

#include <cerrno>
#include <cstdlib>

bool isPrinterDeviceName(const char* name) {
  return strncasecmp(name, "lpt", 3) == 0 && name[3] >= '1' && name[3] <= '9' && name[4] == '\0';
}

std::string printerDevicePath(const char* name, bool* configured) {
  char variable[] = "LPT0";
  variable[3] = name[3];
  const char* path = std::getenv(variable);
  *configured = path != nullptr && path[0] != '\0';
  if (*configured) return path;
  return std::string("/dev/lp") + static_cast<char>(name[3] - 1);
}

int openPrinterDevice(const char* name) {
  if (!isPrinterDeviceName(name)) {
    errno = ENODEV;
    return -1;
  }
  bool configured;
  const std::string path = printerDevicePath(name, &configured);
  // A device that is missing is not made a regular file in /dev.
  const int flags = O_WRONLY | O_CLOEXEC | O_TRUNC | (configured ? O_CREAT : 0);
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0 && !configured && errno == ENOENT) errno = ENODEV;
  return fd;
}
