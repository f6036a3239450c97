#include "ui/form.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings/geometry.h"
#include "settings/settings.h"
#include "tests/settings_screen_fixture.h"
#include "ui/app_state.h"
#include "ui/console.h"

namespace {

class FormTest : public SettingsScreenTest {
 protected:
  // Edits value as a number at column 10 of row 3 until a key ends it.
  KeyCode editNumber(std::int16_t& value, int minimum, int maximum, int digits, int radix, int autoValue) {
    editNumberKey(value, minimum, maximum, 10, 3, 0, "mm", radix, autoValue);
    for (;;) {
      const KeyCode key = editNumberKey(value, minimum, maximum, 10, 3, digits, "mm", radix, autoValue);
      if (key != 0) return key;
    }
  }
};

TEST_F(FormTest, NumericEditorKeys) {
  struct Case {
    const char* name;
    std::int16_t start;
    int minimum, maximum, digits, radix, autoValue;
    std::vector<KeyCode> keys;
    std::int16_t expect;
    KeyCode ending;
  };
  const Case kCases[] = {
      {"a leading 0 is ignored where 0 is out of range; a fourth digit too", 50, 5, 200, 3, 10, NO_AUTO,
       {'0', '1', '2', '3', '4', kKeyEnter}, 123, kKeyEnter},
      {"left from the minimum gives AUTO", 5, 5, 200, 3, 10, 40, {KeyLeft, kKeyEnter}, AUTO, kKeyEnter},
      {"left again gives the maximum", 5, 5, 200, 3, 10, 40, {KeyLeft, KeyLeft, kKeyEnter}, 200, kKeyEnter},
      {"right from the maximum gives AUTO", 200, 5, 200, 3, 10, 40, {KeyRight, kKeyEnter}, AUTO, kKeyEnter},
      {"right again gives the minimum", 200, 5, 200, 3, 10, 40, {KeyRight, KeyRight, kKeyEnter}, 5, kKeyEnter},
      {"without AUTO the arrows wrap", 5, 5, 200, 3, 10, NO_AUTO, {KeyLeft, kKeyEnter}, 200, kKeyEnter},
      {"control letters step", 50, 5, 200, 3, 10, NO_AUTO, {kKeyCtrlF, kKeyCtrlF, kKeyCtrlB, kKeyEnter}, 51,
       kKeyEnter},
      {"-5 is clamped to the minimum when the field is left", 50, 5, 200, 3, 10, 40, {'-', '5', kKeyEnter}, 5, kKeyEnter},
      {"a typed negative number", 8, -99, 999, 3, 10, 8, {'-', '1', '2', KeyDown}, -12, KeyDown},
      {"0 then a digit where 0 is allowed", 8, -99, 999, 3, 10, 8, {'0', '7', KeyUp}, 7, KeyUp},
      {"too large is clamped", 50, 5, 200, 3, 10, NO_AUTO, {'9', '9', '9', kKeyEnter}, 200, kKeyEnter},
      {"TAB gives AUTO", 50, 10, 420, 3, 10, 40, {kKeyTab, kKeyEnter}, AUTO, kKeyEnter},
      {"TAB is ignored without AUTO", 50, 10, 420, 3, 10, NO_AUTO, {kKeyTab, kKeyEnter}, 50, kKeyEnter},
      {"typing over AUTO", AUTO, 10, 420, 3, 10, 40, {'6', '0', kKeyEnter}, 60, kKeyEnter},
      {"arrows from AUTO: left gives the maximum", AUTO, 10, 420, 3, 10, 40, {KeyLeft, kKeyEnter}, 420, kKeyEnter},
      {"arrows from AUTO: right gives the minimum", AUTO, 10, 420, 3, 10, 40, {KeyRight, kKeyEnter}, 10, kKeyEnter},
      {"AUTO stays when the field is left", AUTO, 1, 999, 3, 10, 1, {kKeyEnter}, AUTO, kKeyEnter},
      {"AUTO stays where the automatic value is 0", AUTO, 0, 372, 3, 10, 0, {KeyDown}, AUTO, KeyDown},
      {"hexadecimal letters in either case; a third is ignored", 0, 0, 255, 2, 16, NO_AUTO,
       {'F', 'f', '1', kKeyEnter}, 255, kKeyEnter},
      {"hexadecimal ignores - and TAB", 7, 0, 255, 2, 16, NO_AUTO, {'-', kKeyTab, '8', '0', kKeyEnter}, 0x80,
       kKeyEnter},
      {"hexadecimal takes a leading 0", 0xFF, 0, 255, 2, 16, NO_AUTO, {'0', 'a', kKeyEnter}, 0x0A, kKeyEnter},
      {"hexadecimal letters are ignored in a decimal field", 50, 0, 999, 3, 10, NO_AUTO, {'A', '5', kKeyEnter}, 5,
       kKeyEnter},
      {"a one-digit field is clamped", 1, 1, 4, 1, 10, NO_AUTO, {'7', kKeyEnter}, 4, kKeyEnter},
      {"ESC keeps the last value", 50, 5, 200, 3, 10, NO_AUTO, {'7', '7', kKeyEscape}, 77, kKeyEscape},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    typeAll(c.keys);
    std::int16_t value = c.start;
    EXPECT_EQ(c.ending, editNumber(value, c.minimum, c.maximum, c.digits, c.radix, c.autoValue));
    EXPECT_EQ(c.expect, value);
  }
}

TEST_F(FormTest, TypedDigitsAreEchoedUnderlinedInABlankedField) {
  std::vector<std::string> rows, looks;
  std::vector<std::pair<int, int>> cursors;
  keys.onRead = [&] {
    rows.push_back(row(3));
    looks.push_back(attributes(3));
    cursors.push_back(cursor());
  };
  keys.type({'1', '2', kKeyEnter});
  std::int16_t value = 50;
  editNumber(value, 5, 200, 3, 10, NO_AUTO);
  EXPECT_EQ((std::vector<std::string>{"           50", "          1", "          12"}), rows);
  EXPECT_EQ((std::vector<std::string>{"..........RRR", "..........U", "..........UU"}), looks);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{13, 3}, {11, 3}, {12, 3}}), cursors);
  EXPECT_EQ("           12", row(3));
  EXPECT_EQ("", attributes(3));
}

