// A virtual screen and a scripted keyboard for tests of the console layer
// and the widgets: no terminal is involved.
//
//   class MenuTest : public ScreenTest {};
//   TEST_F(MenuTest, ...) {
//     keys.type({KeyRight, '\r'});
//     EXPECT_EQ(1, runMainMenu(0));
//     EXPECT_EQ("      F: ファイル選択 ...", row(22));   // UTF-8, blanks at the end dropped
//     EXPECT_EQ("      ......................", attributes(22));
//   }
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/key_source.h"
#include "ui/keyboard.h"

// The keys a test types, delivered one per readKey as keystroke bytes (named
// keys as 0 and their scan code, see platform/key_decoder.h). They stand for
// keys pressed
// after the screen asked, so discarding typed-ahead keys leaves them alone.
class ScriptedKeys : public KeySource {
 public:
  void type(std::initializer_list<KeyCode> keys);
  // Each byte of a Shift JIS text as one key, as an input method delivers it.
  void typeText(std::string_view sjis);
  bool empty() const { return bytes_.empty(); }
  // Called as each key is read (once for a named key), before it is delivered: a test looks at the
  // screen as the widget waits.
  std::function<void()> onRead;

  // A script that runs dry fails the test and answers ESC, which ends every
  // widget.
  int nextKeystroke() override;
  void discardTypedAhead() override {}

 private:
  static constexpr int kDryReadLimit = 100;
  std::deque<int> bytes_;
  bool afterPrefix_ = false;  // the last byte was the 0 before a scan code
  int dryReads_ = 0;          // keys asked for after the script ran dry
};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Row y of the screen in UTF-8, blanks at its end dropped.
  std::string row(int y) const;
  // One letter per cell of row y, trailing normal cells dropped: "." normal
  // (0x07), "R" reverse (0x70), "U" underline (0x01), "B" bright (0x0F), "?"
  // any other attribute.
  std::string attributes(int y) const;
  // Cursor as (column, row), 0-based.
  std::pair<int, int> cursor() const;

  ScriptedKeys keys;
};

// A UTF-8 text in Shift JIS, for expectations and typed text.
std::string sjis(std::string_view utf8);
