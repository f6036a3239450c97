// Fuzz target: arbitrary bytes as a UTF-8 or UTF-16 text, through the
// Unicode layer and the code decision.
//
// - The layer, read from a file a byte at a time, with bytes given back and
//   taken several at once as the decoder and the plain run do, yields what
//   the whole-text conversion gives for the text as the stream reads it
//   (carriage returns dropped, the end at Ctrl-Z, a byte-order mark dropped),
//   and counts the same replaced characters. A text that begins with a
//   UTF-16 byte-order mark is read as UTF-16 in its order and compared with
//   a decoding of its units written out here. The output pairs every Shift
//   JIS lead byte with a trail byte.
// - isValidUtf8 agrees with the definition of UTF-8 (no overlong forms, no
//   surrogates, nothing above U+10FFFF).
// - The decision names one of the four codes, and Shift JIS for a text of
//   ASCII alone; on the file, a UTF-16 mark decides UTF-16 in its order, and
//   nothing else does.
//
// Input: a seed for where bytes are given back, then the text.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/code_guess.h"
#include "engine/unicode_input.h"
#include "platform/sjis_text.h"
#include "settings/settings.h"
#include "tests/fuzz_target.h"
#include "tests/run_program.h"

namespace {

constexpr int kMostGivenBack = 5;  // as many as the decoder gives back at once

const std::string& textPath() {
  static const std::string path = makeScratchDirectory() + "/unicode.txt";
  return path;
}

// A UTF-16 text as the layer reads it, decoded unit by unit: a pair of
// surrogates is one character, any other surrogate and a byte left over the
// geta mark; U+000D dropped, U+001A the end, U+FEFF first dropped.
std::string utf16AsTheLayerReadsIt(const std::string& text, bool bigEndian, long* replaced) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  auto unit = [&](size_t at) -> char32_t {
    return bigEndian ? (s[at] << 8 | s[at + 1]) : (s[at + 1] << 8 | s[at]);
  };
  std::string out;
  auto put = [&](char32_t c) {
    const std::uint16_t code = c == kInvalidUtf8 ? 0 : c < 0x80 ? static_cast<std::uint16_t>(c) : jisSjisOf(c);
    if (code == 0 && c != 0) {
      ++*replaced;
      out += "\x81\xAC";
      return;
    }
    if (code > 0xFF) out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
  };
  bool first = true;
  size_t i = 0;
  for (; i + 1 < n; i += 2) {
    char32_t c = unit(i);
    if (c >= 0xDC00 && c <= 0xDFFF) {
      c = kInvalidUtf8;
    } else if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 3 < n && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
        i += 2;
      } else {
        c = kInvalidUtf8;
      }
    }
    if (c == '\r') continue;
    if (c == 0x1A) return out;
    const bool atStart = first;
    first = false;
    if (atStart && c == 0xFEFF) continue;
    put(c);
  }
  if (i < n) put(kInvalidUtf8);
  return out;
}

// UTF-8 as its definition has it, written out byte range by byte range.
bool isUtf8ByDefinition(const std::string& text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  auto in = [](unsigned char b, int low, int high) { return b >= low && b <= high; };
  for (size_t i = 0; i < n;) {
    const unsigned char b = s[i];
    int more;
    int secondLow = 0x80, secondHigh = 0xBF;
    if (b < 0x80) {
      more = 0;
    } else if (in(b, 0xC2, 0xDF)) {
      more = 1;
    } else if (in(b, 0xE0, 0xEF)) {
      more = 2;
      if (b == 0xE0) secondLow = 0xA0;   // no overlong forms
      if (b == 0xED) secondHigh = 0x9F;  // no surrogates
    } else if (in(b, 0xF0, 0xF4)) {
      more = 3;
      if (b == 0xF0) secondLow = 0x90;
      if (b == 0xF4) secondHigh = 0x8F;  // nothing above U+10FFFF
    } else {
      return false;
    }
    for (int k = 1; k <= more; ++k) {
      const int low = k == 1 ? secondLow : 0x80;
      const int high = k == 1 ? secondHigh : 0xBF;
      if (i + k >= n || !in(s[i + k], low, high)) return false;
    }
    i += 1 + more;
  }
  return true;
}

// The text as the input stream hands it on: no carriage returns, nothing
// from Ctrl-Z on; and without the byte-order mark the layer drops.
std::string asTheLayerReadsIt(const std::string& text) {
  std::string read;
  for (char c : text) {
    if (c == '\x1a') break;
    if (c != '\r') read += c;
  }
  if (read.compare(0, 3, "\xEF\xBB\xBF") == 0) read.erase(0, 3);
  return read;
}

