// A virtual screen and scripted keys with fresh settings, geometry, form
// editor state, settings-screen state and app-state buffers: the screens of
// ui/form.h and ui/settings_screens.h start each test as at program start.
#pragma once

#include <string>
#include <vector>

#include "tests/screen_fixture.h"
#include "ui/keyboard.h"

class SettingsScreenTest : public ScreenTest {
 protected:
  void SetUp() override;

  // n presses of key, for walking down or up a form.
  static std::vector<KeyCode> repeat(KeyCode key, int n);
  void typeAll(const std::vector<KeyCode>& sequence);
};
