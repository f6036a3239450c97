#include "ui/settings_screens.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "settings/geometry.h"
#include "settings/settings.h"
#include "tests/options_helpers.h"
#include "tests/run_program.h"
#include "tests/settings_screen_fixture.h"
#include "ui/app_state.h"
#include "ui/console.h"
#include "ui/form.h"
#include "ui/screen_state.h"

namespace {

class SettingsScreensTest : public SettingsScreenTest {
 protected:
  // Rows first..last as they stand each time a key is read.
  void watchRows(int first, int last) {
    keys.onRead = [this, first, last] {
      std::string rows;
      for (int y = first; y <= last; ++y) rows += row(y) + "\n";
      seen.push_back(rows);
      cursors.push_back(cursor());
    };
  }
  static std::string text(const OwnedText& t) { return t ? t.get() : "(none)"; }

  std::vector<std::string> seen;
  std::vector<std::pair<int, int>> cursors;
};

// ---- Style screen ----

TEST_F(SettingsScreensTest, StyleScreenShowsTheDefaultsAndTheirDerivedValues) {
  keys.type({kKeyEnter});
  runStyleScreen();
  EXPECT_EQ("  用紙サイズ  :          定型(A4)", row(4));
  EXPECT_EQ("  用紙の置き方: 縦置き", row(5));
  EXPECT_EQ("  文字数/行   : 104 字 (AUTO)                     用紙横幅    : 210 ミリ", row(6));
  EXPECT_EQ(".......................UUUUUU", attributes(6));
  EXPECT_EQ("  行数/ページ :  69 行 (AUTO)                     用紙縦幅    : 297 ミリ", row(7));
  EXPECT_EQ("  行間隔      :   8 ドット (AUTO)                 印字横幅    : 194 ミリ", row(9));
  EXPECT_EQ("  上マージン  :  10 ミリ                          印字縦幅    : 280 ミリ", row(10));
  EXPECT_EQ("  下マージン  :   7 ミリ (AUTO)                   全角字間    :   0 ミリ", row(11));
  EXPECT_EQ("  左マージン  :  10 ミリ                          行間隔      :   1 ミリ", row(12));
  EXPECT_EQ("  右マージン  :   6 ミリ (AUTO)", row(13));
  EXPECT_EQ("  タブ位置    :   8 字毎", row(14));
  EXPECT_EQ("  文字サイズ  :  40 ドット (AUTO)", row(15));
  EXPECT_EQ("  段組印刷    :   1 段", row(18));
  // With one step only the captions of the step fields stand there.
  EXPECT_EQ("  各段文字数  :                 段間        :", row(19));
}

TEST_F(SettingsScreensTest, FixedPaperSizesOnlyShowTheirDimensions) {
  watchRows(6, 7);
  // Down from the size passes width and length; "自由" makes them editable,
  // starting from the dimensions of the size chosen before (left from A4
  // passes A3).
  typeAll({KeyDown, KeyUp, KeyLeft, KeyLeft, KeyDown, '2', '5', '0', KeyDown, '3', '0', '0', kKeyEnter});
  runStyleScreen();
  EXPECT_EQ(std::make_pair(22, 5), cursors[1]) << "on the orientation, after its label";
  EXPECT_EQ(std::make_pair(67, 6), cursors[5]) << "after the width's digits";
  EXPECT_NE(std::string::npos, seen[5].find("用紙横幅    : 297 ミリ"));
  EXPECT_EQ(kPaperFree, settings.paperCode);
  EXPECT_EQ(250, settings.paperWidthMm);
  EXPECT_EQ(300, settings.paperLengthMm);
  EXPECT_NE(std::string::npos, row(6).find("用紙横幅    : 250 ミリ"));
}

TEST_F(SettingsScreensTest, ChoosingAFixedSizeShowsItsDimensionsAtOnce) {
  watchRows(6, 7);
  typeAll({KeyRight, kKeyEnter});  // A5
  runStyleScreen();
  EXPECT_NE(std::string::npos, seen[1].find("用紙横幅    : 148 ミリ"));
  EXPECT_NE(std::string::npos, seen[1].find("用紙縦幅    : 210 ミリ"));
  EXPECT_EQ(kPaperA5, settings.paperCode);
}

TEST_F(SettingsScreensTest, TabOnLetterSizeGivesAutoAtEveryResolution) {
  struct Case {
    const char* options;
    const char* shown;
  };
  const Case kCases[] = {
      {"-s 50", "  文字サイズ  :  40 ドット (AUTO)"},
      {"-4 -s 50", "  文字サイズ  :  80 ドット (AUTO)"},
      {"-4 -X f -s 50", "  文字サイズ  : 160 ドット (AUTO)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.options);
    parseLine(c.options);
    typeAll(repeat(KeyDown, 11));  // to "文字サイズ"
    typeAll({kKeyTab, kKeyEnter});
    runStyleScreen();
    EXPECT_EQ(AUTO, settings.letterSize);
    EXPECT_EQ(c.shown, row(15));
    EXPECT_EQ("................UUUUUU", attributes(15).substr(11));
  }
}

TEST_F(SettingsScreensTest, ArrowsStepAMarginPastItsRangeToAuto) {
  parseLine("-R 200");
  typeAll(repeat(KeyDown, 9));  // to "右マージン"
  typeAll({KeyRight, kKeyEnter});
  runStyleScreen();
  EXPECT_EQ(AUTO, settings.rightMarginMm);
  EXPECT_EQ("  右マージン  :   6 ミリ (AUTO)", row(13)) << "the margin that results now";
  EXPECT_EQ(AUTO, settings.columnsPerLine) << "passed over while no column fitted";
}

TEST_F(SettingsScreensTest, StepFieldsAppearWithTwoSteps) {
  watchRows(19, 19);
  typeAll(repeat(KeyDown, 14));  // to "段組印刷"
  typeAll({'2', KeyDown, '4', '5', kKeyEnter});
  runStyleScreen();
  EXPECT_EQ("  各段文字数  :                 段間        :\n", seen[14]) << "before the 2";
  EXPECT_EQ("  各段文字数  :  52 字 (AUTO)   段間        :   0 ミリ\n", seen[15]) << "at once after it";
  EXPECT_EQ(2, settings.steps);
  EXPECT_EQ(45, settings.columnsPerStep);
  EXPECT_EQ("  各段文字数  :  45 字" + std::string(10, ' ') + "段間        :  26 ミリ", row(19));
}

TEST_F(SettingsScreensTest, StepFieldsCannotBeReachedWithOneStep) {
  watchRows(18, 18);
  typeAll({KeyUp, kKeyEnter});  // up from the size passes every field below "段組印刷"
  runStyleScreen();
  EXPECT_EQ(std::make_pair(19, 18), cursors.back());

  parseLine("-S 2");
  typeAll(repeat(KeyDown, 14));
  typeAll({'1', kKeyEnter});
  runStyleScreen();
  EXPECT_EQ(1, settings.steps);
  EXPECT_EQ("  各段文字数  :                 段間        :", row(19)) << "hidden again";
}

TEST_F(SettingsScreensTest, AGapChangeRedrawsTheLinkedFields) {
  typeAll(repeat(KeyDown, 4));  // to "文字間隔"
  typeAll({'0', kKeyEnter});
  runStyleScreen();
  EXPECT_EQ(0, settings.columnGap);
  EXPECT_EQ("  文字数/行   : 114 字 (AUTO)                     用紙横幅    : 210 ミリ", row(6));
  EXPECT_EQ("  文字間隔    :   0 ドット", row(8));
  EXPECT_EQ("  行間隔      :   8 ドット (AUTO)                 印字横幅    : 193 ミリ", row(9));
}

TEST_F(SettingsScreensTest, AnAutomaticValueTooWideShowsBangs) {
  parseLine("-l 263");  // more lines than fit: the bottom margin left is negative
  keys.type({kKeyEnter});
  runStyleScreen();
  EXPECT_EQ("  下マージン  : !!! ミリ (AUTO)                   全角字間    :   0 ミリ", row(11));
  EXPECT_EQ("................RRR......UUUUUU", attributes(11));
}

TEST_F(SettingsScreensTest, EscapeOnTheStyleScreenPutsEverythingBack) {
  typeAll({KeyRight, KeyDown, KeyRight, KeyDown, '5', '0', KeyDown, '3', '0', KeyDown});
  typeAll(repeat(KeyDown, 10));  // on to "段組印刷"
  typeAll({'3', kKeyEscape});
  runStyleScreen();
  const PrintSettings defaults;
  EXPECT_EQ(defaults.paperCode, settings.paperCode);
  EXPECT_EQ(defaults.paperWidthMm, settings.paperWidthMm);
  EXPECT_EQ(defaults.paperLengthMm, settings.paperLengthMm);
  EXPECT_EQ(defaults.landscape, settings.landscape);
  EXPECT_EQ(AUTO, settings.columnsPerLine);
  EXPECT_EQ(AUTO, settings.linesPerPage);
  EXPECT_EQ(1, settings.steps);
  EXPECT_EQ(194, geometry.printWidthMm) << "the geometry follows the restored values";
  EXPECT_EQ(104, geometry.fitColumns);
}

// ---- Header/footer screen ----

TEST_F(SettingsScreensTest, HeaderTextBecomesReachableWhenTheHeaderIsSwitchedOn) {
  // The hidden texts are passed over to "ヘッダの印刷"; after "する", up
  // reaches the header text in the same run.
  typeAll({KeyRight, KeyUp});
  keys.typeText("%f");
  keys.type({kKeyEnter});
  runHeaderFooterScreen();
  ASSERT_NE(nullptr, settings.headerFormat);
  EXPECT_STREQ("%f", settings.headerFormat.get());
  EXPECT_STREQ("%f", headerBuffer);
  EXPECT_EQ("  ヘッダ書式    : %f", row(4));
  EXPECT_EQ("  ヘッダの印刷  :        する", row(10));
  EXPECT_EQ("  ヘッダマージン:  10 ミリ", row(11));
  EXPECT_EQ("  フッタマージン:", row(13));

  // The style screen's derived values count the header.
  keys.type({kKeyEnter});
  runStyleScreen();
  EXPECT_EQ(66, geometry.fitLines);
  EXPECT_EQ("  行数/ページ :  66 行 (AUTO)                     用紙縦幅    : 297 ミリ", row(7));
}

TEST_F(SettingsScreensTest, ABufferKeepsItsTextWhileItsSettingIsOff) {
  std::strcpy(footerBuffer, "- %p -");
  typeAll({KeyDown, KeyRight, kKeyEnter});  // "フッタの印刷": する
  runHeaderFooterScreen();
  ASSERT_NE(nullptr, settings.footerFormat);
  EXPECT_STREQ("- %p -", settings.footerFormat.get());
  EXPECT_EQ("  フッタ書式    : - %p -", row(6));
  EXPECT_EQ(nullptr, settings.headerFormat);
}

TEST_F(SettingsScreensTest, EscapePutsBackBothTextsAndTheirSettings) {
  settings.headerFormat.reset(duplicateString("Head"));
  std::strcpy(headerBuffer, "Head");
  std::strcpy(footerBuffer, "Foot");
  std::vector<std::string> headers;
  keys.onRead = [&] { headers.push_back(text(settings.headerFormat)); };
  typeAll({KeyBackspace, KeyBackspace});
  keys.typeText("XY");
  typeAll({KeyDown, KeyLeft, KeyDown, KeyRight, kKeyEscape});
  runHeaderFooterScreen();
  // The header followed the edited text, then was switched off.
  EXPECT_EQ((std::vector<std::string>{"Head", "Head", "Head", "Head", "Head", "HeXY", "(none)", "(none)", "(none)"}),
            headers);
  EXPECT_STREQ("Head", headerBuffer);
  ASSERT_NE(nullptr, settings.headerFormat);
  EXPECT_STREQ("Head", settings.headerFormat.get());
  EXPECT_STREQ("Foot", footerBuffer);
  EXPECT_EQ(nullptr, settings.footerFormat);
}

TEST_F(SettingsScreensTest, SwitchingOffATwoRowHeaderClearsBothRows) {
  const std::string format = std::string(60, 'a') + "bcd";
  settings.headerFormat.reset(duplicateString(format.c_str()));
  std::strcpy(headerBuffer, format.c_str());
  watchRows(4, 5);
  typeAll({KeyDown, KeyLeft, kKeyEnter});  // "ヘッダの印刷": しない
  runHeaderFooterScreen();
  EXPECT_EQ("  ヘッダ書式    : " + std::string(60, 'a') + "\n" + std::string(18, ' ') + "bcd\n", seen[0]);
  EXPECT_EQ("  ヘッダ書式    :", row(4));
  EXPECT_EQ("", row(5));
  EXPECT_EQ(format, headerBuffer);
}

TEST_F(SettingsScreensTest, EditingTheHeaderTextUpdatesTheHeaderInForce) {
  settings.headerFormat.reset(duplicateString("Head"));
  std::strcpy(headerBuffer, "Head");
  keys.typeText("er");
  typeAll({KeyDown, KeyDown, '5', kKeyEnter});  // on to "ヘッダマージン"
  runHeaderFooterScreen();
  EXPECT_STREQ("Header", settings.headerFormat.get());
  EXPECT_EQ(5, settings.headerMarginMm);
}

TEST_F(SettingsScreensTest, FileNameConversion) {
  struct Case {
    const char* options;
    std::vector<KeyCode> keys;  // on "ファイル名変換"
    std::int16_t upper, lower;
  };
  const Case kCases[] = {
      {"-A L", {KeyLeft, kKeyEnter}, 1, 0},            // 大文字化 clears the lower-case flag
      {"-A U -A L", {KeyRight, kKeyEnter}, 0, 0},      // lower wins; 無変換 clears both
      {"", {KeyRight, KeyRight, kKeyEnter}, 0, 1},     // 小文字化
      {"-A U", {KeyRight, kKeyEscape}, 1, 0},          // ESC changes nothing
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.options);
    parseLine(c.options);
    keys.type({KeyUp});  // from "ヘッダの印刷" up past the hidden texts
    typeAll(c.keys);
    runHeaderFooterScreen();
    EXPECT_EQ(c.upper, settings.fileNameUpper);
    EXPECT_EQ(c.lower, settings.fileNameLower);
  }
}

// ---- Options screen ----

TEST_F(SettingsScreensTest, LipsIvFieldsArePassedOverBelowLipsIv) {
  watchRows(9, 9);
  typeAll(repeat(KeyDown, 4));
  keys.type({kKeyEnter});
  runOptionsScreen();
  EXPECT_EQ(std::make_pair(24, 14), cursors.back()) << "on \"装飾印刷\"";
  EXPECT_EQ("  超高解像度    :", row(9));
  EXPECT_EQ("  基本色        :", row(12));
}

TEST_F(SettingsScreensTest, LipsIvFieldsDisappearWhenTheLevelDrops) {
  parseLine("-4 -X c3");
  watchRows(9, 12);
  typeAll({KeyDown, KeyLeft, kKeyEnter});
  runOptionsScreen();
  EXPECT_EQ("  超高解像度    : しない\n  両面印刷      : しない\n  カラー印刷    :        する\n"
            "  基本色        :          黄\n",
            seen[1]);
  EXPECT_EQ("  超高解像度    :\n  両面印刷      :\n  カラー印刷    :\n  基本色        :\n", seen[2]);
  EXPECT_EQ(3, settings.lipsLevel);
}

TEST_F(SettingsScreensTest, GreyShowsItsFieldAndRgbThreeHexadecimalOnes) {
  parseLine("-4 -X c");
  watchRows(12, 14);
  typeAll(repeat(KeyDown, 7));  // to "基本色"
  typeAll({KeyLeft, KeyLeft, KeyRight, KeyDown, 'f', 'f', KeyDown, '8', '0', KeyDown, '0', '0', kKeyEnter});
  runOptionsScreen();
  const std::string colours = "  基本色        : 黒 赤 緑 黄 青 紫 水 白 グレー RGB";
  EXPECT_EQ(colours + "\n" + std::string(43, ' ') + "100%\n  装飾印刷      : しない\n", seen[9]) << "grey";
  EXPECT_EQ(colours + " R:00\n" + std::string(53, ' ') + "G:00\n  装飾印刷      : しない" + std::string(29, ' ') +
                "B:00\n",
            seen[10])
      << "RGB";
  EXPECT_EQ(0x1FF8000, settings.baseColor);
  EXPECT_EQ("  基本色        :                                RGB R:FF", row(12));
}

TEST_F(SettingsScreensTest, BaseColorFromTheColourFields) {
  struct Case {
    const char* options;
    std::vector<KeyCode> keys;  // on "基本色"
    std::int32_t expect;
  };
  const Case kCases[] = {
      {"-4 -X c", {KeyRight, kKeyEnter}, 1},                            // 赤
      {"-4 -X c", {KeyRight, kKeyEscape}, -1},                          // ESC leaves it
      {"-4 -X c%50", {KeyDown, '7', '5', kKeyEnter}, 0x2000000 + 75},   // grey 75 %
      {"-4 -X c#123456", {kKeyEnter}, 0x1123456},                       // untouched RGB
      {"-4 -X c8", {kKeyEnter}, 8},                                     // untouched colour number 8
      {"-4 -X c", {kKeyEnter}, -1},                                     // untouched: still none
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.options);
    parseLine(c.options);
    typeAll(repeat(KeyDown, 7));
    typeAll(c.keys);
    runOptionsScreen();
    EXPECT_EQ(c.expect, settings.baseColor);
  }
}

