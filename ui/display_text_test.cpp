#include "ui/display_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sjis_text.h"
#include "tests/run_program.h"
#include "tests/screen_fixture.h"

namespace {

// The string literals of a C++ source as written between their quotes
// (escapes left as they are), outside comments and character literals.
std::vector<std::string> stringLiterals(const std::string& source) {
  std::vector<std::string> literals;
  std::size_t i = 0;
  while (i < source.size()) {
    if (source.compare(i, 2, "//") == 0) {
      i = source.find('\n', i);
    } else if (source.compare(i, 2, "/*") == 0) {
      i = source.find("*/", i + 2);
      if (i != std::string::npos) i += 2;
    } else if (source[i] == '"' || source[i] == '\'') {
      const char quote = source[i];
      std::size_t end = i + 1;
      while (end < source.size() && source[end] != quote) end += source[end] == '\\' ? 2 : 1;
      if (quote == '"') literals.push_back(source.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      ++i;
    }
  }
  return literals;
}

bool isAscii(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

TEST(SjisLiteral, ConvertsOnceAndKeepsThePointer) {
  const char* paperSize = sjisLiteral("用紙サイズ");
  EXPECT_EQ(sjis("用紙サイズ"), paperSize);
  EXPECT_STREQ("LIPS IV", sjisLiteral("LIPS IV"));
  for (const char* other : {"ミリ", "ドット", "字", "行", "段", "部", "ページ"}) sjisLiteral(other);
  const std::string copy = "用紙サイズ";  // the same text at another address
  EXPECT_EQ(paperSize, sjisLiteral(copy.c_str()));
  EXPECT_EQ(sjis("用紙サイズ"), paperSize);
}

#ifndef NDEBUG
TEST(SjisLiteralDeathTest, ATextWithoutShiftJisIsAFault) {
  EXPECT_DEATH(sjisLiteral("café"), "Shift JIS form");
}
#endif

// Every text the screens write stands in ui/ as a UTF-8 literal; each must
// convert whole, or sjisLiteral stops the program the first time it is shown.
TEST(SjisLiteral, EveryScreenTextOfTheProgramHasAShiftJisForm) {
  int texts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ZERA_SOURCE_DIR "/ui")) {
    const std::string path = entry.path().string();
    if (entry.path().extension() != ".cpp" || path.ends_with("_test.cpp") || path.ends_with("_fuzz.cpp")) continue;
    for (const std::string& literal : stringLiterals(readFile(path))) {
      if (isAscii(literal)) continue;
      ++texts;
      long replaced = 0;
      sjisFromUtf8(literal, SjisTarget::screen, &replaced);
      EXPECT_EQ(0, replaced) << path << ": \"" << literal << '"';
    }
  }
  EXPECT_NE(0, texts) << "no screen text found under " ZERA_SOURCE_DIR "/ui";
}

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
