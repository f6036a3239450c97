#include "platform/sjis_text.h"

#include <gtest/gtest.h>

namespace {

TEST(SjisText, CharactersToShiftJis) {
  struct Case {
    const char* name;
    char32_t codePoint;
    std::string expect;
  };
  const Case kCases[] = {
      {"ASCII", U'A', "A"},
      {"backslash stays ASCII", U'\\', "\\"},
      {"kanji", U'漢', "\x8a\xbf"},
      {"half-width katakana", U'ｱ', "\xb1"},
      {"full-width tilde", U'～', "\x81\x60"},
      {"wave dash, as other systems type it", U'〜', "\x81\x60"},
      {"circled digit of the vendor rows", U'①', "\x87\x40"},
      {"yen sign where code page 932 puts it", U'¥', "\x5c"},
      {"emoji", U'😀', ""},
      {"accented letter", U'é', ""},
      {"control", U'\x1b', ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::uint8_t bytes[2];
    const int n = sjisFromCodePoint(c.codePoint, bytes);
    EXPECT_EQ(c.expect, std::string(reinterpret_cast<const char*>(bytes), n));
  }
}

TEST(SjisText, ShiftJisToCharacters) {
  EXPECT_EQ(U'漢', codePointFromSjis(0x8A, 0xBF));
  EXPECT_EQ(U'～', codePointFromSjis(0x81, 0x60));
  EXPECT_EQ(0u, codePointFromSjis(0x85, 0x40));  // an unassigned code
  EXPECT_EQ(U'ｿ', codePointFromSjisByte(0xBF));
  EXPECT_EQ(0u, codePointFromSjisByte(0x07));
  EXPECT_EQ(0u, codePointFromSjisByte(0xFD));
}

TEST(SjisText, WholeTexts) {
  EXPECT_EQ("ab\x8a\xbf\xb1", sjisFromUtf8("ab漢ｱ"));
  EXPECT_EQ("ab漢ｱ", utf8FromSjis("ab\x8a\xbf\xb1"));
  EXPECT_EQ("?", sjisFromUtf8("😀"));
}

}  // namespace