TEST_F(SettingsScreensTest, StyleName) {
  std::strcpy(styleNameBuffer, "Old");
  settings.styleComment.reset(duplicateString("Old"));
  typeAll({KeyBackspace, KeyBackspace, KeyBackspace, kKeyEnter});
  runOptionsScreen();
  EXPECT_EQ(nullptr, settings.styleComment) << "an empty name is none";

  keys.typeText("New");
  keys.type({kKeyEnter});
  runOptionsScreen();
  EXPECT_EQ("New", text(settings.styleComment));

  keys.typeText("er");
  keys.type({KeyDown, KeyRight, kKeyEscape});
  runOptionsScreen();
  EXPECT_STREQ("New", styleNameBuffer);
  EXPECT_EQ("New", text(settings.styleComment));
  EXPECT_EQ(3, settings.lipsLevel);
}

TEST_F(SettingsScreensTest, CommandPrefixAppearsWithDecorationsAndShowsABackslashForNone) {
  typeAll(repeat(KeyDown, 4));  // to "装飾印刷"
  typeAll({KeyRight, KeyDown});
  typeAll({KeyBackspace, '%', kKeyEnter});
  watchRows(15, 15);
  runOptionsScreen();
  EXPECT_EQ("  装飾印刷接頭子:\n", seen[4]) << "hidden before";
  EXPECT_EQ("  装飾印刷接頭子: \\\n", seen[5]) << "shown at once, a backslash for none";
  EXPECT_EQ(1, settings.commandsEnabled);
  EXPECT_EQ('%', settings.commandPrefix);

  settings.commandPrefix = 0;
  keys.type({kKeyEnter});
  runOptionsScreen();
  EXPECT_EQ('\\', settings.commandPrefix) << "drawing stores the backslash";
}

