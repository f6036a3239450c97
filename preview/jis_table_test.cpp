#include "preview/jis_table.h"

#include <gtest/gtest.h>

namespace {

// The previewer draws what the printer holds in its 94 x 94 set: JIS X
// 0208, NEC's row 13 and NEC's selection of IBM's extensions in rows 89 to
// 92, which UTF-8 text sends for those characters.
TEST(JisTable, JisX0208AndTheVendorRows) {
  const struct {
    uint8_t row, cell;
    char32_t unicode;
  } cases[] = {
      {0x30, 0x21, U'\u4E9C'},  // 亜
      {0x2D, 0x21, U'\u2460'},  // ①, row 13
      {0x2D, 0x6A, U'\u3231'},  // ㈱
      {0x79, 0x21, U'\u7E8A'},  // 纊, row 89
      {0x7C, 0x71, U'\u2170'},  // ⅰ, row 92
      {0x7C, 0x7E, U'\uFF02'},  // ＂
      {0x7C, 0x6F, 0},          // an empty cell of row 92
      {0x29, 0x21, 0},          // row 9 is empty
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.row) << int(c.cell));
    EXPECT_EQ(c.unicode, jisToUnicode(c.row, c.cell));
  }
}

}  // namespace
