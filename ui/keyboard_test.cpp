#include "ui/keyboard.h"

#include <gtest/gtest.h>

#include "tests/screen_fixture.h"

namespace {

class KeyboardTest : public ScreenTest {};

TEST_F(KeyboardTest, ExtendedKeysByScanCode) {
  struct Case {
    std::uint8_t scanCode;
    KeyCode expect;
  };
  const Case kCases[] = {
      {0x03, 0x000},         {0x50, KeyDown},      {0x48, KeyUp},          {0x4B, KeyLeft},
      {0x4D, KeyRight},      {0x47, KeyHome},      {0x3B, KeyF1},          {0x44, KeyF1 + 9},
      {0x54, KeyShiftF1},    {0x5D, KeyShiftF1 + 9}, {0x53, KeyDelete},    {0x52, KeyInsert},
      {0x51, KeyPageDown},   {0x49, KeyPageUp},    {0x4F, KeyEnd},         {0x86, KeyF12},
      {0x85, KeyUnknown},    // F11
      {0x87, KeyUnknown},    // Shift+F11
      {0x73, KeyUnknown},    // Ctrl+Left
      {0x1E, 0xE1},          // Alt+A
      {0x2C, 0xFA},          // Alt+Z
      {0x18, 0x80 + 'o'},    // Alt+O
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.scanCode);
    EXPECT_EQ(c.expect, keyCodeOfScan(c.scanCode));
  }
}

TEST_F(KeyboardTest, BytesAsTheyAreBut08And7F) {
  keys.typeText(std::string("a\r\x1b\x08\x7f\x82\xa0\xe1", 8));
  EXPECT_EQ('a', readKey());
  EXPECT_EQ(0x0D, readKey());
  EXPECT_EQ(0x1B, readKey());
  EXPECT_EQ(KeyBackspace, readKey());
  EXPECT_EQ(KeyDelete, readKey());
  EXPECT_EQ(0x82, readKey());
  EXPECT_EQ(0xA0, readKey());
  EXPECT_EQ(0xE1, readKey());  // a lead byte, or Alt+A: the same code
}

TEST_F(KeyboardTest, ScriptedKeysComeBackAsTyped) {
  const KeyCode typed[] = {KeyUp, KeyF1, KeyShiftF1 + 3, KeyF12, KeyDelete, KeyBackspace, KeyUnknown, 0};
  for (KeyCode key : typed) keys.type({key});
  for (KeyCode key : typed) EXPECT_EQ(key, readKey());
}

TEST_F(KeyboardTest, ControlLettersActAsArrows) {
  EXPECT_EQ(KeyLeft, arrowOfControlKey(0x02));
  EXPECT_EQ(KeyRight, arrowOfControlKey(0x06));
  EXPECT_EQ(KeyDown, arrowOfControlKey(0x0E));
  EXPECT_EQ(KeyUp, arrowOfControlKey(0x10));
  EXPECT_EQ(0x01, arrowOfControlKey(0x01));
}

}  // namespace
