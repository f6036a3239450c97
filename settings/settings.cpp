#include "settings/settings.h"

#include <utility>

PrintSettings settings;

void resetSettings() {
  // The comment of the last file read outlives a reset: the style name stays
  // until the next file is read. Every other field, the input code among
  // them, starts again from its default, so that a style without a code
  // line reads each file's code itself.
  OwnedText styleComment = std::move(settings.styleComment);
  settings = {};
  settings.styleComment = std::move(styleComment);
}