TEST_F(SettingsScreensTest, InputCodeOffersUtf8AndAutomatic) {
  watchRows(19, 19);
  typeAll(repeat(KeyDown, 7));  // to "漢字コード"
  typeAll({KeyLeft, kKeyEnter});
  runOptionsScreen();
  EXPECT_EQ("  漢字コード    : SJIS EUC JIS UTF 自動 ASCIIコード   :       Roman\n", seen[seen.size() - 2])
      << "every label, a blank before the caption beside them";
  EXPECT_EQ(std::make_pair(39, 19), cursors[cursors.size() - 2]) << "on the blank after 自動, not on the caption";
  EXPECT_EQ(InputCode::utf8, settings.kanjiCode) << "the field starts at 自動, and left of it is UTF";
  EXPECT_EQ("  漢字コード    :              UTF      ASCIIコード   :       Roman", row(19));
}

// ---- Print screen ----

class PrintScreenTest : public SettingsScreensTest {
 protected:
  void TearDown() override {
    if (!home.empty()) changeDirectory(home.c_str());
    unsetenv("LPT3");
    SettingsScreensTest::TearDown();
  }
  // Works in a scratch directory, where short output names fit the field.
  void inScratchDirectory() {
    home = currentDirectory();
    ASSERT_EQ(0, changeDirectory(dir.c_str()));
  }
  static std::string written(PrintOutput& out, const char* bytes) {
    if (out.kind != PrintOutput::Kind::stream) return "(no stream)";
    out.stream->write(bytes, std::strlen(bytes));
    out.stream->close();
    return "";
  }

