#include "engine/utf8_input.h"

Utf8Input utf8Input;

namespace {

void appendSjis(std::string& out, std::uint16_t code) {
  if (code > 0xFF) out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
}

}  // namespace

void Utf8Input::restart(TextInput& source) {
  source_ = &source;
  trail_ = 0;
  replaced_ = 0;
  pushedCount_ = 0;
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

int Utf8Input::convert(int lead) {
  std::uint16_t code = readUtf8Character(lead, *source_);
  if (code == 0) {
    code = kGetaSjis;
    ++replaced_;
  }
  if (code <= 0xFF) return code;
  trail_ = code & 0xFF;
  return code >> 8;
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
