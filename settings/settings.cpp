#include "settings/settings.h"

#include <utility>

PrintSettings settings;

void resetSettings() {
  // The kanji code in force and the comment of the last file read outlive a
  // reset: a style without a code line keeps the code, and the style name
  // stays until the next file is read.
  const InputCode kanjiCode = settings.kanjiCode;
  OwnedText styleComment = std::move(settings.styleComment);
  settings = {};
  settings.kanjiCode = kanjiCode;
  settings.styleComment = std::move(styleComment);
}
