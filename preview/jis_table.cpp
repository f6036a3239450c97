#include "preview/jis_table.h"

#include <iconv.h>

#include <cstring>

#include "engine/keisen.h"
#include "platform/sjis_text.h"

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

// Rows 89 to 92, where the printer holds NEC's selection of IBM's
// extensions: EUC-JP-MS takes them for user-defined characters.
constexpr bool isNecSelectedRow(int row) { return row >= 89 && row <= 92; }

void fillJisTable() {
  jisTable.filled = true;
  iconv_t cd = iconv_open("UTF-32LE", "EUC-JP-MS");
  if (cd == reinterpret_cast<iconv_t>(-1)) return;  // every code then shows as unknown
  for (int r = 0; r < kCells; ++r) {
    for (int c = 0; c < kCells; ++c) {
      char32_t& code = jisTable.codes[r * kCells + c];
      if (isNecSelectedRow(r + 1)) {
        const uint16_t sjis = sjisOfJis(r + 1, c + 1);
        code = codePointFromSjis(static_cast<uint8_t>(sjis >> 8), static_cast<uint8_t>(sjis & 0xFF));
        continue;
      }
      code = convertOne(cd, static_cast<uint8_t>(kFirstByte + r), static_cast<uint8_t>(kFirstByte + c));
    }
  }
  iconv_close(cd);
}

// Old JIS and new JIS codes that trade places, each pair once.
constexpr uint16_t kSwappedIn1983[][2] = {
    {0x3033, 0x724D}, {0x3229, 0x7274}, {0x3342, 0x695A}, {0x3349, 0x5978}, {0x3376, 0x635E},
    {0x3443, 0x5E75}, {0x3452, 0x6B5D}, {0x375B, 0x7074}, {0x395C, 0x6268}, {0x3C49, 0x6922},
    {0x3F59, 0x7057}, {0x4128, 0x6C4D}, {0x445B, 0x5464}, {0x4557, 0x626A}, {0x456E, 0x5B6D},
    {0x4573, 0x5E39}, {0x4676, 0x6D6E}, {0x4768, 0x6A24}, {0x4930, 0x5B58}, {0x4B79, 0x5056},
    {0x4C79, 0x692E}, {0x4F36, 0x6446},
    // The four traditional forms moved to the end of row 84.
    {0x3646, 0x7421}, {0x4B6A, 0x7422}, {0x4D5A, 0x7423}, {0x6076, 0x7424},
};

}  // namespace

uint16_t newJisOfOldJis(uint16_t code) {
  for (const auto& pair : kSwappedIn1983) {
    if (code == pair[0]) return pair[1];
    if (code == pair[1]) return pair[0];
  }
  return code;
}

char32_t jisToUnicode(uint8_t row, uint8_t cell) {
  if (row < kFirstByte || row > 0x7E || cell < kFirstByte || cell > 0x7E) return 0;
  if (!jisTable.filled) fillJisTable();
  return jisTable.codes[(row - kFirstByte) * kCells + (cell - kFirstByte)];
}

bool keisenShapeOf(uint8_t row, uint8_t cell, KeisenShape& shape) {
  if (!isKeisenCode(row, cell)) return false;
  shape = {keisenBits(row, cell), static_cast<uint8_t>(keisenStyle(row, cell))};
  return true;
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
