#include "platform/devices.h"

#include <strings.h>

#include <cstdlib>

bool isPrinterDeviceName(const char* name) {
  return strncasecmp(name, "lpt", 3) == 0 && name[3] >= '1' && name[3] <= '9' && name[4] == '\0';
}

std::string devicePath(const char* name) {
  if (strcasecmp(name, "NUL") == 0) return kNullDevicePath;
  if (strcasecmp(name, "CON") == 0) return "/dev/tty";
  if (isPrinterDeviceName(name)) {
    char variable[] = "LPT0";
    variable[3] = name[3];
    const char* configured = std::getenv(variable);
    if (configured != nullptr && configured[0] != '\0') return configured;
    return std::string("/dev/lp") + static_cast<char>(name[3] - 1);
  }
  return name;
}