  std::string dir = makeScratchDirectory();
  std::string home;
};

TEST_F(PrintScreenTest, PageRangeWithoutAFileToPrint) {
  settings.infoOnly = true;
  // Down from "出力先" stops on the printer name, then passes the hidden
  // write mode.
  typeAll({KeyDown, KeyDown, KeyDown, '3', KeyDown, '5', kKeyEnter});
  PrintOutput out = runPrintScreen();
  EXPECT_EQ(PrintOutput::Kind::localPrinter, out.kind);
  EXPECT_EQ(2, settings.rangeFirst);
  EXPECT_EQ(4, settings.rangeLast);
  EXPECT_EQ(1, settings.infoOnly) << "nothing else changes";
  EXPECT_EQ("  印刷開始      :   3 ページ", row(9));
  EXPECT_EQ("  印刷終了      :   5 ページ", row(10));
}

TEST_F(PrintScreenTest, TabGivesAutoPagesAgain) {
  settings.rangeFirst = 2;
  settings.rangeLast = 4;
  typeAll({KeyDown, KeyDown, KeyDown, kKeyTab, KeyDown, kKeyTab, kKeyEnter});
  runPrintScreen();
  EXPECT_EQ(AUTO, settings.rangeFirst);
  EXPECT_EQ(AUTO, settings.rangeLast);
  EXPECT_EQ("  印刷開始      :   1 ページ (AUTO)", row(9));
  EXPECT_EQ("  印刷終了      : 999 ページ (AUTO)", row(10));
}

