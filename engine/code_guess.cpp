#include "engine/code_guess.h"

#include "engine/jis.h"
#include "engine/utf8_input.h"
#include "settings/settings.h"

namespace {

// One reading of the bytes: invalid sequences, and how Japanese the
// characters look.
struct Reading {
  long invalid = 0;
  long plausibility = 0;
  long multiByte = 0;  // characters of more than one byte
  long longSequences = 0;  // UTF-8 characters of three or four bytes
};

constexpr bool isAsciiLetter(int b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

// A double-byte character by its JIS X 0208 row (1..94).
int rowWeight(int row) {
  if (row == 4) return 4;                  // hiragana
  if (row == 5) return 3;                  // katakana
  if (row == 1) return 2;                  // punctuation
  if (row >= 16 && row <= 47) return 2;    // first-level kanji
  if (row >= 48 && row <= 84) return 1;    // second-level kanji
  if (row >= 2 && row <= 8) return 1;      // symbols, digits, letters, keisen
  return 0;                                // empty rows, vendor characters
}

int unicodeWeight(char32_t c) {
  if (c >= 0x3041 && c <= 0x309F) return 4;
  if (c >= 0x30A0 && c <= 0x30FF) return 3;
  if ((c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF5E) || (c >= 0x4E00 && c <= 0x9FFF)) return 2;
  return 1;
}

// JIS escape sequences: the designations of a kanji set, of JIS Roman and of
// half-width katakana.
bool hasJisDesignation(const unsigned char* p, const unsigned char* end) {
  for (; p + 2 < end; ++p) {
    if (*p != 0x1B) continue;
    if (p[1] == '$' && (p[2] == '@' || p[2] == 'B' || p[2] == '(')) return true;
    if (p[1] == '&' && p[2] == '@') return true;
    if (p[1] == '(' && (p[2] == 'J' || p[2] == 'H' || p[2] == 'I')) return true;
  }
  return false;
}

// Each reading: the bytes from begin to end; a character cut off at end
// counts as invalid only when the text ends there (wholeText).
Reading readAsUtf8(const unsigned char* begin, const unsigned char* end, bool wholeText) {
  Reading r;
  for (const unsigned char* p = begin; p < end;) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    const unsigned char* start = p;
    int length;
    const char32_t c = decodeUtf8(p, static_cast<size_t>(end - p), &length);
    p += length;
    if (c == kInvalidUtf8) {
      if (wholeText || p < end) ++r.invalid;
      continue;
    }
    ++r.multiByte;
    if (c >= 0x800) {
      ++r.longSequences;
      r.plausibility += unicodeWeight(c);
    } else {
      // An accented letter stands next to other letters.
      const bool inWord = (start > begin && isAsciiLetter(start[-1])) || (p < end && isAsciiLetter(*p));
      if (inWord) r.plausibility += 2;
    }
  }
  return r;
}

// Half-width katakana: one point for each, none next to an ASCII letter.
int katakanaWeight(const unsigned char* p, const unsigned char* begin, const unsigned char* end) {
  const bool byLetter = (p > begin && isAsciiLetter(p[-1])) || (p + 1 < end && isAsciiLetter(p[1]));
  return byLetter ? 0 : 1;
}

Reading readAsShiftJis(const unsigned char* begin, const unsigned char* end, bool wholeText) {
  Reading r;
  for (const unsigned char* p = begin; p < end; ++p) {
    const unsigned char b = *p;
    if (b < 0x80) continue;
    if (isHalfWidthKatakana(b)) {
      r.plausibility += katakanaWeight(p, begin, end);
    } else if (isSjisLeadByte(b) && p + 1 < end && isSjisTrailByte(p[1])) {
      ++r.multiByte;
      r.plausibility += rowWeight(toJisPair(InputCode::shiftJis, b, p[1]).row - 0x20);
      ++p;
    } else if (wholeText || !isSjisLeadByte(b) || p + 1 < end) {
      ++r.invalid;
    }
  }
  return r;
}

Reading readAsEuc(const unsigned char* begin, const unsigned char* end, bool wholeText) {
  Reading r;
  for (const unsigned char* p = begin; p < end; ++p) {
    const unsigned char b = *p;
    if (b < 0x80) continue;
    if (isEucByte(b) && p + 1 < end && isEucByte(p[1])) {
      ++r.multiByte;
      r.plausibility += rowWeight(b - 0xA0);
      ++p;
    } else if (b == kEucSs2 && p + 1 < end && isHalfWidthKatakana(p[1])) {
      ++r.multiByte;
      ++r.plausibility;
      ++p;
    } else if (b == 0x8F && p + 2 < end && isEucByte(p[1]) && isEucByte(p[2])) {
      ++r.multiByte;  // JIS X 0212, which the printer does not have
      p += 2;
    } else if (wholeText || !(isEucByte(b) || b == kEucSs2 || b == 0x8F) || p + 3 < end) {
      ++r.invalid;
    }
  }
  return r;
}

bool better(const Reading& a, const Reading& b) {
  if (a.invalid != b.invalid) return a.invalid < b.invalid;
  return a.plausibility > b.plausibility;
}

}  // namespace

InputCode guessKanjiCode(const unsigned char* text, size_t length, bool wholeText) {
  const unsigned char* end = text + length;
  for (const unsigned char* p = text; p < end; ++p) {
    if (*p == 0x1A) {  // Ctrl-Z ends the text
      end = p;
      wholeText = true;
      break;
    }
  }
  if (hasJisDesignation(text, end)) return InputCode::jis;
  const Reading utf8 = readAsUtf8(text, end, wholeText);
  const Reading sjis = readAsShiftJis(text, end, wholeText);
  const Reading euc = readAsEuc(text, end, wholeText);
  if (utf8.invalid == 0 && utf8.longSequences > 0) return InputCode::utf8;
  if (utf8.multiByte > 0 && !better(sjis, utf8) && !better(euc, utf8)) return InputCode::utf8;
  return better(euc, sjis) ? InputCode::euc : InputCode::shiftJis;
}
