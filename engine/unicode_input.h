// UTF-8 and UTF-16 text, read as the Shift JIS text the decoder understands.
//
// The layer stands between the input file and the decoder: each character
// becomes the Shift JIS bytes the printer knows it by (jisSjisOf: a double-
// byte character two, ASCII and half-width katakana one), so that decoding,
// kinsoku, keisen joining, markup and headers work on it unchanged. A
// character the printer has no code for, and every invalid or cut-off
// sequence, becomes the geta mark 〓 and is counted. A byte-order mark at the
// start of the text is dropped. zera's viewer reads a text through the same
// layer for the screen, where each character becomes what the screen shows
// (sjisFromCodePoint) and the rest '?'.
//
// UTF-8 comes from the input file in text mode (carriage returns dropped,
// the end at Ctrl-Z). UTF-16 comes as raw bytes, since its units hold such
// bytes; the layer drops the character U+000D and ends the text at U+001A.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sjis_text.h"
#include "platform/text_stream.h"
#include "platform/utf16.h"
#include "platform/utf8.h"
#include "settings/settings.h"

// The input file's text through the layer, a character at a time, with its
// own push-back of the converted bytes (the decoder gives back what it read
// ahead). The plain run of the placement stage converts the common
// characters of UTF-8 itself, straight from the input file's buffer,
// whenever the layer holds nothing (drained()).
class UnicodeInput {
 public:
  // Starts a text in code (utf8, or utf16 in order), converted for target:
  // source is at its first byte, and for UTF-16 set to raw bytes. Drops a
  // byte-order mark and clears the count.
  void restart(TextInput& source, InputCode code, ByteOrder order = ByteOrder::bigEndian,
               SjisTarget target = SjisTarget::printer);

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
  // True when nothing converted or given back waits: a UTF-8 text goes on
  // at the input file's own position.
  bool drained() const { return pushedCount_ == 0 && position_ == length_; }
  // True for UTF-8, whose bytes the plain run may take from the input file.
  bool readsUtf8() const { return !utf16_; }

  // Characters of the text so far that became the geta mark (or '?').
  long replacedCount() const { return replaced_; }

 private:
  static constexpr int kPushbackCapacity = TextInput::kPushbackCapacity;

  // Converts the next character of the text. Returns false at its end.
  bool refill();
  bool refillUtf16();
  // Puts the Shift JIS form of c (kInvalidUtf8 for a bad sequence).
  void putCharacter(char32_t c);
  void put(std::uint16_t code);

  TextInput* source_ = nullptr;
  bool utf16_ = false;
  SjisTarget target_ = SjisTarget::printer;
  ByteOrder order_ = ByteOrder::bigEndian;
  bool ended_ = false;    // a UTF-16 Ctrl-Z was read
  bool atStart_ = false;  // no UTF-16 character read yet
  long replaced_ = 0;
  int pushed_[kPushbackCapacity] = {};
  int pushedCount_ = 0;
  size_t position_ = 0;
  size_t length_ = 0;
  unsigned char converted_[2] = {};  // one character in Shift JIS
};


// jisSjisTable() with JIS row and cell (row << 8 | cell) in place of each
// double-byte Shift JIS code; single bytes as they are.
const std::uint16_t* jisTable();
