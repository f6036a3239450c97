// UTF-16, the one place that knows its byte layout.
//
// A unit is two bytes, in the byte order of the text: big-endian (high byte
// first) or little-endian (low byte first).
//
//   one unit     U+0000..U+D7FF, U+E000..U+FFFF
//   two units    U+10000..U+10FFFF: a high surrogate D800..DBFF, then a low
//                surrogate DC00..DFFF
//
// Not UTF-16: a low surrogate alone, a high surrogate not followed by a low
// one, a byte left over at the end. A text may begin with the byte-order
// mark U+FEFF, which tells its order: FE FF big-endian, FF FE little-endian.
#pragma once

#include <cstddef>

#include "platform/utf8.h"  // kInvalidUtf8, the decoders' mark of a non-character

enum class ByteOrder : unsigned char { bigEndian, littleEndian };

constexpr bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

constexpr char32_t utf16Unit(int first, int second, ByteOrder order) {
  const auto a = static_cast<char32_t>(first & 0xFF);
  const auto b = static_cast<char32_t>(second & 0xFF);
  return order == ByteOrder::bigEndian ? (a << 8 | b) : (b << 8 | a);
}

// True when the text begins with a UTF-16 byte-order mark (at least two
// bytes); *order tells which.
constexpr bool hasUtf16ByteOrderMark(const unsigned char* bytes, size_t length, ByteOrder* order) {
  if (length < 2) return false;
  if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
    *order = ByteOrder::bigEndian;
    return true;
  }
  if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
    *order = ByteOrder::littleEndian;
    return true;
  }
  return false;
}

// The order of a text without a mark: the zero bytes of its ASCII
// characters stand first in big-endian units, second in little-endian ones.
// More zeros in second place gives little-endian, else big-endian.
constexpr ByteOrder guessUtf16ByteOrder(const unsigned char* bytes, size_t length) {
  size_t zeroFirst = 0;
  size_t zeroSecond = 0;
  for (size_t i = 0; i + 1 < length; i += 2) {
    zeroFirst += bytes[i] == 0;
    zeroSecond += bytes[i + 1] == 0;
  }
  return zeroSecond > zeroFirst ? ByteOrder::littleEndian : ByteOrder::bigEndian;
}

// The next character of a UTF-16 text, its bytes from source.getByte()
// (which returns a negative value at the end). Returns kInvalidUtf8 for
// units that are no character (the unit after a lone high surrogate is given
// back through source.pushBack(), its two bytes last first), or *ended set
// when the text ended before the first byte of a unit.
template <class Source>
char32_t readUtf16Character(Source& source, ByteOrder order, bool* ended) {
  *ended = false;
  const int a = source.getByte();
  if (a < 0) {
    *ended = true;
    return kInvalidUtf8;
  }
  const int b = source.getByte();
  if (b < 0) return kInvalidUtf8;  // a byte left over
  const char32_t unit = utf16Unit(a, b, order);
  if (isLowSurrogate(unit)) return kInvalidUtf8;
  if (!isHighSurrogate(unit)) return unit;
  const int c = source.getByte();
  if (c < 0) return kInvalidUtf8;
  const int d = source.getByte();
  if (d < 0) {
    source.pushBack(c);
    return kInvalidUtf8;
  }
  const char32_t low = utf16Unit(c, d, order);
  if (!isLowSurrogate(low)) {
    source.pushBack(d);
    source.pushBack(c);
    return kInvalidUtf8;
  }
  return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
}
