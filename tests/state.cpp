#include "tests/state.h"

#include "engine/engine_state.h"
#include "platform/error_exit.h"
#include "settings/geometry.h"
#include "settings/options.h"
#include "settings/settings.h"

void resetAllState() {
  settings = {};
  geometry = {};
  dpiTable[4] = 600;
  optionScanner = {};
  engine = {};
}

std::vector<int>& recordedErrors() {
  static std::vector<int> errors;
  return errors;
}

void recordErrorExits() {
  recordedErrors().clear();
  installErrorExit([](int code) { recordedErrors().push_back(code); });
  installHelpHandler([] { recordedErrors().push_back(kHelpRequested); });
}
