#include "tests/notation.h"

#include <gtest/gtest.h>

TEST(Notation, PiecesBecomeBytes) {
  EXPECT_EQ(std::string("\x1bn" "0!" "\x0f\r\n\f", 8), bytesOf({"LS2", "0!", "SI", "CR", "LF", "FF"}));
  EXPECT_EQ(std::string("\x1bP31;300;1J\x1b\\"), bytesOf({"ESC P31;300;1J", "ST"}));
  // Only the blank right after ESC separates; a blank inside a command is sent.
  EXPECT_EQ(std::string("\x1b[7 I"), bytesOf({"ESC[7 I"}));
  EXPECT_EQ(std::string(1, '\0'), bytesOf({"NUL"}));
  EXPECT_EQ("SI", bytesOf({"S", "I"}));
}

TEST(Notation, BytesReadAsCommands) {
  const std::string job = bytesOf({"ESC%@", "ESC P31;300;1J", "ST", "ESC<", "ESC[?1500 K", "ESC[1\"p",
                                   "ESC(J", "ESC$*,2", "LS2", "0!", "SI", "abc", "ESC[24m", "CR", "LF",
                                   "ESC K", "ESC c", "\x88", "FF"});
  EXPECT_EQ(
      "ESC%@ | ESC P31;300;1J | ST | ESC< | ESC[?1500 K | ESC[1\"p | ESC(J | ESC$*,2 | LS2 | 0! | SI | "
      "abc | ESC[24m | CR | LF | ESC K | ESC c | \\x88 | FF",
      notationOf(job));
}

TEST(Notation, CutOffSequencesStillShow) {
  EXPECT_EQ("ESC[12", notationOf("\x1b[12"));
  EXPECT_EQ("ESC", notationOf("\x1b"));
  EXPECT_EQ("ESC[1 | CR", notationOf("\x1b[1\r"));
}