TEST_F(PrintScreenTest, OutputCheckAsksNothingAndPrinterClearsIt) {
  targetFile.reset(duplicateString("a.txt"));
  typeAll({KeyLeft, kKeyEnter});  // 出力状況確認: no question follows
  PrintOutput out = runPrintScreen();
  EXPECT_EQ(PrintOutput::Kind::localPrinter, out.kind);
  EXPECT_EQ(1, settings.infoOnly);
  EXPECT_EQ("  出力プリンタ名:", row(5)) << "no name with the output check";

  watchRows(24, 24);
  typeAll({KeyRight, kKeyEnter, kKeyEnter});  // プリンタ, then yes to the question
  out = runPrintScreen();
  EXPECT_EQ("  印刷してよろしいですか？[Y/N]\n", seen.back());
  EXPECT_EQ(PrintOutput::Kind::localPrinter, out.kind);
  EXPECT_EQ(0, settings.infoOnly);
}

TEST_F(PrintScreenTest, NoToTheQuestionPrintsNothing) {
  targetFile.reset(duplicateString("a.txt"));
  typeAll({kKeyEnter, 'n'});
  EXPECT_EQ(PrintOutput::Kind::none, runPrintScreen().kind);
}

TEST_F(PrintScreenTest, APrinterNameFromAStyleIsShownButTheLocalPrinterStays) {
  targetFile.reset(duplicateString("a.txt"));
  settings.printerName.reset(duplicateString("LPT2"));
  typeAll({kKeyEnter, kKeyEnter});
  EXPECT_EQ(PrintOutput::Kind::localPrinter, runPrintScreen().kind);
  EXPECT_EQ("  出力プリンタ名: LPT2", row(5));
}

