#include "ui/display_text.h"

#include <gtest/gtest.h>

#include "tests/screen_fixture.h"

namespace {

TEST(DisplayText, FileNamesForTheScreen) {
  struct Case {
    const char* name;
    std::string fileName;
    int columns;
    std::string shown;  // Shift JIS
  };
  const Case kCases[] = {
      {"ASCII as it is", "memo.txt", 80, "memo.txt"},
      {"UTF-8 becomes Shift JIS", "かな.txt", 80, sjis("かな.txt")},
      {"Shift JIS that is no UTF-8 stays", "\x82\xA0.txt", 80, "\x82\xA0.txt"},
      {"no Shift JIS character", "\xF0\x9F\x98\x80.txt", 80, "?.txt"},
      {"control bytes", "a\x1b[2Jb\nc\td\x7f", 80, "a?[2Jb?c?d?"},
      {"lone lead byte", "a\x81", 80, "a?"},
      {"bytes that show nothing", "\x80\xA0\xFD", 80, "???"},
      {"cut", "abcdef", 4, "abcd"},
      {"no half character at the cut", "aかな", 4, sjis("aか")},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.shown, screenFileName(c.fileName, c.columns));
  }
}

TEST(DisplayText, ShiftJisTexts) {
  EXPECT_EQ(sjis("漢字?"), screenText(sjis("漢字\x07"), 10));
  EXPECT_EQ(sjis("漢"), screenText(sjis("漢字"), 3));
  EXPECT_EQ("ab", fitColumns("abc", 2));
  EXPECT_EQ("", fitColumns("abc", -1));
}

TEST(DisplayText, TypedNamesForTheFileSystem) {
  EXPECT_EQ("/tmp/文書", fileSystemName(sjis("/tmp/文書")));
  EXPECT_EQ("plain", fileSystemName("plain"));
}

class FileErrorTest : public ScreenTest {};

TEST_F(FileErrorTest, TheBoxKeepsToTheBottomRow) {
  keys.type({'y'});
  keys.onRead = [&] {
    EXPECT_EQ("  " + std::string(46, 'n') + ": No such file or directory[Y/N]", row(24));
    EXPECT_EQ(std::pair(76, 24), cursor());
    EXPECT_EQ("", row(23)) << "nothing wrapped";
  };
  EXPECT_TRUE(showFileError(ENOENT, std::string(70, 'n')));
}

}  // namespace
