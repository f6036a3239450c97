#include "platform/strings.h"

#include <cstring>

#include "platform/error_exit.h"

char* duplicateBytes(const char* text, size_t length) {
  char* copy = static_cast<char*>(std::malloc(length + 1));
  if (copy == nullptr) {
    reportError(-1);
    return nullptr;
  }
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

char* duplicateString(const char* text) {
  if (text == nullptr) return nullptr;
  return duplicateBytes(text, std::strlen(text));
}
