/*
 * Checks decodeUtf8 one step at a time: the character it returns and how many bytes it takes, for
 * good and bad sequences. Then checks that appendUtf8 and decodeUtf8 agree at the edges of each
 * length.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What one decoding step makes of the bytes at the start of a text: the
// character, and how many bytes it takes.
TEST(Utf8, DecodesOneCharacterOrStepsOverOneBadOne) {
  // Each case gives the bytes, the character expected, and the count of bytes one step takes.
  const struct {
    const char* what;
    std::string bytes;
    char32_t character;
    int length;
  } cases[] = {
      {"ASCII", "a", U'a', 1},
      {"two bytes", "\xC3\xA9", U'\u00E9', 2},
      {"three bytes", "\xE6\x97\xA5", U'\u65E5', 3},
      {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
      {"stray continuation byte", "\x80", kInvalidUtf8, 1},
      {"lead byte 0xC0 (always overlong)", "\xC0\xAF", kInvalidUtf8, 1},
      {"byte 0xFF", "\xFF", kInvalidUtf8, 1},
      {"cut off by an ASCII byte: the lead and what continued it", "\xE3\x81" "a", kInvalidUtf8, 2},
      {"cut off by the end", "\xE3\x81", kInvalidUtf8, 2},
      {"overlong three bytes, taken whole", "\xE0\x80\xAF", kInvalidUtf8, 3},
      {"surrogate, taken whole", "\xED\xA0\x80", kInvalidUtf8, 3},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", kInvalidUtf8, 4},
  };
  for (const auto& c : cases) {
    int length = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(c.bytes.data());
    EXPECT_EQ(c.character, decodeUtf8(in, c.bytes.size(), &length)) << c.what;
    EXPECT_EQ(c.length, length) << c.what;
  }
}

TEST(Utf8, ValidityAndEncodingRoundTrip) {
  EXPECT_TRUE(isValidUtf8("plain"));
  EXPECT_TRUE(isValidUtf8("\xE6\x97\xA5\xF0\x9F\x98\x80"));  // 日 and an emoji: valid, whatever JIS has
  EXPECT_FALSE(isValidUtf8("\x82\xA0"));                     // あ in Shift JIS
  EXPECT_FALSE(isValidUtf8("\xE6\x97"));
  // The last value of each sequence length and the first of the next (7F/80, 7FF/800, FFFF/10000),
  // plus U+10FFFF, the highest.
  for (char32_t c : {U'\u007F', U'\u0080', U'\u07FF', U'\u0800', U'\uFFFF', U'\U00010000', U'\U0010FFFF'}) {
    std::string text;
    appendUtf8(text, c);
    int length = 0;
    EXPECT_EQ(c, decodeUtf8(reinterpret_cast<const unsigned char*>(text.data()), text.size(), &length));
    // The decoder must take exactly the bytes the encoder wrote.
    EXPECT_EQ(static_cast<int>(text.size()), length);
  }
}

}  // namespace
