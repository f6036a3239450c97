#include "ui/pager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/code_guess.h"
#include "engine/jis.h"
#include "engine/unicode_input.h"
#include "platform/control_bytes.h"
#include "platform/outside_command.h"
#include "platform/sjis_text.h"
#include "platform/text_stream.h"
#include "settings/settings.h"
#include "ui/console.h"
#include "ui/display_text.h"
#include "ui/menus.h"
#include "ui/screen_layers.h"

namespace {

constexpr char kReadOnQuestion[] = ": 続きを読みますか？";  // read on?, after the file name
// The pager's key hints: yes reads on, no stops.
constexpr char kPagerHints[] = "Y・Enter:はい  N・ESC・SPC:いいえ";
constexpr char kUnshownCharacter[] = "?";

// The rows of the page shown so far, for drawing it anew.
std::vector<std::string> pageRows;

int pagerHintRow() { return screenCaps.screenLines - 2; }

// A text file read as Shift JIS, whatever code it is in: each character of
// the code becomes its Shift JIS bytes, one or two. What has no Shift JIS
// form becomes '?'. In JIS, and in Shift JIS or EUC until their first 8-bit
// byte (as printing reads them), the JIS escape sequences switch between
// kanji, single bytes and half-width katakana and show nothing. UTF-8 and
// UTF-16 go through the layer printing reads them with, converted for the
// screen.
class ScreenTextReader {
 public:
  ScreenTextReader(TextInput& in, const CodeDecision& decision) : in_(in), code_(decision.code) {
    if (code_ == InputCode::utf8 || code_ == InputCode::utf16)
      unicode_.restart(in_, code_, decision.order, SjisTarget::screen);
  }

  // The next Shift JIS byte, or TextInput::kEndOfText.
  int getByte() {
    if (count_ == 0) fill();
    if (count_ == 0) return TextInput::kEndOfText;
    return bytes_[--count_];
  }
  // Gives back c, the byte getByte returned last.
  void pushBack(int c) {
    if (c != TextInput::kEndOfText && count_ < kCapacity) bytes_[count_++] = static_cast<std::uint8_t>(c);
  }

 private:
  static constexpr int kCapacity = 8;
  enum class JisMode { single, kanji, katakana };

  // Queues bytes to be read in their order (the queue is a stack).
  void put(const std::uint8_t* bytes, int n) {
    for (int i = n - 1; i >= 0 && count_ < kCapacity; --i) bytes_[count_++] = bytes[i];
  }
  void putByte(std::uint8_t b) { put(&b, 1); }
  void putUnshown() { putByte(static_cast<std::uint8_t>(kUnshownCharacter[0])); }
  void putJisPair(int row, int cell) {
    if (!isJisByte(static_cast<unsigned char>(row)) || !isJisByte(static_cast<unsigned char>(cell))) {
      putUnshown();
      return;
    }
    const std::uint16_t sjis = sjisOfJis(row - 0x20, cell - 0x20);
    const std::uint8_t pair[2] = {static_cast<std::uint8_t>(sjis >> 8), static_cast<std::uint8_t>(sjis & 0xFF)};
    put(pair, 2);
  }

  // Reads an escape sequence after ESC when it is a JIS designation, and
  // switches to it; otherwise gives back what it read and returns false.
  bool readDesignation() {
    int read[3] = {TextInput::kEndOfText, TextInput::kEndOfText, TextInput::kEndOfText};
    int n = 0;
    read[n++] = in_.getByte();
    if (read[0] == '$' || read[0] == '(' || read[0] == '&') read[n++] = in_.getByte();
    if (read[0] == '$' && read[1] == '(') read[n++] = in_.getByte();
    const int last = read[n - 1];
    bool known = true;
    if (read[0] == '$' && (last == '@' || last == 'B' || last == 'O')) {
      jis_ = JisMode::kanji;
    } else if (read[0] == '(' && n == 2 && (last == 'B' || last == 'J' || last == 'H')) {
      jis_ = JisMode::single;
    } else if (read[0] == '(' && n == 2 && last == 'I') {
      jis_ = JisMode::katakana;
    } else if (read[0] == '&' && last == '@') {
      // ESC & @ only announces the revision; the ESC $ B after it designates.
    } else {
      known = false;
    }
    if (!known) {
      for (int i = n - 1; i >= 0; --i) in_.pushBack(read[i]);
    }
    return known;
  }