TEST_F(PrintScreenTest, APrinterChosenFromTheListIsOpened) {
  setenv("LPT3", (dir + "/lpt3").c_str(), 1);
  targetFile.reset(duplicateString("a.txt"));
  watchRows(5, 5);
  typeAll({KeyDown, KeyRight, KeyRight, KeyRight, kKeyEnter, kKeyEnter});
  PrintOutput out = runPrintScreen();
  EXPECT_EQ("  出力プリンタ名: local LPT1 LPT2 LPT3 LPT4 LPT5 LPT6 LPT7 LPT8 LPT9\n", seen[4]);
  EXPECT_EQ("  出力プリンタ名: LPT3", row(5));
  EXPECT_STREQ("LPT3", screenState.outputPrinterName);
  EXPECT_EQ(3, screenState.printerChoice);
  EXPECT_EQ("", written(out, "job\n"));
  EXPECT_EQ("job\r\n", readFile(dir + "/lpt3"));
}

TEST_F(PrintScreenTest, EscapePutsBackThePrinterChoiceWithItsName) {
  typeAll({KeyDown, KeyRight, KeyRight, KeyRight, KeyDown, '5', kKeyEscape});
  EXPECT_EQ(PrintOutput::Kind::none, runPrintScreen().kind);
  EXPECT_STREQ("local", screenState.outputPrinterName);
  EXPECT_EQ(0, screenState.printerChoice);
  EXPECT_EQ(1, settings.copies);
}

