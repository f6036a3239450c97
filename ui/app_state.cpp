#include "ui/app_state.h"

#include <cstring>

#include "settings/settings.h"

OwnedText targetFile;
OwnedText styleFile;
char headerBuffer[kTextBufferSize];
char footerBuffer[kTextBufferSize];
char styleNameBuffer[kTextBufferSize];

namespace {

void fill(char* buffer, const OwnedText& text) {
  buffer[0] = '\0';
  if (text) {
    std::strncpy(buffer, text.get(), kTextBufferSize - 1);
    buffer[kTextBufferSize - 1] = '\0';
  }
}

void follow(OwnedText& text, const char* buffer) {
  if (text && std::strcmp(text.get(), buffer) != 0) text.reset(duplicateString(buffer));
}

}  // namespace

void buffersFromSettings() {
  fill(headerBuffer, settings.headerFormat);
  fill(footerBuffer, settings.footerFormat);
  fill(styleNameBuffer, settings.styleComment);
}

void settingsFromBuffers() {
  follow(settings.headerFormat, headerBuffer);
  follow(settings.footerFormat, footerBuffer);
  follow(settings.styleComment, styleNameBuffer);
}
