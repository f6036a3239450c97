// Characters the printer draws: JIS X 0208 codes to Unicode, and the keisen
// (box-drawing rule) codes whose arms the previewer draws as strokes.
//
// A JIS X 0208 character is a row byte and a cell byte, each 0x21-0x7E. Row 8
// holds the 32 keisen characters of JIS; row 12 holds further rule codes
// (0x2C24-0x2C6F) that have no Unicode character at all.
#pragma once

#include <cstdint>
#include <string>

// The Unicode character of a code of the printer's 94 x 94 set (row and cell
// 0x21-0x7E): JIS X 0208 and the vendor rows of code page 932 (NEC's row 13,
// NEC's selection of IBM's extensions in rows 89 to 92), or 0 when the code
// has none. Looked up through iconv once per code.
char32_t jisToUnicode(uint8_t row, uint8_t cell);

// The code under which JIS X 0208-1983 holds the character that a JIS C
// 6226-1978 (old JIS) code stands for. The 1983 edition swapped 22 pairs of
// kanji between the first and second levels (鯵 and 鰺, ...) and moved four
// traditional forms to 0x7421-0x7424, their simplified forms taking the old
// places (尭 and 堯, ...); every other code is the same in both.
uint16_t newJisOfOldJis(uint16_t code);

// Keisen arms of one rule code, as the printer's rule characters draw them.
// Bits 0-3: a thin arm from the cell centre up, left, right, down; bits 4-7 a
// thick arm in the same directions; when both are set the thin one wins.
struct KeisenShape {
  uint8_t arms = 0;
  uint8_t style = 0;  // 0 solid, 1 dotted, 2 dashed
};

// True for the rule codes of rows 8 (0x2821-0x2840) and 12 (0x2C24-0x2C6F);
// fills `shape`.
bool keisenShapeOf(uint8_t row, uint8_t cell, KeisenShape& shape);

// True for a row-12 rule code: no font has it, so it is drawn from its shape.
constexpr bool isRow12Keisen(uint8_t row, uint8_t cell) {
  return row == 0x2C && cell >= 0x24 && cell <= 0x6F;
}

// Box drawing characters keep their upright form in vertical writing, so that a
// box made of them matches one made of rule strokes, which the printer draws on
// the sheet as it lies.
constexpr bool isBoxDrawing(char32_t c) { return c >= 0x2500 && c <= 0x257F; }

// Width of one arm in dots at `dpi`: 2 for a thin, 5 for a thick one at 300 dpi.
double keisenArmWidth(bool thick, int dpi);

// A code point as UTF-8.
std::string utf8Of(char32_t c);
