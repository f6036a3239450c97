/*
 * Checks resetSettings on a fresh state: fields changed beforehand return to their defaults, every
 * AUTO field is AUTO again, the header and footer texts are emptied, and only the style comment
 * survives the reset.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include "tests/state.h"

class SettingsTest : public FreshState {};

TEST_F(SettingsTest, ResetGivesTheDefaults) {
  settings.paperCode = kPaperA3;
  settings.letterSize = 50;
  settings.headerFormat.reset(duplicateString("%p"));
  resetSettings();
  EXPECT_EQ(kPaperA4, settings.paperCode);
  EXPECT_EQ(210, settings.paperWidthMm);
  EXPECT_EQ(297, settings.paperLengthMm);
  EXPECT_EQ(0, settings.landscape);
  EXPECT_EQ(3, settings.lipsLevel);
  EXPECT_EQ(1, settings.steps);
  EXPECT_EQ(kFontMincho, settings.font);
  // The fields whose default is AUTO, copied by value after the reset; letterSize was set to 50
  // above, so the loop also shows the reset undid it.
  for (int16_t field : {settings.letterSize, settings.lineGap, settings.columnGap, settings.columnsPerLine,
                        settings.linesPerPage, settings.columnsPerStep, settings.bottomMarginMm,
                        settings.rightMarginMm, settings.rangeFirst, settings.rangeLast})
    EXPECT_EQ(AUTO, field);
  EXPECT_EQ(nullptr, settings.headerFormat.get());
  EXPECT_EQ(nullptr, settings.footerFormat.get());
  EXPECT_EQ(1, settings.copies);
  EXPECT_EQ(1, settings.firstPageNumber);
  EXPECT_EQ(-1, settings.baseColor);
}

TEST_F(SettingsTest, TheStyleCommentOutlivesTheReset) {
  // An explicit code must not survive, or the next file would be decoded as EUC instead of having
  // its code decided from its own bytes.
  settings.kanjiCode = InputCode::euc;
  settings.styleComment.reset(duplicateString("memo style"));
  resetSettings();
  EXPECT_EQ(InputCode::automatic, settings.kanjiCode) << "each file's code is decided again";
  ASSERT_NE(nullptr, settings.styleComment.get());
  EXPECT_STREQ("memo style", settings.styleComment.get());
}
