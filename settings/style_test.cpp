/*
 * Tests style files: what saveStyle writes for given settings, that saved styles load back through
 * loadStyle, how long texts are cut, and that the filter's -@ option reads a style. Each test
 * starts from FreshState with its own scratch directory. saved() writes memo.ZRS and returns its
 * text.
 */
#include "settings/style.h"

#include <gtest/gtest.h>

#include "settings/settings.h"
#include "tests/options_helpers.h"
#include "tests/run_program.h"
#include "tests/state.h"

namespace {

class StyleTest : public FreshState {
 protected:
  std::string dir = makeScratchDirectory();
  std::string path = dir + "/memo.ZRS";

  std::string saved() {
    EXPECT_EQ(0, saveStyle(path.c_str()));
    return readFile(path);
  }
};

TEST_F(StyleTest, DefaultsWriteAtMostTheComment) {
  EXPECT_EQ("", saved());
  settings.styleComment.reset(duplicateString("plain"));
  EXPECT_EQ(";plain\n", saved());
}

// The options are given out of the writer's order, and the expected text shows saveStyle's fixed
// order; "-p A4", the default, writes no line.
TEST_F(StyleTest, OnlyWhatDiffersFromTheDefaultsInItsOrder) {
  parseLine("-K -S 2,40 -f Gothic -d Landscape -p A4");
  settings.headerFormat.reset(duplicateString("%f|%p"));
  settings.styleComment.reset(duplicateString("two steps"));
  EXPECT_EQ(";two steps\n-d Landscape\n-f Gothic\n-H \"%f|%p\"\n-S 2,40\n-K\n", saved());
}

TEST_F(StyleTest, LinesOfEachForm) {
  struct Case {
    const char* options;
    const char* expected;
  };
  // The input may use any spelling the option reader accepts, and the expected line holds the
  // writer's word: cp932 comes back as sjis, and FF8000 as ff8000.
  const Case cases[] = {
      {"-p 200x300", "-p 200x300\n"},
      {"-p hagaki -m m", "-p Hagaki\n-m Manual\n"},
      {"-X c%50", "-X c%50\n"},
      {"-X c#FF8000", "-X c#ff8000\n"},
      {"-X c3", "-X c3\n"},
      {"-X c", "-X c\n"},
      {"-4 -X f -X d", "-4\n-X f\n-X d\n"},
      {"-A H5", ""},  // a header margin without a header is not kept
      {"-A H5 -H x", "-A H5\n-H \"x\"\n"},
      {"-J auto", ""},  // the default: each file's code decided
      {"-J cp932", "-J sjis\n"},
      {"-J jis", "-J jis\n"},
      {"-J euc", "-J euc\n"},
      {"-J utf-8", "-J utf8\n"},
      {"-J UTF16", "-J utf16\n"},
      {"-C \\\\", "-C \\\\\n"},
      {"-C ;", "-C ;\n"},
      {"-S 3", "-S 3\n"},
      {"-j -a -v -k", "-v\n-j\n-a\n-k\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // Each case starts from the defaults, so only its own options differ.
    resetAllState();
    parseLine(c.options);
    EXPECT_EQ(c.expected, saved());
  }
}

// Saves the settings, starts afresh and loads them again.
void roundTrip(const std::string& path) {
  // resetAllState between the save and the load makes every loaded value come from the file alone.
  // recordErrorExits turns the reader's error exit into a recorded entry, which the last check
  // requires to be empty.
  ASSERT_EQ(0, saveStyle(path.c_str()));
  resetAllState();
  recordErrorExits();
  loadStyle(path.c_str());
  EXPECT_TRUE(recordedErrors().empty());
}

TEST_F(StyleTest, EverySettingAStyleHoldsReadsBack) {
  // The first line moves every setting a style holds away from its default; the other two cover
  // the remaining colour forms and the LIPS IV options.
  const char* lines[] = {
      "-p 123x234 -m u -d l -f r -J e -s 30 -h -5 -w 7 -C @ -A H3 -A F4 -A z -A k -A U -A L -t 4 -c 60 "
      "-l 40 -T 12 -B 13 -L 14 -R 15 -H h -F f -O 3 -S 3,20 -v -j -a -k -K -2 -X d -X c%25",
      "-p b5 -4 -X f -X c#0a0b0c",
      "-X c7",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    resetAllState();
    parseLine(line);
    settings.styleComment.reset(duplicateString("every setting"));
    const std::string first = saved();
    roundTrip(path);
    EXPECT_EQ(first, saved()) << "the loaded settings write the same style";
  }
}

TEST_F(StyleTest, TextsWithBackslashesQuotesAndLineFeedsReadBack) {
  // 表 is 0x95 0x5C in Shift JIS: its second byte is a backslash.
  const std::string header = "\x95\x5c %f \"quoted\" back\\slash";
  const std::string footer = "two\nlines";
  settings.headerFormat.reset(duplicateString(header.c_str()));
  settings.footerFormat.reset(duplicateString(footer.c_str()));
  // In the file, the kanji's second byte and the plain backslash are doubled and the quotes get a
  // backslash in front.
  EXPECT_NE(std::string::npos, saved().find("-H \"\x95\\\\ %f \\\"quoted\\\" back\\\\slash\"\n"));
  roundTrip(path);
  EXPECT_EQ(header, settings.headerFormat.get());
  EXPECT_EQ(footer, settings.footerFormat.get());
}

TEST_F(StyleTest, EveryPrefixReadsBack) {
  // Covers each byte writePrefix escapes, ";" (the first character of the comment line), ordinary
  // bytes, and 0x81, a byte above 0x7F.
  for (int prefix : {int{'\\'}, int{'"'}, int{' '}, int{'\t'}, int{';'}, int{'@'}, int{'%'}, 0x81}) {
    SCOPED_TRACE(prefix);
    resetAllState();
    settings.commandsEnabled = true;
    settings.commandPrefix = static_cast<int16_t>(prefix);
    roundTrip(path);
    EXPECT_EQ(prefix, settings.commandPrefix);
    EXPECT_EQ(1, settings.commandsEnabled);
  }
}

TEST_F(StyleTest, LoadingStartsFromTheDefaults) {
  writeFile(path, ";euc style\n-J euc\n-s 30\n");
  // The second file has margins but no header, no footer and no comment line, so loading it shows
  // what the reset clears from the first style.
  const std::string other = writeFile(dir + "/other.ZRS", "-A H5\n-A F6\n-K\n");
  settings.copies = 3;
  loadStyle(path.c_str());
  EXPECT_EQ(InputCode::euc, settings.kanjiCode);
  EXPECT_EQ(1, settings.copies) << "copies are not part of a style";
  EXPECT_STREQ("euc style", settings.styleComment.get());
  loadStyle(other.c_str());
  EXPECT_EQ(InputCode::automatic, settings.kanjiCode) << "a style without a code line decides the code itself";
  EXPECT_EQ(AUTO, settings.letterSize);
  EXPECT_EQ(10, settings.headerMarginMm) << "a header margin without a header is dropped";
  EXPECT_EQ(10, settings.footerMarginMm);
  EXPECT_EQ(nullptr, settings.styleComment.get());
}

TEST_F(StyleTest, LongTextsAreCutTo120Bytes) {
  const std::string longText(150, 'h');
  // A comment of 130 and a header of 150 single-byte characters, both past the 120-byte limit.
  writeFile(path, ";" + std::string(130, 'n') + "\n-H " + longText + "\n-F short\n");
  loadStyle(path.c_str());
  EXPECT_EQ(std::string(120, 'h'), settings.headerFormat.get());
  EXPECT_STREQ("short", settings.footerFormat.get());
  EXPECT_EQ(std::string(120, 'n'), settings.styleComment.get());
}

// A UTF-8 text is cut where its screen form (two bytes a kanji) would pass
// 120 bytes, never inside a character.
TEST_F(StyleTest, LongUtf8TextsAreCutAtACharacter) {
  std::string kanji;
  for (int i = 0; i < 70; ++i) kanji += "漢";
  writeFile(path, "-H a" + kanji + "\n-F " + kanji.substr(0, 3 * 60) + "\n");
  loadStyle(path.c_str());
  EXPECT_EQ("a" + kanji.substr(0, 3 * 59), settings.headerFormat.get()) << "1 + 59 x 2 bytes on the screen";
  EXPECT_EQ(kanji.substr(0, 3 * 60), settings.footerFormat.get()) << "60 kanji fill 120 bytes exactly";
}

TEST_F(StyleTest, AFileThatCannotBeCreatedChangesNothing) {
  // fopen fails on the missing directory, so -1 comes back with errno as fopen left it.
  EXPECT_EQ(-1, saveStyle((dir + "/missing/x.ZRS").c_str()));
  EXPECT_EQ(ENOENT, errno);
}

TEST_F(StyleTest, TheFilterReadsAStyle) {
  parseLine("-S 2 -K");
  saved();
  resetAllState();
  // The -v after the style file shows that options following -@ still apply on top of it.
  parseWords({"-@", path, "-v"});
  EXPECT_EQ(2, settings.steps);
  EXPECT_EQ(1, settings.kinsoku);
  EXPECT_TRUE(settings.vertical);
}

}  // namespace
