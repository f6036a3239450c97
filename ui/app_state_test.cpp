#include "ui/app_state.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/settings.h"
#include "tests/screen_fixture.h"
#include "tests/state.h"

namespace {

class AppStateTest : public FreshState {};

// The screens edit Shift JIS; the settings keep UTF-8, as a command line or
// a style file has it, so that a header typed in zera prints the same over
// a text in any code.
TEST_F(AppStateTest, BuffersAreTheScreenFormOfTheSettings) {
  settings.headerFormat.reset(duplicateString("社外秘|%p"));
  settings.footerFormat.reset(duplicateString("\x8E\xD0\x8A\x4F"));  // 社外 in Shift JIS, from an older style
  settings.styleComment.reset(duplicateString("plain"));
  buffersFromSettings();
  EXPECT_EQ(sjis("社外秘|%p"), headerBuffer);
  EXPECT_STREQ("\x8E\xD0\x8A\x4F", footerBuffer) << "a text that is not UTF-8 is taken as it is";
  EXPECT_STREQ("plain", styleNameBuffer);

  std::snprintf(headerBuffer, sizeof headerBuffer, "%s", sjis("見出し %f").c_str());
  settingsFromBuffers();
  EXPECT_STREQ("見出し %f", settings.headerFormat.get());
  EXPECT_STREQ("社外", settings.footerFormat.get()) << "what the screens keep goes back as UTF-8";
  EXPECT_STREQ("plain", settings.styleComment.get());
}

TEST_F(AppStateTest, ALongUtf8SettingFillsItsBufferWithWholeCharacters) {
  std::string kanji;
  for (int i = 0; i < 70; ++i) kanji += "漢";
  settings.headerFormat.reset(duplicateString(kanji.c_str()));
  buffersFromSettings();
  EXPECT_EQ(120u, std::string(headerBuffer).size()) << "60 kanji, 2 bytes each";
}

}  // namespace
