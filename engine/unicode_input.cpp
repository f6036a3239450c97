/*
 * Turns UTF-8 or UTF-16 read from a TextInput into Shift JIS bytes, one character at a time.
 * restart must come first: it clears all state and sets the source, code, byte order and target.
 * getByte calls refill or refillUtf16 whenever converted_ is used up. These read one character and
 * pass it to putCharacter, which writes one or two bytes into converted_ and counts what has no
 * code.
 */
#include "engine/unicode_input.h"

#include "engine/jis.h"
#include "platform/control_bytes.h"
#include "settings/settings.h"


namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;

}  // namespace

void UnicodeInput::restart(TextInput& source, InputCode code, ByteOrder order, SjisTarget target) {
  *this = {};
  source_ = &source;
  utf16_ = code == InputCode::utf16;
  target_ = target;
  order_ = order;
  source.setRawBytes(utf16_);
  atStart_ = true;
  if (utf16_) return;  // the mark is dropped as the first character is read
  const int first = source.getByte();
  if (first != 0xEF) {
    source.pushBack(first);
    return;
  }
  const int second = source.getByte();
  // Only EF BB BF is the mark; otherwise the bytes read are given back last first, so the source
  // yields the first byte again.
  const int third = second == 0xBB ? source.getByte() : TextInput::kEndOfText;
  if (third == 0xBF) return;  // U+FEFF, the byte-order mark
  source.pushBack(third);
  source.pushBack(second);
  source.pushBack(first);
}

void UnicodeInput::put(std::uint16_t code) {
  // Zero stands for no printer code, and each invalid sequence also arrives as zero (see
  // putCharacter), so it prints as the geta mark and is counted.
  if (code == 0) {
    code = kGetaSjis;
    ++replaced_;
  }
  if (code > 0xFF) converted_[length_++] = static_cast<unsigned char>(code >> 8);
  converted_[length_++] = static_cast<unsigned char>(code & 0xFF);
}

void UnicodeInput::putCharacter(char32_t c) {
  if (c < 0x80) {
    converted_[length_++] = static_cast<unsigned char>(c);
    return;
  }
  if (target_ == SjisTarget::printer) {
    put(c == kInvalidUtf8 ? 0 : jisSjisOf(c));
    return;
  }
  std::uint8_t sjis[2];
  const int n = c == kInvalidUtf8 ? 0 : sjisFromCodePoint(c, sjis);
  if (n == 0) {
    converted_[length_++] = '?';
    ++replaced_;
  }
  for (int i = 0; i < n; ++i) converted_[length_++] = sjis[i];
}

bool UnicodeInput::refill() {
  if (utf16_) return refillUtf16();
  position_ = length_ = 0;
  const int b = source_->getByte();
  if (b == TextInput::kEndOfText) return false;
  putCharacter(b < 0x80 ? static_cast<char32_t>(b) : readUtf8Sequence(b, *source_));
  return true;
}

bool UnicodeInput::refillUtf16() {
  position_ = length_ = 0;
  for (;;) {
    if (ended_) return false;
    bool ended;
    const char32_t c = readUtf16Character(*source_, order_, &ended);
    if (ended) return false;
    if (c == kReturn) continue;  // as a text-mode stream drops it
    if (c == kCtrlZ) {
      ended_ = true;
      return false;
    }
    // The mark is dropped only as the first character. A carriage return before it does not end
    // the start, and a later U+FEFF is converted.
    const bool first = atStart_;
    atStart_ = false;
    if (c == kByteOrderMark && first) continue;
    putCharacter(c);
    return true;
  }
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
  static const Table table;
  return table.codes;
}
