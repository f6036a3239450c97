// Deciding the kanji code of a text from its first bytes (-J auto).
//
// JIS escape sequences decide JIS, and valid UTF-8 with characters of three
// or four bytes (every kana and kanji is one) decides UTF-8: Shift JIS or EUC
// text stays valid UTF-8 that long only by accident. Otherwise the bytes are
// read as UTF-8, Shift JIS and EUC; the reading with the fewest invalid
// sequences wins, and
// among equally valid ones the most plausible: the one whose characters are
// the common stuff of Japanese text (hiragana above all, then katakana,
// punctuation and first-level kanji, then rarer kanji and symbols).
// Half-width katakana count little, and Latin letters in UTF-8 count when
// they stand inside words: Shift JIS half-width katakana can be valid UTF-8
// by accident, and accented letters valid Shift JIS. UTF-8 takes part only
// with at least one multi-byte sequence; a text of ASCII alone is Shift JIS.
// Ties go to UTF-8, then Shift JIS, then EUC.
#pragma once

#include <cstddef>
#include <cstdint>

#include "settings/settings.h"

// The code (Shift JIS, JIS, EUC or UTF-8) of a text whose
// first length bytes are text (carriage returns and a Ctrl-Z, which ends
// the text, may be among them); wholeText when they are all of it, so that a
// character cut off at their end is not held against a reading.
InputCode guessKanjiCode(const unsigned char* text, size_t length, bool wholeText);
