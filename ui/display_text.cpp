#include "ui/display_text.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/sjis_text.h"
#include "ui/console.h"
#include "ui/menus.h"

namespace {

constexpr char kUnshown = '?';

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    std::size_t length = 0;
    char32_t c = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
      c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      c = b & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto t = static_cast<std::uint8_t>(text[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      c = (c << 6) | (t & 0x3F);
    }
    if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

std::string_view fitColumns(std::string_view sjis, int maxColumns) {
  if (maxColumns < 0) maxColumns = 0;
  std::size_t end = 0;
  while (end < sjis.size()) {
    const bool pair = isSjisLeadByte(static_cast<std::uint8_t>(sjis[end])) && end + 1 < sjis.size();
    const std::size_t next = end + (pair ? 2 : 1);
    if (next > static_cast<std::size_t>(maxColumns)) break;
    end = next;
  }
  return sjis.substr(0, end);
}

std::string screenText(std::string_view sjis, int maxColumns) {
  std::string shown;
  for (std::size_t i = 0; i < sjis.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(sjis[i]);
    if (isSjisLeadByte(b) && i + 1 < sjis.size() && isSjisTrailByte(static_cast<std::uint8_t>(sjis[i + 1]))) {
      shown += sjis.substr(i, 2);
      ++i;
    } else {
      shown += codePointFromSjisByte(b) != 0 ? static_cast<char>(b) : kUnshown;
    }
  }
  return std::string(fitColumns(shown, maxColumns));
}

std::string screenFileName(std::string_view name, int maxColumns) {
  return screenText(isValidUtf8(name) ? sjisFromUtf8(name) : std::string(name), maxColumns);
}

std::string fileSystemName(std::string_view typed) { return utf8FromSjis(typed); }

bool showFileError(int errorNumber, std::string_view fileName) {
  if (errorNumber < 0) errorNumber = errno;
  // The box is "  name: text[Y/N]" on the bottom row.
  const int room = screenCaps.screenColumns - 2 - 2 - static_cast<int>(std::strlen(errorText(errorNumber))) - 5;
  return showError(errorNumber, screenFileName(fileName, room).c_str());
}
