#include "ui/display_text.h"

#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>

#include "platform/directory.h"
#include "platform/sjis_text.h"
#include "platform/utf8.h"
#include "ui/console.h"
#include "ui/menus.h"

const char* sjisLiteral(const char* utf8) {
  assert(utf8 != nullptr);
  // Never freed: the screens keep the pointers until the program ends.
  static auto* const converted = new std::map<std::string, std::string, std::less<>>;
  auto it = converted->find(std::string_view(utf8));
  if (it == converted->end()) {
    long replaced = 0;
    std::string sjis = sjisFromUtf8(utf8, SjisTarget::screen, &replaced);
    assert(replaced == 0 && "a screen text without a Shift JIS form");
    it = converted->emplace(utf8, std::move(sjis)).first;
  }
  return it->second.c_str();
}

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
      shown += codePointFromSjisByte(b) != 0 ? static_cast<char>(b) : kUnshownMark;
    }
  }
  return std::string(fitColumns(shown, maxColumns));
}

std::string screenFileName(std::string_view name, int maxColumns) {
  return screenText(isValidUtf8(name) ? sjisFromUtf8(name) : std::string(name), maxColumns);
}

std::string fileSystemName(std::string_view typed) { return utf8FromSjis(typed); }

std::string settingText(std::string_view sjis) {
  for (const char c : sjis)
    if (static_cast<unsigned char>(c) >= 0x80) return utf8FromSjis(sjis);
  return std::string(sjis);
}

std::string screenFormOfSetting(std::string_view text) {
  return isValidUtf8(text) ? sjisFromUtf8(text) : std::string(text);
}

bool showFileError(int errorNumber, std::string_view fileName) {
  if (errorNumber < 0) errorNumber = errno;
  // The box is "  name: text[Y/N]" on the bottom row.
  const int text = static_cast<int>(std::strlen(errorText(errorNumber)));
  const int room = screenCaps.screenColumns - kQuestionFrame - 2 - text;
  return showError(errorNumber, screenFileName(fileName, room).c_str());
}

namespace {

// Said of a pipe, a socket or a device, which a reader would wait on.
constexpr char kNotRegular[] = "Not a regular file";

}  // namespace

bool checkRegularFile(const char* name) {
  FileFacts facts;
  if (readFileFacts(name, facts) < 0) {
    showFileError(-1, name);
    return false;
  }
  if ((facts.mode & (kModeRegular | kModeDirectory)) != 0) return true;
  const int room = screenCaps.screenColumns - kQuestionFrame - 2 - static_cast<int>(std::strlen(kNotRegular));
  showMessage((screenFileName(name, room) + ": " + kNotRegular).c_str());
  return false;
}

bool checkFileToRead(const char* name) {
  if (!checkRegularFile(name)) return false;
  if (checkReadable(name) == 0) return true;
  showFileError(-1, name);
  return false;
}