TEST_F(FormTest, NumberDisplay) {
  struct Case {
    const char* name;
    int value, digits, radix, autoValue;
    bool highlight;
    const char* text;
    const char* look;
  };
  const Case kCases[] = {
      {"plain, right-aligned", 7, 3, 10, NO_AUTO, false, "            7", ""},
      {"highlighted", 42, 3, 10, NO_AUTO, true, "           42", "..........RRR"},
      {"cut to its digits", 1234, 3, 10, NO_AUTO, false, "          123", ""},
      {"hexadecimal with leading zeros", 10, 2, 16, NO_AUTO, false, "          0A", ""},
      {"AUTO shows the automatic value", AUTO, 3, 10, 40, false, "           40    (AUTO)", ".................UUUUUU"},
      {"an automatic value too wide", AUTO, 3, 10, 1000, false, "          !!!    (AUTO)",
       "..........RRR....UUUUUU"},
      {"a negative automatic value", AUTO, 3, 10, -1, false, "          !!!    (AUTO)", "..........RRR....UUUUUU"},
      {"a value beside an automatic value", 12, 3, 10, 40, false, "           12", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    moveCursor(0, 3);
    putScreenString(screenCaps.capClearToEol);
    drawNumber(c.value, 10, 3, c.digits, "mm", c.radix, c.autoValue, c.highlight);
    EXPECT_EQ(c.text, row(3));
    EXPECT_EQ(c.look, attributes(3));
  }
  // Without AUTO the "(AUTO)" a field showed is blanked.
  drawNumber(AUTO, 10, 3, 3, "mm", 10, 40, false);
  drawNumber(12, 10, 3, 3, "mm", 10, 40, false);
  EXPECT_EQ("           12", row(3));
  EXPECT_EQ(std::make_pair(13, 3), cursor());
}

TEST_F(FormTest, ChoiceWrapsAndLeavesOnlyTheChosenLabel) {
  std::vector<std::string> looks;
  std::vector<std::pair<int, int>> cursors;
  keys.onRead = [&] {
    looks.push_back(attributes(3));
    cursors.push_back(cursor());
  };
  keys.type({KeyRight, KeyRight, kKeyEnter});
  std::int16_t value = 1;
  const Choice* list = kChoiceLists[kListNoYes];
  choiceField(value, 2, 10, 3, list, kChoiceFull);
  EXPECT_EQ("          しない する", row(3));
  KeyCode key;
  while ((key = choiceField(value, 2, 10, 3, list, kChoiceEditKey)) == 0) {
  }
  EXPECT_EQ(kKeyEnter, key);
  EXPECT_EQ(1, value);
  EXPECT_EQ((std::vector<std::string>{
                ".................RRRR",  // する
                "..........RRRRRR",       // wrapped to しない
                ".................RRRR",
            }),
            looks);
  // The cursor waits on the blank after the highlighted label.
  EXPECT_EQ((std::vector<std::pair<int, int>>{{21, 3}, {16, 3}, {21, 3}}), cursors);
  EXPECT_EQ("                 する", row(3));
  EXPECT_EQ("", attributes(3));
}

TEST_F(FormTest, ChoiceValueFollowsEveryKeyAndLeftWraps) {
  keys.type({KeyLeft});
  std::int16_t value = kPaperA4;
  const Choice* list = kChoiceLists[kListPaperSize];
  choiceField(value, 7, 0, 3, list, kChoiceFull);
  EXPECT_EQ(0, choiceField(value, 7, 0, 3, list, kChoiceEditKey));
  EXPECT_EQ(kPaperA3, value);
  keys.type({KeyLeft});
  EXPECT_EQ(0, choiceField(value, 7, 0, 3, list, kChoiceEditKey));
  EXPECT_EQ(kPaperFree, value);
  keys.type({kKeyEscape});
  EXPECT_EQ(kKeyEscape, choiceField(value, 7, 0, 3, list, kChoiceEditKey));
  EXPECT_EQ(kPaperFree, value) << "ESC does not restore inside the widget";
  EXPECT_EQ(std::string(56, ' ') + "自由", row(3));

  // The compact display writes the chosen label at its place in the row.
  moveCursor(0, 3);
  putScreenString(screenCaps.capClearToEol);
  value = kPaperB4;
  EXPECT_EQ(0, choiceField(value, 7, 0, 3, list, kChoiceCompact));
  EXPECT_EQ(std::string(38, ' ') + "定型(B4)", row(3));
}

// A small form: a choice, a linked number, a header margin (shown only with
// a header), and the header text.
class SmallFormTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    visited().clear();
  }
  static std::vector<int>& visited() {
    static std::vector<int> v;
    return v;
  }
  // Edits every shown field by its widget and records the visits.
  static KeyCode editShown(const Form& form, int index) {
    visited().push_back(index);
    const FormField& field = form.fields[index];
    if (!isFieldShown(field)) return 0;
    if (field.kind == FieldKind::choice) return editChoiceField(form, index);
    if (field.kind == FieldKind::headerText) return editTextField(form, index);
    return editNumberField(form, index, 10, field.kind == FieldKind::fitColumns ? 104 : NO_AUTO);
  }

  const TextSwitch headerSwitch{&settings.headerFormat, headerBuffer};
  const FormField fields[4] = {
      {&headerSwitch, kListHeaderSwitch, 2, 0, 1, 0, "Header", "", FieldKind::choice},
      {&settings.columnsPerLine, 0, 372, 0, 2, 3, "Columns", "c", FieldKind::fitColumns},
      {headerBuffer, 20, 20, 0, 3, 0, "Text", "", FieldKind::headerText},
      {&settings.headerMarginMm, 0, 99, 0, 4, 2, "Margin", "mm", FieldKind::headerMargin},
  };
  const Form form{fields, 4, 10, "%-8.8s: "};
};

