#include "engine/jis.h"

#include <gtest/gtest.h>

#include "engine/keisen.h"
#include "engine/kinsoku.h"

namespace {

TEST(ToJisPair, ShiftJisEucAndJis) {
  struct Case {
    int code;
    unsigned char first, second, row, cell;
  };
  const Case cases[] = {
      {1, 0x88, 0x9F, 0x30, 0x21},  // 亜
      {1, 0x82, 0xA0, 0x24, 0x22},  // あ
      {1, 0x81, 0x40, 0x21, 0x21},  // full-width space
      {1, 0x83, 0x7E, 0x25, 0x5F},  // cell from a second byte below 0x80
      {1, 0x83, 0x80, 0x25, 0x60},  // ... and one from 0x80..0x9E
      {1, 0xE0, 0x40, 0x5F, 0x21},  // a lead byte above 0x9F
      {1, 0xEA, 0xA4, 0x74, 0x26},  // the last JIS X 0208 character
      {3, 0xB0, 0xA1, 0x30, 0x21},
      {2, 0x30, 0x21, 0x30, 0x21},
      {0, 0x30, 0x21, 0x30, 0x21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << std::hex << int(c.first) << " " << int(c.second));
    JisPair p = toJisPair(static_cast<InputCode>(c.code), c.first, c.second);
    EXPECT_EQ(c.row, p.row);
    EXPECT_EQ(c.cell, p.cell);
  }
}

TEST(Kinsoku, Sets) {
  EXPECT_TRUE(findJisPair(kLineStartForbidden, 0x21, 0x23));   // 。
  EXPECT_TRUE(findJisPair(kLineStartForbidden, 0x21, 0x64));   // ＞, the last pair
  EXPECT_FALSE(findJisPair(kLineStartForbidden, 0x21, 0x46));  // ‘ may begin a line
  EXPECT_TRUE(findJisPair(kLineEndForbidden, 0x21, 0x56));     // 「
  EXPECT_FALSE(findJisPair(kLineEndForbidden, 0x46, 0x21)) << "pairs are not matched across their boundary";
  EXPECT_TRUE(inSingleByteSet(kLineStartForbiddenSingle, 0xA4));
  EXPECT_TRUE(inSingleByteSet(kLineEndForbiddenSingle, '('));
  EXPECT_FALSE(inSingleByteSet(kLineEndForbiddenSingle, ')'));
}

TEST(Keisen, ArmsAndStyles) {
  struct Case {
    unsigned char row, cell;
    int up, left, right, down, style;
  };
  const Case cases[] = {
      {0x28, 0x21, 0, 2, 2, 0, 0},  // ─
      {0x28, 0x2B, 2, 2, 2, 2, 0},  // ┼
      {0x28, 0x37, 5, 0, 2, 5, 0},  // ┠
      {0x28, 0x38, 0, 5, 5, 2, 0},  // ┯
      {0x2C, 0x28, 0, 2, 2, 0, 2},  // thin horizontal, dashed
      {0x2C, 0x2C, 0, 2, 2, 0, 1},  // thin horizontal, dotted
      {0x2C, 0x6F, 5, 5, 5, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.row) << int(c.cell));
    ASSERT_TRUE(isKeisenCode(c.row, c.cell));
    KeisenArms a = keisenArms(c.row, c.cell);
    EXPECT_EQ(c.up, a.width[0]);
    EXPECT_EQ(c.left, a.width[1]);
    EXPECT_EQ(c.right, a.width[2]);
    EXPECT_EQ(c.down, a.width[3]);
    EXPECT_EQ(c.style, keisenStyle(c.row, c.cell));
  }
  EXPECT_FALSE(isKeisenCode(0x28, 0x41));
  EXPECT_FALSE(isKeisenCode(0x2C, 0x23));
  EXPECT_FALSE(isKeisenCode(0x2C, 0x70));
}

}  // namespace