  void fill() {
    if (code_ == InputCode::utf8 || code_ == InputCode::utf16) {
      const int c = unicode_.getByte();
      if (c != TextInput::kEndOfText) putByte(static_cast<std::uint8_t>(c));
      return;
    }
    for (;;) {
      const int c = in_.getByte();
      if (c == TextInput::kEndOfText) return;
      const bool designations = code_ == InputCode::jis || !eightBitSeen_;
      if (c == kEscape && designations && readDesignation()) continue;
      if (c == kShiftOut && designations) {
        shiftedOut_ = true;
        continue;
      }
      if (c == kShiftIn && designations) {
        shiftedOut_ = false;
        continue;
      }
      if (c >= 0x80) eightBitSeen_ = true;
      if (c < kFirstGraphic || c == kDelete) {
        putByte(static_cast<std::uint8_t>(c));  // a control byte ends no mode
        return;
      }
      if (c < 0x80 && (shiftedOut_ || jis_ == JisMode::katakana)) {
        if (c >= 0x21 && c <= 0x5F) {
          putByte(static_cast<std::uint8_t>(c + 0x80));
        } else {
          putUnshown();
        }
        return;
      }
      if (c < 0x80 && jis_ == JisMode::kanji) {
        const int cell = in_.getByte();
        if (cell == TextInput::kEndOfText || cell < kFirstGraphic) {
          in_.pushBack(cell);
          putUnshown();
        } else {
          putJisPair(c, cell);
        }
        return;
      }
      if (code_ == InputCode::euc && c >= 0x80) {
        fillEuc(c);
        return;
      }
      putByte(static_cast<std::uint8_t>(c));  // ASCII, and Shift JIS as it is
      return;
    }
  }

  void fillEuc(int c) {
    const int next = in_.getByte();
    if (c == kEucSs2 && next != TextInput::kEndOfText && isHalfWidthKatakana(static_cast<std::uint8_t>(next))) {
      putByte(static_cast<std::uint8_t>(next));
    } else if (isEucByte(static_cast<unsigned char>(c)) && next != TextInput::kEndOfText &&
               isEucByte(static_cast<unsigned char>(next))) {
      putJisPair(c & 0x7F, next & 0x7F);
    } else {
      in_.pushBack(next);
      putUnshown();
    }
  }

  TextInput& in_;
  InputCode code_;
  UnicodeInput unicode_;  // UTF-8 and UTF-16
  JisMode jis_ = JisMode::single;
  bool shiftedOut_ = false;
  bool eightBitSeen_ = false;
  std::uint8_t bytes_[kCapacity] = {};
  int count_ = 0;
};

// Reads the next screen row of the text: up to its line end or as much as
// fills `columns` columns. Tabs become blanks to the screen's next tab
// stop; a double-byte character that would not fit whole goes to the
// next row; a line that exactly fills the row takes its line end along.
// Returns false at the end of the text.
bool readScreenRow(ScreenTextReader& in, std::string& row, int columns) {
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

void drawPagerScreen() {
  putScreenString(screenCaps.capClearScreen);
  const int pageRowCount = screenCaps.screenLines - 2;
  for (int row = 0; row < std::min(static_cast<int>(pageRows.size()), pageRowCount); ++row) {
    moveCursor(0, row);
    putScreenString(std::string(fitColumns(pageRows[row], screenCaps.screenColumns)).c_str());
  }
  drawKeyHints(pagerHintRow(), kPagerHints);
}

bool viewFile(const char* name) {
  const char* readOn = sjisLiteral(kReadOnQuestion);
  const int questionRoom = screenCaps.screenColumns - kQuestionFrame - static_cast<int>(std::strlen(readOn));
  const std::string question = screenFileName(name, questionRoom) + readOn;
  auto in = std::make_unique<TextInput>();
  if (in->open(name) < 0) {
    showFileError(-1, name);
    return false;
  }
  ScreenTextReader text(*in, decideTextCode(*in, settings.kanjiCode));
  pageRows.clear();
  drawKeyHints(pagerHintRow(), kPagerHints);
  std::string row;
  bool stopped = false;
  // The page's size is asked anew at each row: the screen may have been
  // laid out again at another size during a question.
  while (readScreenRow(text, row, screenCaps.screenColumns)) {
    clearRowFrom(0, static_cast<int>(pageRows.size()));
    putScreenString(row.c_str());
    pageRows.push_back(row);
    if (static_cast<int>(pageRows.size()) >= screenCaps.screenLines - 2) {
      if (!askYesNo(question.c_str())) {
        stopped = true;
        break;
      }
      pageRows.clear();
    }
  }
  if (!stopped) {
    for (int r = static_cast<int>(pageRows.size()); r < screenCaps.screenLines - 2; ++r) clearRowFrom(0, r);
  }
  in->close();
  return !stopped;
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
