// Shift JIS bytes on the screen and at the keyboard, and their Unicode form
// on a UTF-8 terminal.
//
// Inside zera every text is Shift JIS: a byte 0x81-0x9F or 0xE0-0xFC starts a
// double-byte character (two columns wide) whose second byte is 0x40-0x7E or
// 0x80-0xFC; every other byte is a single-byte character one column wide
// (ASCII, or half-width katakana 0xA1-0xDF). The terminal speaks UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr bool isSjisLeadByte(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
constexpr bool isSjisTrailByte(std::uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
constexpr bool isHalfWidthKatakana(std::uint8_t b) { return b >= 0xA1 && b <= 0xDF; }

// The Shift JIS bytes of one Unicode character, written to out (2 bytes at
// most); returns their count, 0 when Shift JIS has no such character or when
// it would be a control byte.
int sjisFromCodePoint(char32_t codePoint, std::uint8_t out[2]);

// The Shift JIS code a printer knows for a Unicode character: a character of
// JIS X 0208, or of the vendor rows of code page 932 that lie in the
// printer's 94 x 94 set (NEC's row 13: ① Ⅰ ㍉ ㈱ № ℡ ∑ ...; NEC's selection
// of IBM's extensions in rows 89 to 92: 纊 髙 ⅰ ...), as (lead << 8) |
// trail; a byte of JIS X 0201 (ASCII and the controls 0x00-0x7F as they
// are, half-width katakana 0xA1-0xDF); or 0 when the printer has no such
// character (what code page 932 lacks, and its user-defined characters).
// A character in JIS X 0208 and in a vendor row has its JIS X 0208 code, as
// code page 932 writes it; one that IBM's rows (lead bytes 0xFA-0xFC) hold
// has its code in NEC's rows. Both ways of mapping the JIS characters that
// systems disagree on are taken (the wave dash U+301C and the full-width
// tilde U+FF5E, U+2212 and U+FF0D, U+2016 and U+2225, the cent, pound and
// not signs and their full-width forms, the dashes U+2014 and U+2015); the
// yen sign and the overline map to the full-width forms, which print the
// same under either single-byte set of the printer.
std::uint16_t jisSjisOf(char32_t codePoint);
// The same for the Basic Multilingual Plane as a table of 0x10000 codes.
const std::uint16_t* jisSjisTable();

// The Shift JIS bytes, (lead << 8) | trail, of the character in row and cell
// (1..94 each) of the 94 x 94 set. Odd rows take the trail bytes
// 0x40..0x9E, even rows 0x9F..0xFC.
constexpr std::uint16_t sjisOfJis(int row, int cell) {
  const int lead = ((row - 1) >> 1) + (row <= 62 ? 0x81 : 0xC1);
  const int trail = (row & 1) != 0 ? cell + (cell < 64 ? 0x3F : 0x40) : cell + 0x9E;
  return static_cast<std::uint16_t>(lead << 8 | trail);
}

// The Unicode character of one double-byte Shift JIS character (code page
// 932, vendor rows included); 0 when it has none.
char32_t codePointFromSjis(std::uint8_t lead, std::uint8_t trail);

// The Unicode character a single byte shows as, 0 for bytes that show nothing
// printable (controls, lone lead bytes, 0x80, 0xA0, 0xFD-0xFF).
char32_t codePointFromSjisByte(std::uint8_t b);

// The geta mark 〓, which the printer prints for a character it has no code
// for.
inline constexpr std::uint16_t kGetaSjis = 0x81AC;

// Whole UTF-8 texts as Shift JIS, for the screen (every character code page
// 932 has; controls kept; '?' for the rest) or for the printer (what
// jisSjisOf gives; the geta mark for the rest). *replaced, when given,
// counts the characters that did not convert, bytes that are not UTF-8
// among them.
enum class SjisTarget : std::uint8_t { screen, printer };
std::string sjisFromUtf8(std::string_view utf8, SjisTarget target = SjisTarget::screen, long* replaced = nullptr);

// A whole Shift JIS text as UTF-8, for the screen's terminal: characters that
// do not convert become '?'.
std::string utf8FromSjis(std::string_view sjis);
