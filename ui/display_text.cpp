#include "ui/display_text.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/sjis_text.h"
#include "platform/utf8.h"
#include "ui/console.h"
#include "ui/menus.h"

namespace {

constexpr char kUnshown = '?';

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
