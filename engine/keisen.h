// Keisen: box-drawing rule characters. With keisen joining on, each one is
// drawn as strokes from the centre of its cell, so that neighbours join into
// unbroken rules, and a full-width space takes its place.
#pragma once

#include <cstdint>

// The rule codes: JIS row 8 (0x2821..0x2840) and the further row-12 codes
// 0x2C24..0x2C6F.
constexpr bool isKeisenCode(unsigned char row, unsigned char cell) {
  return (row == 0x28 && cell >= 0x21 && cell <= 0x40) || (row == 0x2C && cell >= 0x24 && cell <= 0x6F);
}

// One byte per rule code: bits 0..3 a thin arm up, left, right, down; bits
// 4..7 a thick arm in the same directions (thin wins where both are set).
// Precondition: isKeisenCode(row, cell).
uint8_t keisenBits(unsigned char row, unsigned char cell);

// Line style of a rule code: 0 solid, 1 dotted, 2 dashed.
int keisenStyle(unsigned char row, unsigned char cell);

// Stroke widths in dots.
inline constexpr int kThinStroke = 2;
inline constexpr int kThickStroke = 5;

// The four arms (0 up, 1 left, 2 right, 3 down) of a rule code: 0 none, or
// the stroke width.
struct KeisenArms {
  int width[4];
};
KeisenArms keisenArms(unsigned char row, unsigned char cell);
