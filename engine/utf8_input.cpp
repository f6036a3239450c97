/*
 * Turns a UTF-8 text into the Shift JIS bytes the decoder reads. restart drops a leading
 * byte-order mark, and refill decodes one character into a two-byte buffer that getByte drains.
 * put swaps in the geta mark for a character that has no code, and counts it. jisTable builds,
 * once, a row-and-cell form of the Shift JIS table.
 */
#include "engine/utf8_input.h"

#include "engine/jis.h"
#include "settings/settings.h"

Utf8Input utf8Input;

void Utf8Input::restart(TextInput& source) {
  table_ = jisSjisTable();
  source_ = &source;
  replaced_ = 0;
  pushedCount_ = 0;
  position_ = length_ = 0;
  const int first = source.getByte();
  if (first != 0xEF) {
    source.pushBack(first);
    return;
  }
  const int second = source.getByte();
  const int third = second == 0xBB ? source.getByte() : TextInput::kEndOfText;
  if (third == 0xBF) return;  // U+FEFF, the byte-order mark
  // Not a mark: the bytes already read are given back, last first, so the text still begins with
  // its original bytes.
  source.pushBack(third);
  source.pushBack(second);
  source.pushBack(first);
}

void Utf8Input::put(std::uint16_t code) {
  if (code == 0) {
    code = kGetaSjis;
    ++replaced_;
  }
  // A two-byte code goes out lead byte first, so 0x82A0 becomes 0x82 and then 0xA0; a code up to
  // 0xFF is a single byte.
  if (code > 0xFF) converted_[length_++] = static_cast<unsigned char>(code >> 8);
  converted_[length_++] = static_cast<unsigned char>(code & 0xFF);
}

bool Utf8Input::refill() {
  position_ = length_ = 0;
  const int b = source_->getByte();
  if (b == TextInput::kEndOfText) return false;
  if (b < 0x80)
    converted_[length_++] = static_cast<unsigned char>(b);
  else
    put(readUtf8Character(b, *source_));
  return true;
}

const std::uint16_t* jisTable() {
  struct Table {
    std::uint16_t codes[0x10000];
    Table() {
      const std::uint16_t* sjis = jisSjisTable();
      for (size_t c = 0; c < 0x10000; ++c) {
        const std::uint16_t code = sjis[c];
        if (code <= 0xFF) {
          codes[c] = code;
          continue;
        }
        const JisPair pair = toJisPair(InputCode::shiftJis, code >> 8, code & 0xFF);
        codes[c] = static_cast<std::uint16_t>(pair.row << 8 | pair.cell);
      }
    }
  };
  // The table is built on the first call and shared by every later call.
  static const Table table;
  return table.codes;
}
