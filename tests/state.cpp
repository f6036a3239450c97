#include "tests/state.h"

#include "engine/engine_state.h"
#include "platform/cell_grid.h"
#include "platform/error_exit.h"
#include "settings/geometry.h"
#include "settings/options.h"
#include "settings/settings.h"
#include "ui/app_state.h"
#include "ui/console.h"
#include "ui/file_selector.h"
#include "ui/form.h"
#include "ui/screen_state.h"

void resetAllState() {
  settings = {};
  geometry = {};
  optionScanner = {};
  engine = {};
  screen = {};
  console = {};
  screenCaps = {};
  targetFile.reset();
  styleFile.reset();
  headerBuffer[0] = '\0';
  footerBuffer[0] = '\0';
  styleNameBuffer[0] = '\0';
  selector = {};
  screenState = {};
  formState = {};
}

std::vector<int>& recordedErrors() {
  static std::vector<int> errors;
  return errors;
}

void recordErrorExits() {
  recordedErrors().clear();
  installErrorExit([](int code) { recordedErrors().push_back(code); });
  installHelpHandler([](HelpRequest) { recordedErrors().push_back(kHelpRequested); });
}
