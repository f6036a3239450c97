#include "platform/console.h"

#include <unistd.h>

bool isConsole(int fd) { return isatty(fd) == 1; }
