#include "tests/notation.h"

#include <cstdio>

namespace {

constexpr char kEsc = 0x1B;

struct NamedControl {
  const char* name;
  const char* bytes;
};

constexpr NamedControl kNamedControls[] = {
    {"LS2", "\x1bn"}, {"ST", "\x1b\\"}, {"SI", "\x0f"}, {"CR", "\r"},
    {"LF", "\n"},     {"FF", "\f"},
};

std::string pieceBytes(const std::string& piece) {
  for (const NamedControl& c : kNamedControls)
    if (piece == c.name) return c.bytes;
  if (piece == "NUL") return std::string(1, '\0');
  std::string out;
  for (size_t i = 0; i < piece.size(); ++i) {
    if (piece.compare(i, 3, "ESC") == 0) {
      out += kEsc;
      i += 2;
      if (i + 1 < piece.size() && piece[i + 1] == ' ') ++i;
    } else {
      out += piece[i];
    }
  }
  return out;
}

constexpr bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }
constexpr bool isFinalByte(unsigned char c) { return c >= 0x40 && c <= 0x7E; }
constexpr bool isIntermediate(unsigned char c) { return c >= 0x20 && c <= 0x2F; }

std::string shown(unsigned char c) {
  if (c >= 0x20 && c < 0x7F) return std::string(1, static_cast<char>(c));
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", c);
  return hex;
}

std::string controlName(unsigned char c) {
  switch (c) {
    case 0x00: return "NUL";
    case 0x0D: return "CR";
    case 0x0A: return "LF";
    case 0x0C: return "FF";
    case 0x0F: return "SI";
    default: return shown(c);
  }
}

// Reads one escape sequence starting at bytes[i] (an ESC); returns its piece
// and moves i past it.
std::string escapePiece(const std::string& bytes, size_t& i) {
  ++i;
  if (i >= bytes.size()) return "ESC";
  unsigned char c = bytes[i];
  if (c == 'n') { ++i; return "LS2"; }
  if (c == '\\') { ++i; return "ST"; }
  std::string piece = "ESC";
  if (c == '[' || c == 'P') {
    // Control sequence or device control string: parameters and
    // intermediates up to a final byte.
    piece += (c == 'P') ? " P" : "[";
    for (++i; i < bytes.size(); ++i) {
      unsigned char b = bytes[i];
      if (b == 0x1B || (isControl(b) && b != 0x7F)) return piece;
      piece += shown(b);
      if (isFinalByte(b)) { ++i; return piece; }
    }
    return piece;
  }
  if (isIntermediate(c)) {
    while (i < bytes.size() && isIntermediate(bytes[i])) piece += shown(bytes[i++]);
    if (i < bytes.size() && !isControl(bytes[i]) && bytes[i] != 0x1B) piece += shown(bytes[i++]);
    return piece;
  }
  if (isControl(c)) return piece;
  // A letter right after ESC reads better apart: "ESC c", "ESC H".
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) piece += ' ';
  piece += shown(c);
  ++i;
  return piece;
}

}  // namespace

std::string bytesOf(std::initializer_list<std::string> pieces) {
  return bytesOf(std::vector<std::string>(pieces));
}

std::string bytesOf(const std::vector<std::string>& pieces) {
  std::string out;
  for (const std::string& p : pieces) out += pieceBytes(p);
  return out;
}

std::string notationOf(const std::string& bytes) {
  std::vector<std::string> pieces;
  size_t i = 0;
  while (i < bytes.size()) {
    unsigned char c = bytes[i];
    if (c == 0x1B) {
      pieces.push_back(escapePiece(bytes, i));
    } else if (isControl(c)) {
      pieces.push_back(controlName(c));
      ++i;
    } else {
      std::string text;
      while (i < bytes.size() && bytes[i] != 0x1B && !isControl(bytes[i])) text += shown(bytes[i++]);
      pieces.push_back(text);
    }
  }
  std::string joined;
  for (size_t k = 0; k < pieces.size(); ++k) {
    if (k) joined += " | ";
    joined += pieces[k];
  }
  return joined;
}