bool pairsEveryLeadByte(const std::string& sjis) {
  for (size_t i = 0; i < sjis.size(); ++i) {
    const auto b = static_cast<unsigned char>(sjis[i]);
    if (!isSjisLeadByte(b)) continue;
    if (i + 1 >= sjis.size() || !isSjisTrailByte(static_cast<unsigned char>(sjis[i + 1]))) return false;
    ++i;
  }
  return true;
}

// The layer under test, on its own.
UnicodeInput layer;

// Reads the whole layer, giving bytes back and taking runs where the pieces
// say. Only bytes that getByte returned are given back, at most five at a
// time, as the decoder does.
std::string readThroughTheLayer(uint32_t seed) {
  std::string taken;
  size_t givable = 0;  // bytes at the end of taken that getByte returned
  size_t pending = 0;  // bytes given back and not read again
  FuzzPieces pieces(seed);
  for (;;) {
    const size_t choice = pieces.next(16);
    if (choice == 1 && givable > 0 && pending < kMostGivenBack) {
      const size_t n = std::min(pieces.next(kMostGivenBack - pending), givable);
      for (size_t k = 0; k < n; ++k) {
        layer.pushBack(static_cast<unsigned char>(taken.back()));
        taken.pop_back();
      }
      givable -= n;
      pending += n;
      continue;
    }
    if (choice == 2) {
      const unsigned char* bytes = nullptr;
      const size_t available = layer.buffered(&bytes);
      if (!fuzzCheck(available == 0 || pending == 0, "nothing is buffered while bytes are given back")) break;
      if (available > 0) {
        const size_t n = pieces.next(available);
        taken.append(reinterpret_cast<const char*>(bytes), n);
        layer.skip(n);
        givable = 0;
        continue;
      }
    }
    const int b = layer.getByte();
    if (b == TextInput::kEndOfText) break;
    taken += static_cast<char>(b);
    ++givable;
    if (pending > 0) --pending;
  }
  return taken;
}

void fuzzUnicodeInput(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  const uint32_t seed = in.byte();
  const std::string text = in.rest();

  fuzzCheck(isValidUtf8(text) == isUtf8ByDefinition(text), "isValidUtf8 agrees with the definition of UTF-8");

  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (bool wholeText : {true, false}) {
    const InputCode code = guessKanjiCode(bytes, text.size(), wholeText);
    fuzzCheck(code == InputCode::shiftJis || code == InputCode::jis || code == InputCode::euc ||
                  code == InputCode::utf8,
              "the decision names one of the four codes");
  }
  bool ascii = true;
  for (size_t i = 0; i < text.size() && text[i] != '\x1a'; ++i)
    ascii = ascii && static_cast<unsigned char>(text[i]) < 0x80 && text[i] != '\x1b';
  if (ascii) fuzzCheck(guessKanjiCode(bytes, text.size(), true) == InputCode::shiftJis, "ASCII alone is Shift JIS");

  ByteOrder order = ByteOrder::bigEndian;
  const bool utf16 = hasUtf16ByteOrderMark(bytes, text.size(), &order);
  long replaced = 0;
  const std::string expected = utf16 ? utf16AsTheLayerReadsIt(text, order == ByteOrder::bigEndian, &replaced)
                                     : sjisFromUtf8(asTheLayerReadsIt(text), SjisTarget::printer, &replaced);
  fuzzCheck(pairsEveryLeadByte(expected), "every lead byte has its trail byte");

  writeFile(textPath(), text);
  TextInput stream;
  if (!fuzzCheck(stream.open(textPath().c_str()) == 0, "the text opens")) return;
  const CodeDecision decision = decideTextCode(stream, InputCode::automatic);
  if (utf16)
    fuzzCheck(decision.code == InputCode::utf16 && decision.order == order, "a UTF-16 mark decides UTF-16");
  else
    fuzzCheck(decision.code != InputCode::utf16 && (!ascii || decision.code == InputCode::shiftJis),
              "no UTF-16 without its mark; ASCII alone is Shift JIS");
  layer.restart(stream, utf16 ? InputCode::utf16 : InputCode::utf8, order);
  fuzzCheck(readThroughTheLayer(seed) == expected, "the layer yields the whole text's conversion");
  fuzzCheck(layer.replacedCount() == replaced, "the layer counts the replaced characters");
  layer = {};
}

}  // namespace

ZERA_FUZZ_TARGET("unicode_input", fuzzUnicodeInput)
