#include "engine/code_guess.h"

#include <vector>

#include "engine/jis.h"
#include "engine/unicode_input.h"
#include "platform/control_bytes.h"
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
    if (*p != kEscape) continue;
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

// A reading that comes near the chosen one: as many invalid sequences, and
// at least four fifths of its plausibility.
bool nearlyAsGood(const Reading& other, const Reading& chosen) {
  return other.invalid == chosen.invalid && other.plausibility * 5 >= chosen.plausibility * 4;
}

// The ESC of a designation of a kanji set, of JIS Roman or of half-width
// katakana at p.
bool isJisDesignationAt(const unsigned char* p, const unsigned char* end) {
  return *p == kEscape && hasJisDesignation(p, end);
}

// Where the bytes that tell a code begin in bytes: the first byte above 0x7F,
// or an ESC that begins a JIS designation, or one too near the end of the
// bytes to tell while more follow (the bytes looked at then start with it).
// length when none does; *ended when a Ctrl-Z ends the text before.
size_t findTellingByte(const unsigned char* bytes, size_t length, bool moreFollow, bool* ended) {
  *ended = false;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char b = bytes[i];
    if (b >= 0x80) return i;
    if (b == kCtrlZ) {
      *ended = true;
      return length;
    }
    if (b != kEscape) continue;
    if (moreFollow && i + 3 >= length) return i;
    if (isJisDesignationAt(bytes + i, bytes + length)) return i;
  }
  return length;
}

}  // namespace

CodeGuess guessTextCode(const unsigned char* text, size_t length, bool wholeText) {
  const unsigned char* end = text + length;
  for (const unsigned char* p = text; p < end; ++p) {
    if (*p == kCtrlZ) {  // Ctrl-Z ends the text
      end = p;
      wholeText = true;
      break;
    }
  }
  if (hasJisDesignation(text, end)) return {InputCode::jis, false};
  const Reading utf8 = readAsUtf8(text, end, wholeText);
  const Reading sjis = readAsShiftJis(text, end, wholeText);
  const Reading euc = readAsEuc(text, end, wholeText);
  if (utf8.invalid == 0 && utf8.longSequences > 0) return {InputCode::utf8, false};
  const bool eucBetter = better(euc, sjis);
  const Reading& legacy = eucBetter ? euc : sjis;
  const Reading& other = eucBetter ? sjis : euc;
  const InputCode legacyCode = eucBetter ? InputCode::euc : InputCode::shiftJis;
  if (utf8.multiByte > 0 && !better(legacy, utf8)) return {InputCode::utf8, nearlyAsGood(legacy, utf8)};
  const bool utf8Near = utf8.multiByte > 0 && nearlyAsGood(utf8, legacy);
  const bool anyCharacter = legacy.multiByte + other.multiByte + utf8.multiByte > 0;
  return {legacyCode, anyCharacter && (nearlyAsGood(other, legacy) || utf8Near)};
}

InputCode guessKanjiCode(const unsigned char* text, size_t length, bool wholeText) {
  return guessTextCode(text, length, wholeText).code;
}

CodeDecision decideTextCode(TextInput& stream, InputCode setting) {
  if (setting != InputCode::automatic && setting != InputCode::utf16) return {setting};
  std::vector<unsigned char> window(kCodeWindow);
  bool atEnd;
  size_t length = stream.peek(0, window.data(), kCodeWindow, &atEnd);
  CodeDecision decision;
  if (hasUtf16ByteOrderMark(window.data(), length, &decision.order)) {
    decision.code = InputCode::utf16;
    return decision;
  }
  if (setting == InputCode::utf16) {
    decision.code = InputCode::utf16;
    decision.order = guessUtf16ByteOrder(window.data(), length);
    return decision;
  }
  // Past the ASCII that every code reads alike, to where the text tells.
  size_t offset = 0;
  for (;;) {
    bool ended;
    const bool moreFollow = !atEnd && length == kCodeWindow;
    const size_t at = findTellingByte(window.data(), length, moreFollow, &ended);
    if (at < length) {
      offset += at;
      break;
    }
    if (ended || !moreFollow) return decision;  // ASCII alone
    offset += length;
    length = stream.peek(offset, window.data(), kCodeWindow, &atEnd);
  }
  if (offset > 0) length = stream.peek(offset, window.data(), kCodeWindow, &atEnd);
  const CodeGuess guess = guessTextCode(window.data(), length, atEnd);
  decision.code = guess.code;
  decision.close = guess.close;
  return decision;
}

const char* inputCodeName(InputCode code) {
  switch (code) {
    case InputCode::shiftJis: return "Shift JIS";
    case InputCode::euc: return "EUC";
    case InputCode::jis: return "JIS";
    case InputCode::utf8: return "UTF-8";
    case InputCode::utf16: return "UTF-16";
    default: return "automatic";
  }
}
