#include "ui/pager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/control_bytes.h"
#include "platform/outside_command.h"
#include "platform/sjis_text.h"
#include "platform/text_stream.h"
#include "ui/console.h"
#include "ui/display_text.h"
#include "ui/menus.h"

namespace {

constexpr char kReadOnQuestion[] = ": 続きを読みますか？";  // read on?, after the file name

// Reads the next screen row of the text: up to its line end or as much as
// fills `columns` columns. Tabs become blanks to the screen's next tab
// stop; a double-byte character that would not fit whole goes to the
// next row; a line that exactly fills the row takes its line end along.
// Returns false at the end of the text.
bool readScreenRow(TextInput& in, std::string& row, int columns) {
  row.clear();
  int c = in.getByte();
  if (c == TextInput::kEndOfText) return false;
  for (; c != TextInput::kEndOfText && c != '\n'; c = in.getByte()) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (c == kTab) {
      const int width = static_cast<int>(row.size());
      row.append(std::min(kScreenTabWidth - width % kScreenTabWidth, columns - width), ' ');
    } else if (isSjisLeadByte(byte)) {
      const int trail = in.getByte();
      if (trail == TextInput::kEndOfText || !isSjisTrailByte(static_cast<std::uint8_t>(trail))) {
        in.pushBack(trail);
        row += kUnshownMark;
      } else if (static_cast<int>(row.size()) + 2 > columns) {
        in.pushBack(trail);
        in.pushBack(c);
        return true;
      } else {
        row += static_cast<char>(c);
        row += static_cast<char>(trail);
      }
    } else {
      row += codePointFromSjisByte(byte) != 0 ? static_cast<char>(c) : kUnshownMark;
    }
    if (static_cast<int>(row.size()) >= columns) {
      const int next = in.getByte();
      if (next != '\n') in.pushBack(next);
      return true;
    }
  }
  return true;
}

}  // namespace

void viewFile(const char* name) {
  const char* readOn = sjisLiteral(kReadOnQuestion);
  const int questionRoom = screenCaps.screenColumns - kQuestionFrame - static_cast<int>(std::strlen(readOn));
  const std::string question = screenFileName(name, questionRoom) + readOn;
  auto in = std::make_unique<TextInput>();
  if (in->open(name) < 0) {
    showFileError(-1, name);
    return;
  }
  const int pageRows = screenCaps.screenLines - 2;
  int row = 0;
  std::string text;
  bool stopped = false;
  while (readScreenRow(*in, text, screenCaps.screenColumns)) {
    clearRowFrom(0, row);
    putScreenString(text.c_str());
    if (++row == pageRows) {
      row = 0;
      if (!askYesNo(question.c_str())) {
        stopped = true;
        break;
      }
    }
  }
  if (!stopped) {
    for (; row < pageRows; ++row) clearRowFrom(0, row);
  }
  in->close();
}

int runPager(const char* name) {
  const char* command = pagerCommand();
  if (command == nullptr) return 0;
  clearRowFrom(0, screenCaps.screenLines - 1);
  flushScreen();
  putScreenString(screenCaps.capLeaveKeypad);
  putScreenString(screenCaps.capLeaveScreen);
  flushScreen();
  setBreakChecking(true);
  // What the pager makes of the file, and how it ends, is its own affair.
  runCommandOnFile(command, name);
  setBreakChecking(false);
  putScreenString(screenCaps.capEnterKeypad);
  putScreenString(screenCaps.capEnterScreen);
  return 1;
}
