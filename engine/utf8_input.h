// UTF-8 text, read as the Shift JIS text the decoder understands.
//
// The layer stands between the input file and the decoder: each UTF-8
// character becomes its Shift JIS bytes (a JIS X 0208 character two, ASCII
// and half-width katakana one), so that decoding, kinsoku, keisen joining,
// markup and headers work on it unchanged. A character JIS has no code for,
// and every invalid or cut-off sequence, becomes the geta mark 〓 and is
// counted. A byte-order mark at the start of the text is dropped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sjis_text.h"
#include "platform/text_stream.h"

inline constexpr std::uint16_t kGetaSjis = 0x81AC;  // 〓

inline constexpr char32_t kInvalidUtf8 = 0xFFFFFFFF;

// The character of the UTF-8 sequence whose first byte is lead (0x80 or
// more): the rest of its bytes come from source.getByte(); a byte that
// cannot continue it is given back through source.pushBack(). Returns
// kInvalidUtf8 for a stray continuation byte, a cut-off or overlong
// sequence, a surrogate and a byte 0xF5..0xFF.
template <class Source>
char32_t readUtf8Sequence(int lead, Source& source) {
  int more;
  char32_t c;
  char32_t least;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1, c = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2, c = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3, c = lead & 0x07, least = 0x10000;
  } else {
    return kInvalidUtf8;
  }
  for (; more > 0; --more) {
    const int b = source.getByte();
    if (b < 0x80 || b > 0xBF) {
      source.pushBack(b);
      return kInvalidUtf8;
    }
    c = c << 6 | (b & 0x3F);
  }
  if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return kInvalidUtf8;
  return c;
}

// The Shift JIS code of that character; 0 for an invalid sequence and for a
// character that JIS has no code for.
template <class Source>
std::uint16_t readUtf8Character(int lead, Source& source) {
  const char32_t c = readUtf8Sequence(lead, source);
  return c == kInvalidUtf8 ? 0 : jisSjisOf(c);
}

// The bytes of a string, read and given back like a text.
struct StringSource {
  const unsigned char* next;
  const unsigned char* end;

  int getByte() { return next < end ? *next++ : TextInput::kEndOfText; }
  void pushBack(int c) {
    if (c != TextInput::kEndOfText) --next;
  }
};

// The input file's text through the layer, a character at a time, with its
// own push-back of the converted bytes (the decoder gives back what it read
// ahead). The plain run of the placement stage converts the common
// characters itself, straight from the input file's buffer, whenever the
// layer holds nothing (drained()).
class Utf8Input {
 public:
  // Starts a text: source is at its first byte. Drops a byte-order mark and
  // clears the count.
  void restart(TextInput& source);

  // The next Shift JIS byte (0..255), or TextInput::kEndOfText.
  int getByte() {
    if (pushedCount_ > 0) return pushed_[--pushedCount_];
    if (position_ == length_ && !refill()) return TextInput::kEndOfText;
    return converted_[position_++];
  }

  // Gives back c, the byte getByte returned last; kEndOfText is not given
  // back.
  void pushBack(int c) {
    if (c != TextInput::kEndOfText && pushedCount_ < kPushbackCapacity) pushed_[pushedCount_++] = c;
  }

  // The converted bytes that follow (none while bytes are pushed back), for
  // a reader that takes several at once, and the taking of n of them.
  size_t buffered(const unsigned char** bytes) const {
    if (pushedCount_ > 0) return 0;
    *bytes = converted_ + position_;
    return length_ - position_;
  }
  void skip(size_t n) { position_ += n; }
  // True when nothing converted or given back waits: the text goes on at
  // the input file's own position.
  bool drained() const { return pushedCount_ == 0 && position_ == length_; }

  // Characters of the text so far that became the geta mark.
  long replacedCount() const { return replaced_; }

 private:
  static constexpr int kPushbackCapacity = TextInput::kPushbackCapacity;

  // Converts the next character of the text. Returns false at its end.
  bool refill();
  void put(std::uint16_t code);

  const std::uint16_t* table_ = nullptr;  // jisSjisTable()
  TextInput* source_ = nullptr;
  long replaced_ = 0;
  int pushed_[kPushbackCapacity] = {};
  int pushedCount_ = 0;
  size_t position_ = 0;
  size_t length_ = 0;
  unsigned char converted_[2] = {};  // one character in Shift JIS
};

extern Utf8Input utf8Input;

// jisSjisTable() with JIS row and cell (row << 8 | cell) in place of each
// double-byte Shift JIS code; single bytes as they are.
const std::uint16_t* jisTable();

// A whole UTF-8 text (a header, a file name) as Shift JIS, with the geta
// mark for what does not convert; *replaced, when given, counts those.
std::string sjisFromUtf8Text(std::string_view utf8, long* replaced = nullptr);

// True when text is valid UTF-8 (ASCII included).
bool isValidUtf8(std::string_view text);
