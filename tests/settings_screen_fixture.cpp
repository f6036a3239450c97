#include "tests/settings_screen_fixture.h"

#include "tests/state.h"
#include "ui/app_state.h"
#include "ui/form.h"
#include "ui/screen_state.h"

void SettingsScreenTest::SetUp() {
  ScreenTest::SetUp();
  resetAllState();
  formState = {};
  screenState = {};
  headerBuffer[0] = '\0';
  footerBuffer[0] = '\0';
  styleNameBuffer[0] = '\0';
  targetFile.reset();
  styleFile.reset();
}

std::vector<KeyCode> SettingsScreenTest::repeat(KeyCode key, int n) { return std::vector<KeyCode>(n, key); }

void SettingsScreenTest::typeAll(const std::vector<KeyCode>& sequence) {
  for (KeyCode key : sequence) keys.type({key});
}