TEST_F(PrintScreenTest, FileOutputOverwritesOrAppends) {
  inScratchDirectory();
  writeFile(dir + "/out.prn", "old ");
  targetFile.reset(duplicateString("a.txt"));
  // ファイル; a typed drive letter is dropped; overwrite.
  keys.type({KeyRight, KeyDown});
  keys.typeText("B:out.prn");
  typeAll({kKeyEnter, kKeyEnter});
  PrintOutput out = runPrintScreen();
  EXPECT_EQ("  出力ファイル名: B:out.prn", row(5));
  EXPECT_EQ("", written(out, "one"));
  EXPECT_EQ("one", readFile(dir + "/out.prn"));

  // The write mode is shown for a file; 追加 appends.
  typeAll({KeyDown, KeyDown, KeyRight, kKeyEnter, kKeyEnter});
  out = runPrintScreen();
  EXPECT_EQ("  書込モード    :        追加", row(6));
  EXPECT_EQ("", written(out, " two"));
  EXPECT_EQ("one two", readFile(dir + "/out.prn"));
}

TEST_F(PrintScreenTest, AFileThatCannotBeOpenedShowsTheErrorBox) {
  inScratchDirectory();
  targetFile.reset(duplicateString("a.txt"));
  watchRows(24, 24);
  keys.type({KeyRight, KeyDown});
  keys.typeText("no/such.prn");
  typeAll({kKeyEnter, kKeyEnter, kKeyEnter});
  EXPECT_EQ(PrintOutput::Kind::none, runPrintScreen().kind);
  EXPECT_EQ("  no/such.prn: No such file or directory[Y/N]\n", seen.back());
  EXPECT_EQ(1, console.bells);
  EXPECT_EQ(1, screenState.outputDestination) << "the accepted changes stay";
}

}  // namespace
