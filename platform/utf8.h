// UTF-8, the one place that knows its byte layout: decoding, validation and
// encoding for every layer (the text road, the screen, the keyboard).
//
//   0xxxxxxx                             U+0000..U+007F
//   110xxxxx 10xxxxxx                    U+0080..U+07FF     lead 0xC2..0xDF
//   1110xxxx 10xxxxxx 10xxxxxx           U+0800..U+FFFF     lead 0xE0..0xEF
//   11110xxx 10xxxxxx 10xxxxxx 10xxxxxx  U+10000..U+10FFFF  lead 0xF0..0xF4
//
// Not UTF-8: a stray continuation byte, a lead byte 0xC0, 0xC1 or 0xF5..0xFF,
// a sequence cut short, an overlong form (a character in more bytes than it
// needs), a surrogate U+D800..U+DFFF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What a decoder returns for a sequence that is not UTF-8.
inline constexpr char32_t kInvalidUtf8 = 0xFFFFFFFF;

constexpr bool isUtf8Continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the sequence that lead begins: 1 for ASCII, 2 to 4, or 0 for
// a byte that begins none.
constexpr int utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The bits the lead byte of a sequence of length bytes contributes.
constexpr char32_t utf8LeadBits(unsigned char lead, int length) {
  return lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
}

// True when c, decoded from a sequence of length bytes, is a character
// written in its shortest form and no surrogate.
constexpr bool isUtf8Scalar(char32_t c, int length) {
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  return length >= 1 && length <= 4 && c >= kLeast[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

// The character of the sequence whose first byte is lead (0x80 or more): the
// rest of its bytes come from source.getByte(); a byte that cannot continue it
// is given back through source.pushBack(). Returns kInvalidUtf8 when the
// bytes are not UTF-8.
template <class Source>
char32_t readUtf8Sequence(int lead, Source& source) {
  const int length = utf8SequenceLength(static_cast<unsigned char>(lead));
  if (lead < 0x80 || length == 0) return kInvalidUtf8;
  char32_t c = utf8LeadBits(static_cast<unsigned char>(lead), length);
  for (int more = length - 1; more > 0; --more) {
    const int b = source.getByte();
    if (b < 0 || !isUtf8Continuation(static_cast<unsigned char>(b))) {
      source.pushBack(b);
      return kInvalidUtf8;
    }
    c = c << 6 | (b & 0x3F);
  }
  return isUtf8Scalar(c, length) ? c : kInvalidUtf8;
}

// The character at in[0] of available bytes, and in *length the bytes it
// takes. Bytes that are not UTF-8 give kInvalidUtf8, taking what a reader of
// one byte at a time takes as one bad character: the lead byte and the
// continuation bytes that follow it, up to the length it announced.
inline char32_t decodeUtf8(const unsigned char* in, size_t available, int* length) {
  const int n = utf8SequenceLength(in[0]);
  *length = 1;
  if (n <= 1) return n == 1 ? in[0] : kInvalidUtf8;
  char32_t c = utf8LeadBits(in[0], n);
  int k = 1;
  for (; k < n && static_cast<size_t>(k) < available && isUtf8Continuation(in[k]); ++k) c = c << 6 | (in[k] & 0x3F);
  *length = k;
  return k == n && isUtf8Scalar(c, n) ? c : kInvalidUtf8;
}

// True when text is valid UTF-8 (ASCII included).
bool isValidUtf8(std::string_view text);

// True when text is valid UTF-8 and holds a character beyond ASCII.
bool isUtf8BeyondAscii(std::string_view text);

// The UTF-8 form of a character (at most U+10FFFF); returns its length.
int encodeUtf8(char32_t codePoint, char out[4]);
void appendUtf8(std::string& out, char32_t codePoint);
