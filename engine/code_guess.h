// Deciding the kanji code of a text from its bytes (-J auto, the default).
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

#include "platform/text_stream.h"
#include "platform/utf16.h"
#include "settings/settings.h"

// The code (Shift JIS, JIS, EUC or UTF-8) of a text whose
// first length bytes are text (carriage returns and a Ctrl-Z, which ends
// the text, may be among them); wholeText when they are all of it, so that a
// character cut off at their end is not held against a reading.
InputCode guessKanjiCode(const unsigned char* text, size_t length, bool wholeText);

// The same, and whether another code read the bytes about as well (equally
// valid, and nearly as plausible), so that the choice is worth saying.
struct CodeGuess {
  InputCode code = InputCode::shiftJis;
  bool close = false;
};
CodeGuess guessTextCode(const unsigned char* text, size_t length, bool wholeText);

// What is decided of a file before it is read.
struct CodeDecision {
  InputCode code = InputCode::shiftJis;
  ByteOrder order = ByteOrder::bigEndian;  // of a UTF-16 text
  bool close = false;                      // as in CodeGuess
};

// The bytes looked at once the text begins to tell its code.
inline constexpr size_t kCodeWindow = 64 * 1024;

// Decides the code of the text of stream, which stands at its first byte
// and reads on afterwards as if nothing had been looked at. With setting
// automatic: a UTF-16 byte-order mark gives UTF-16 in its order; otherwise
// the first kCodeWindow bytes from the first byte that tells (above 0x7F,
// or the ESC of a JIS designation), wherever it lies in the text (within
// the first TextInput::kHoldLimit bytes of a pipe), decide as guessTextCode
// does; a text of ASCII alone is Shift JIS. With setting utf16: UTF-16, in
// the order of its mark, else as guessUtf16ByteOrder finds. Any other
// setting is the code itself.
CodeDecision decideTextCode(TextInput& stream, InputCode setting);

// The name of a code in messages: "Shift JIS", "EUC", "JIS", "UTF-8",
// "UTF-16".
const char* inputCodeName(InputCode code);