TEST_F(SmallFormTest, FullRedrawDrawsEveryShownFieldWhateverTheMemoryHeld) {
  computeDisplayGeometry();
  for (int slot = 0; slot < kWatchSlots; ++slot) formState.watchCache[slot] = *watchTable[slot];
  redrawForm(form, kNoField, true);
  EXPECT_EQ("          しない", row(1));
  EXPECT_EQ("          104 c (AUTO)", row(2));
  EXPECT_EQ("", row(3));
  EXPECT_EQ("", row(4));
}

TEST_F(SmallFormTest, PartialRedrawFollowsLinkedValuesAndVisibility) {
  std::strcpy(headerBuffer, "page %p");
  redrawForm(form, kNoField, true);
  // Switching the header on shows its text and margin at once.
  keys.type({KeyRight, kKeyEnter});
  EXPECT_EQ(kKeyEnter, editChoiceField(form, 0));
  ASSERT_NE(nullptr, settings.headerFormat);
  EXPECT_STREQ("page %p", settings.headerFormat.get());
  EXPECT_EQ("          page %p", row(3));
  EXPECT_EQ("           10 mm", row(4));
  // A linked field is drawn again only when its linked value changed.
  settings.columnGap = 0;
  redrawForm(form, 0, false);
  EXPECT_EQ("          114 c (AUTO)", row(2));
  moveCursor(0, 2);
  putScreenString(screenCaps.capClearToEol);
  redrawForm(form, 0, false);
  EXPECT_EQ("", row(2));
  // Switching it off clears them.
  keys.type({KeyLeft, kKeyEnter});
  editChoiceField(form, 0);
  EXPECT_EQ(nullptr, settings.headerFormat);
  EXPECT_EQ("", row(3));
  EXPECT_EQ("", row(4));
  EXPECT_STREQ("page %p", headerBuffer) << "the buffer keeps its text";
}

