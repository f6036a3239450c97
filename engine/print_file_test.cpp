#include "engine/print_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input_file.h"
#include "engine/job.h"
#include "platform/clock.h"
#include "settings/geometry.h"
#include "settings/settings.h"
#include "tests/compose.h"
#include "tests/notation.h"
#include "tests/options_helpers.h"
#include "tests/state.h"

namespace {

TEST(PrintFile, PutsBackWhatInTextCommandsChanged) {
  const std::string text = "\\{z20}\\{f2}\\{c1}\\{t4}\\{T3,4}\\{o0}\\{k0}\\{W5}\\{J6}\\{j1}\\{g2}\\{-}";
  printText(text, "-C \\ -K -k -t 2");
  const PrintSettings& s = settings;
  EXPECT_EQ(AUTO, s.letterSize);
  EXPECT_EQ(AUTO, s.lineGap);
  EXPECT_EQ(AUTO, s.columnGap);
  EXPECT_EQ(2, s.tabWidth);
  EXPECT_EQ(0, engine.pass.indentLeft);
  EXPECT_EQ(0, engine.pass.indentRight);
  EXPECT_EQ(1, s.kinsoku);
  EXPECT_EQ(1, s.keisenJoin);
  EXPECT_EQ(0, s.vertical);
  EXPECT_EQ(kFontMincho, s.font);
  EXPECT_EQ(1, s.commandsEnabled);
  EXPECT_EQ(40, geometry.letterDots) << "the geometry is computed again";
}

TEST(PrintFile, RestoreClearsIndentsMarksAndAnOpenCommand) {
  resetAllState();
  parseLine("");
  saveTextSettings();
  engine.pass.indentLeft = 2;
  engine.pass.decoration.underline = true;
  engine.pass.decoration.centerLine = true;
  engine.pass.decoration.nextLineFeed = LineFeed::none;
  engine.pass.decoration.horizontalPairPending = true;
  engine.pass.reader.commandLetter = 'z';
  restoreTextSettings();
  EXPECT_EQ(0, engine.pass.indentLeft);
  EXPECT_FALSE(engine.pass.decoration.underline);
  EXPECT_FALSE(engine.pass.decoration.centerLine);
  EXPECT_EQ(LineFeed::full, engine.pass.decoration.nextLineFeed);
  EXPECT_FALSE(engine.pass.decoration.horizontalPairPending);
  EXPECT_EQ(ReaderState::kNoCommand, engine.pass.reader.commandLetter);
}

TEST(PrintFile, CountersTellWhereTheTextEnded) {
  struct Case {
    const char* options;
    int lines;
    int16_t pageIndex, stepIndex, lineCount;
  };
  const Case cases[] = {
      {"", 30, 0, 0, 30},
      {"-l 10", 25, 2, 0, 5},
      {"-l 10", 20, 2, 0, 0},  // the last line filled its page: a new, empty one
      {"-l 10 -S 2", 25, 1, 0, 5},
      {"-l 10 -S 2", 15, 0, 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.options) + " " + std::to_string(c.lines));
    std::string text;
    for (int i = 0; i < c.lines; ++i) text += "line\n";
    printText(text, c.options);
    EXPECT_EQ(c.pageIndex, engine.pass.page.pageIndex);
    EXPECT_EQ(c.stepIndex, engine.pass.page.stepIndex);
    EXPECT_EQ(c.lineCount, engine.pass.page.lineCount);
  }
}

TEST(PrintFile, RangeThatSkipsTheFirstPage) {
  // No header on the skipped page, and no form feed before the first page
  // printed: it begins on the sheet in the printer.
  const std::string out = printText("a\nb\nc\n", "-r 2 -l 2 -H H");
  EXPECT_EQ(notationOf(bytesOf(Pieces{"H"} + belowHeader() + Pieces{"c", "CR", "LF"})), notationOf(out));
}

TEST(PrintFile, FooterAfterTheLastLine) {
  const std::string out = printText("ab", "-F F -l 5");
  const Pieces footer = {"ESC[?6 I", "ESC[11h", "ESC[500;500f", "ESC[7 I", "ESC[11h", "ESC[0a",
                         "ESC[7 I",  "ESC[11h", "ESC[23k",      "ESC[0;2t", "ESC[7 I", "ESC[11h",
                         "ESC[3278e", "F"};
  EXPECT_EQ(notationOf(bytesOf(Pieces{"ab", "CR"} + footer)), notationOf(out));
}

TEST(PrintFile, CountingPassKeepsThePrinterSets) {
  resetAllState();
  parseLine("-J j -l 2");
  beginJob(dryRunHandle);
  openInputText("\x1b$@0!\x1b(B\na\nb\n");
  countPages();
  EXPECT_EQ(1, engine.job.totalPages);
  EXPECT_TRUE(engine.job.printerSets.newJisKanji) << "new JIS, as the job start designated";
  EXPECT_TRUE(engine.job.printerSets.jisRoman);
  inputFile.rewind();
  std::string out;
  printFile(memoryHandle(out));
  EXPECT_NE(std::string::npos, out.find(bytesOf({"ESC$*,0", "LS2"}))) << "the printing pass designates old JIS";
  EXPECT_NE(std::string::npos, out.find(bytesOf({"ESC(B", "SI"})));
  inputFile.close();
}

TEST(PrintFile, TimeOfThePass) {
  fixClock(1000000000);  // 2001-09-09 01:46:40 UTC
  printText("x");
  fixClock(0);
  const std::tm& t = engine.pass.printTime;
  EXPECT_EQ(101, t.tm_year);
  EXPECT_EQ(8, t.tm_mon);
}

}  // namespace
