#include "ui/text_field.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/screen_fixture.h"
#include "ui/console.h"

namespace {


// A field of row width 60 and at most 120 bytes at column 10, row 5: two
// screen rows, as the header and footer formats are edited.
class TextFieldTest : public ScreenTest {
 protected:
  KeyCode edit(int maxBytes = 120, int rowWidth = 60, int column = 10, int row = 5) {
    return editText(buffer, column, row, maxBytes, rowWidth, true);
  }
  void setText(const std::string& text) { std::strcpy(buffer, text.c_str()); }
  std::string text() const { return buffer; }
  // Records the cursor as each key is read.
  void watchCursor() {
    keys.onRead = [this] { cursors.push_back(cursor()); };
  }

  char buffer[256] = "";
  std::vector<std::pair<int, int>> cursors;
};

const std::string kKanji = sjis("漢");

TEST_F(TextFieldTest, DoubleByteCharacterAtTheRowEndIsDrawnWhole) {
  keys.typeText(std::string(59, 'a'));
  keys.typeText(kKanji);
  keys.type({kKeyEnter});
  EXPECT_EQ(kKeyEnter, edit());
  EXPECT_EQ(std::string(59, 'a') + kKanji, text());
  EXPECT_EQ(std::string(10, ' ') + std::string(59, 'a') + "漢", row(5));  // field columns 59 and 60
  EXPECT_EQ("", row(6));                                                 // a blank in the first column
  EXPECT_EQ(std::make_pair(11, 6), cursor());                            // the second row's second column
}

TEST_F(TextFieldTest, TextContinuesOnTheSecondRow) {
  keys.typeText(std::string(59, 'a') + kKanji + "bc");
  keys.type({kKeyEnter});
  edit();
  EXPECT_EQ("           bc", row(6));
  EXPECT_EQ(std::make_pair(13, 6), cursor());
}

TEST_F(TextFieldTest, MovingOverACharacterThatCrossesTheRowEnd) {
  setText(std::string(59, 'a') + kKanji + "b");
  watchCursor();
  keys.type({KeyLeft, KeyLeft, KeyRight, KeyLeft, KeyLeft, kKeyEnter});
  edit();
  EXPECT_EQ((std::vector<std::pair<int, int>>{
                {12, 6},  // after "b", the end of the text
                {11, 6},  // second column of the second row
                {69, 5},  // back on field column 59 of the first row
                {11, 6},  // right over it: the second row's second column again
                {69, 5},
                {68, 5},
            }),
            cursors);
}

TEST_F(TextFieldTest, OneByteFieldRefusesADoubleByteCharacter) {
  keys.typeText(kKanji);  // its second byte is read and dropped too
  keys.typeText("xy");
  keys.type({kKeyEnter});
  EXPECT_EQ(kKeyEnter, edit(1, 1, 0, 3));
  EXPECT_EQ("x", text());
  EXPECT_EQ(2, console.bells);  // the kanji, and "y" in the full field
  EXPECT_EQ("x", row(3));
  EXPECT_EQ(std::make_pair(1, 3), cursor());
}

TEST_F(TextFieldTest, EscapeEmptiesTheText) {
  setText("hello");
  keys.type({kKeyEscape});
  EXPECT_EQ(kKeyEscape, edit());
  EXPECT_EQ("", text());
  EXPECT_EQ("          hello", row(5));  // the screen is the caller's to redraw
}

TEST_F(TextFieldTest, DisplayModeOnlyDraws) {
  setText("abc");
  EXPECT_EQ(0, editText(buffer, 2, 3, 10, 10, false));
  EXPECT_EQ("  abc", row(3));
}

TEST_F(TextFieldTest, CtrlKAtTheEndRings) {
  setText("abc");
  keys.type({kKeyCtrlK, kKeyEnter});
  edit();
  EXPECT_EQ("abc", text());
  EXPECT_EQ(1, console.bells);
}

TEST_F(TextFieldTest, CtrlKCutsTheTextAndBlanksTheRestOfTheField) {
  const std::string digits = "0123456789012345678901234567890123456789012345678901234567890123456789";
  setText(digits);  // 70 bytes: both rows
  keys.type({kKeyCtrlA});
  for (int i = 0; i < 30; ++i) keys.type({KeyRight});
  keys.type({kKeyCtrlK, kKeyEnter});
  edit();
  EXPECT_EQ(digits.substr(0, 30), text());
  EXPECT_EQ(std::string(10, ' ') + digits.substr(0, 30), row(5));
  EXPECT_EQ("", row(6));
  EXPECT_EQ(std::make_pair(40, 5), cursor());
  EXPECT_EQ(0, console.bells);
}

TEST_F(TextFieldTest, DeletingCharacters) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<KeyCode> keys;
    std::string expect;
    int bells;
  };
  const Case kCases[] = {
      {"delete a kanji", "a" + kKanji + "b", {kKeyCtrlA, KeyRight, kKeyCtrlD}, "ab", 0},
      {"delete key", "abc", {kKeyCtrlA, KeyDelete}, "bc", 0},
      {"backspace over a kanji", "a" + kKanji + "b", {KeyLeft, KeyBackspace}, "ab", 0},
      {"backspace at the start rings", "ab", {kKeyCtrlA, KeyBackspace}, "ab", 1},
      {"delete at the end rings", "ab", {kKeyCtrlD}, "ab", 1},
      {"lone lead byte at the end is not deleted", "a\x88", {KeyLeft, kKeyCtrlD}, "a\x88", 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    console.bells = 0;
    setText(c.text);
    for (KeyCode key : c.keys) keys.type({key});
    keys.type({kKeyEnter});
    edit();
    EXPECT_EQ(c.expect, text());
    EXPECT_EQ(c.bells, console.bells);
  }
}

