#include "ui/app_state.h"

#include <cstring>

#include "settings/settings.h"
#include "ui/display_text.h"

OwnedText targetFile;
OwnedText styleFile;
char headerBuffer[kTextBufferSize];
char footerBuffer[kTextBufferSize];
char styleNameBuffer[kTextBufferSize];

namespace {

void fill(char* buffer, const OwnedText& text) {
  buffer[0] = '\0';
  if (!text) return;
  const std::string shown = screenFormOfSetting(text.get());
  const std::string_view fitting = fitColumns(shown, kTextBufferSize - 1);
  fitting.copy(buffer, fitting.size());
  buffer[fitting.size()] = '\0';
}

void follow(OwnedText& text, const char* buffer) {
  if (!text) return;
  const std::string kept = settingText(buffer);
  if (kept != text.get()) text.reset(duplicateString(kept.c_str()));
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