TEST_F(SmallFormTest, HiddenFieldsArePassedOverBothWays) {
  // Down from the number passes the hidden text and margin to the first
  // field; up from the first passes them to the number.
  keys.type({KeyDown, KeyDown, KeyUp, kKeyEnter});
  EXPECT_TRUE(runForm(form, editShown));
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 0, 3, 2, 1}), visited());
  EXPECT_EQ("Header  : しない", row(1));
  EXPECT_EQ("Columns : 104 c (AUTO)", row(2));
  EXPECT_EQ("Text    :", row(3));
}

TEST_F(SmallFormTest, EscapePutsEveryValueBackTextsIncluded) {
  settings.headerFormat.reset(duplicateString("old"));
  std::strcpy(headerBuffer, "old");
  keys.type({KeyLeft, kKeyEnter});  // header off: Enter accepts
  EXPECT_TRUE(runForm(form, editShown));
  EXPECT_EQ(nullptr, settings.headerFormat);

  settings.headerFormat.reset(duplicateString("old"));
  keys.type({KeyDown, '5', KeyDown});  // columns 5
  keys.typeText("er");                 // the text becomes "older"
  keys.type({kKeyEscape});             // and is emptied by the editor
  EXPECT_FALSE(runForm(form, editShown));
  EXPECT_EQ(AUTO, settings.columnsPerLine);
  EXPECT_STREQ("old", headerBuffer);
  ASSERT_NE(nullptr, settings.headerFormat);
  EXPECT_STREQ("old", settings.headerFormat.get());
}

}  // namespace