TEST_F(TextFieldTest, RedrawFollowsTheEditPoint) {
  // Row width 5: inserting before "abc漢" pushes the kanji across the row end;
  // deleting pulls it back and blanks the column beyond the edge.
  setText("abc" + kKanji);
  keys.type({kKeyCtrlA, 'X'});
  keys.type({kKeyEnter});
  edit(10, 5, 0, 10);
  EXPECT_EQ("Xabc" + kKanji, text());
  EXPECT_EQ("Xabc漢", row(10));
  EXPECT_EQ("", row(11));
  EXPECT_EQ(std::make_pair(1, 10), cursor());

  keys.type({kKeyCtrlA, kKeyCtrlD, kKeyEnter});
  edit(10, 5, 0, 10);
  EXPECT_EQ("abc漢", row(10));
  EXPECT_EQ(4u, gridRowText(screen, 10).find_last_not_of(' '));  // nothing left in column 5
}

TEST_F(TextFieldTest, InsertingInTheMiddle) {
  setText("abcd");
  keys.type({kKeyCtrlA, KeyRight, 'X', kKeyEnter});
  edit();
  EXPECT_EQ("aXbcd", text());
  EXPECT_EQ("          aXbcd", row(5));
  EXPECT_EQ(std::make_pair(12, 5), cursor());
}

TEST_F(TextFieldTest, EndOfAFullFieldIsJustPastItsLastCharacter) {
  setText("abcdefghij");
  watchCursor();
  keys.type({kKeyCtrlA, kKeyCtrlE, kKeyEnter});
  edit(10, 5, 0, 10);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{5, 11}, {0, 10}, {5, 11}}), cursors);
}

TEST_F(TextFieldTest, UpAndDownMoveBetweenRowsAndEndAtTheEdges) {
  setText(std::string(100, 'a'));
  watchCursor();
  // From position 100: up to 40; from 0 down to 60; from there no row
  // below holds text at that column.
  keys.type({KeyUp, kKeyCtrlA, KeyDown, KeyDown});
  EXPECT_EQ(KeyDown, edit());
  EXPECT_EQ((std::vector<std::pair<int, int>>{{50, 6}, {50, 5}, {10, 5}, {10, 6}}), cursors);
  keys.type({KeyUp, KeyUp});
  EXPECT_EQ(KeyUp, edit());
}

TEST_F(TextFieldTest, UpOntoTheSecondByteOfACharacterGoesToItsFirst) {
  setText(std::string(59, 'a') + kKanji + std::string(59, 'b'));  // full: 120 bytes
  watchCursor();
  keys.type({KeyUp, kKeyEnter});
  edit();
  EXPECT_EQ((std::vector<std::pair<int, int>>{{70, 6}, {69, 5}}), cursors);
}

TEST_F(TextFieldTest, CtrlLRedrawsAndUnknownKeysRing) {
  setText("abc");
  keys.type({kKeyCtrlL, KeyF1, 0x07, KeyHome, kKeyEnter});
  edit();
  EXPECT_EQ("abc", text());
  EXPECT_EQ(3, console.bells);
  EXPECT_EQ("          abc", row(5));
}

TEST_F(TextFieldTest, IsDoubleByteAt) {
  const std::string text = "a" + kKanji + "b";
  struct Case {
    int i;
    bool expect;
  };
  const Case kCases[] = {{-1, false}, {0, false}, {1, true}, {2, false}, {3, false}, {4, false}, {9, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.i);
    EXPECT_EQ(c.expect, isDoubleByteAt(text.c_str(), c.i));
  }
  EXPECT_TRUE(isDoubleByteAt("a\x88", 1));  // a lead byte at the end still starts one
}

}  // namespace
