#include "engine/utf8_input.h"

Utf8Input utf8Input;

namespace {

void appendSjis(std::string& out, std::uint16_t code) {
  if (code > 0xFF) out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
}

}  // namespace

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
  source.pushBack(third);
  source.pushBack(second);
  source.pushBack(first);
}

void Utf8Input::put(std::uint16_t code) {
  if (code == 0) {
    code = kGetaSjis;
    ++replaced_;
  }
  if (code > 0xFF) converted_[length_++] = static_cast<unsigned char>(code >> 8);
  converted_[length_++] = static_cast<unsigned char>(code & 0xFF);
}

bool Utf8Input::refill() {
  position_ = length_ = 0;
  while (length_ < kChunk) {
    // Straight from the input's buffer: ASCII but CR and Ctrl-Z, and the
    // three-byte characters, neither overlong (E0) nor surrogates (ED), of
    // every kana and kanji.
    const unsigned char* in;
    const size_t available = source_->buffered(&in);
    size_t i = 0;
    while (i < available && length_ < kChunk) {
      const unsigned char b = in[i];
      if (b < 0x80) {
        if (b == '\r' || b == 0x1A) break;
        converted_[length_++] = b;
        ++i;
      } else if (b >= 0xE1 && b <= 0xEF && b != 0xED && i + 2 < available && (in[i + 1] & 0xC0) == 0x80 &&
                 (in[i + 2] & 0xC0) == 0x80) {
        put(table_[(b & 0x0F) << 12 | (in[i + 1] & 0x3F) << 6 | (in[i + 2] & 0x3F)]);
        i += 3;
      } else {
        break;
      }
    }
    source_->skip(i);
    if (length_ >= kChunk) break;
    // Everything else a byte at a time, through the input's own reading.
    const int b = source_->getByte();
    if (b == TextInput::kEndOfText) break;
    if (b < 0x80)
      converted_[length_++] = static_cast<unsigned char>(b);
    else
      put(readUtf8Character(b, *source_));
  }
  return length_ > 0;
}

std::string sjisFromUtf8Text(std::string_view utf8, long* replaced) {
  std::string out;
  out.reserve(utf8.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  StringSource source{bytes, bytes + utf8.size()};
  for (int b = source.getByte(); b != TextInput::kEndOfText; b = source.getByte()) {
    if (b < 0x80) {
      out += static_cast<char>(b);
      continue;
    }
    std::uint16_t code = readUtf8Character(b, source);
    if (code == 0) {
      code = kGetaSjis;
      if (replaced != nullptr) ++*replaced;
    }
    appendSjis(out, code);
  }
  return out;
}

bool isValidUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  StringSource source{bytes, bytes + text.size()};
  for (int b = source.getByte(); b != TextInput::kEndOfText; b = source.getByte())
    if (b >= 0x80 && readUtf8Sequence(b, source) == kInvalidUtf8) return false;
  return true;
}
