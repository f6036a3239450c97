#include "preview/jis_table.h"

#include <iconv.h>

#include <cstring>

namespace {

constexpr int kCells = 94;
constexpr uint8_t kFirstByte = 0x21;

// Unicode of every JIS X 0208 code, filled on first use. 0 = no character.
struct JisUnicodeTable {
  bool filled = false;
  char32_t codes[kCells * kCells] = {};
};

JisUnicodeTable jisTable;

// One EUC-JP-MS character (row and cell with their top bits set) to a Unicode
// code point; 0 when iconv knows none.
char32_t convertOne(iconv_t cd, uint8_t row, uint8_t cell) {
  char in[2] = {static_cast<char>(row | 0x80), static_cast<char>(cell | 0x80)};
  char out[8] = {};
  char* inPtr = in;
  char* outPtr = out;
  size_t inLeft = sizeof in;
  size_t outLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return 0;
  if (outLeft != sizeof out - 4) return 0;  // exactly one UTF-32 character
  char32_t c;
  std::memcpy(&c, out, 4);
  return c;
}

void fillJisTable() {
  jisTable.filled = true;
  iconv_t cd = iconv_open("UTF-32LE", "EUC-JP-MS");
  if (cd == reinterpret_cast<iconv_t>(-1)) return;  // every code then shows as unknown
  for (int r = 0; r < kCells; ++r)
    for (int c = 0; c < kCells; ++c)
      jisTable.codes[r * kCells + c] = convertOne(cd, static_cast<uint8_t>(kFirstByte + r),
                                                  static_cast<uint8_t>(kFirstByte + c));
  iconv_close(cd);
}

// Arms of the rule codes, in code order (bits as in KeisenShape).
constexpr uint8_t kRow8Arms[] = {
    0x06, 0x09, 0x0C, 0x0A, 0x03, 0x05, 0x0D, 0x0E, 0x0B, 0x07, 0x0F, 0x60, 0x90, 0xC0, 0xA0, 0x30,
    0x50, 0xD0, 0xE0, 0xB0, 0x70, 0xF0, 0x94, 0x68, 0x92, 0x61, 0x69, 0x49, 0x86, 0x29, 0x16, 0x96,
};
constexpr uint8_t kRow12Arms[] = {
    0x06, 0x60, 0x09, 0x90, 0x06, 0x60, 0x09, 0x90, 0x06, 0x60, 0x09, 0x90, 0x0C, 0x48, 0x84, 0xC0,  // 2C24-
    0x0A, 0x28, 0x82, 0xA0, 0x05, 0x41, 0x14, 0x50, 0x03, 0x21, 0x12, 0x30, 0x0D, 0x49, 0x1C, 0x85,  // 2C34-
    0x94, 0x58, 0xC1, 0xD0, 0x0B, 0x29, 0x1A, 0x83, 0x92, 0x38, 0xA1, 0xB0, 0x0E, 0x2C, 0x4A, 0x68,  // 2C44-
    0x86, 0xA4, 0xC2, 0xE0, 0x07, 0x25, 0x34, 0x61, 0x16, 0x34, 0x52, 0x70, 0x0F, 0x2D, 0x4B, 0x69,  // 2C54-
    0x1E, 0x87, 0x96, 0x3C, 0x5A, 0xA5, 0xC3, 0x78, 0xE1, 0xB4, 0xD2, 0xF0,                          // 2C64-
};
static_assert(sizeof kRow8Arms == 0x40 - 0x21 + 1);
static_assert(sizeof kRow12Arms == 0x6F - 0x24 + 1);

}  // namespace

char32_t jisToUnicode(uint8_t row, uint8_t cell) {
  if (row < kFirstByte || row > 0x7E || cell < kFirstByte || cell > 0x7E) return 0;
  if (!jisTable.filled) fillJisTable();
  return jisTable.codes[(row - kFirstByte) * kCells + (cell - kFirstByte)];
}

bool keisenShapeOf(uint8_t row, uint8_t cell, KeisenShape& shape) {
  if (row == 0x28 && cell >= 0x21 && cell <= 0x40) {
    shape = {kRow8Arms[cell - 0x21], 0};
    return true;
  }
  if (isRow12Keisen(row, cell)) {
    uint8_t style = 0;
    if (cell >= 0x28 && cell <= 0x2B) style = 2;
    if (cell >= 0x2C && cell <= 0x2F) style = 1;
    shape = {kRow12Arms[cell - 0x24], style};
    return true;
  }
  return false;
}

double keisenArmWidth(bool thick, int dpi) { return (thick ? 5.0 : 2.0) * dpi / 300.0; }

std::string utf8Of(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}
