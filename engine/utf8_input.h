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
#include "platform/utf8.h"
#include "platform/text_stream.h"

// The Shift JIS code of the UTF-8 sequence whose first byte is lead (see
// readUtf8Sequence); 0 for an invalid sequence and for a character that JIS
// has no code for.
template <class Source>
std::uint16_t readUtf8Character(int lead, Source& source) {
  const char32_t c = readUtf8Sequence(lead, source);
  return c == kInvalidUtf8 ? 0 : jisSjisOf(c);
}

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
