// Kanji codes: byte classes of the three input codes and the conversion of a
// double-byte character to its JIS X 0208 row and cell (0x21..0x7E each for
// valid input), which is what the printer is always sent.
#pragma once

#include <cstdint>

#include "platform/sjis_text.h"  // isSjisLeadByte, isHalfWidthKatakana
#include "settings/settings.h"

// EUC: both bytes of a kanji are 0xA1..0xFE; SS2 (0x8E) announces a
// half-width katakana.
constexpr bool isEucByte(unsigned char c) { return c >= 0xA1 && c <= 0xFE; }
inline constexpr unsigned char kEucSs2 = 0x8E;

// A row or cell byte of JIS X 0208: one of the 94 graphic positions.
constexpr bool isJisByte(unsigned char c) { return c >= 0x21 && c <= 0x7E; }

struct JisPair {
  unsigned char row;
  unsigned char cell;
};

// Converts the two bytes of a character in the given detected code (Shift
// JIS or EUC; JIS and undecided bytes are JIS already). The pair is not
// checked: any two bytes are converted by the same arithmetic.
constexpr JisPair toJisPair(InputCode code, unsigned char first, unsigned char second) {
  if (code == InputCode::shiftJis) {
    int row = first <= 0x9F ? 2 * first - 0xE1 : 2 * first - 0x161;
    int cell;
    if (second >= 0x9F) {
      ++row;
      cell = second - 0x7E;
    } else {
      cell = second <= 0x7F ? second - 0x1F : second - 0x20;
    }
    return {static_cast<unsigned char>(row), static_cast<unsigned char>(cell)};
  }
  if (code == InputCode::euc) return {static_cast<unsigned char>(first & 0x7F), static_cast<unsigned char>(second & 0x7F)};
  return {first, second};
}
