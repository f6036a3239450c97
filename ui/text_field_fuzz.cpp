// Fuzz target: a terminal's bytes, decoded into keys, through the text
// field editor, in a field of any size and place on a grid of any size.
// The text never passes the field's size (the buffer has exactly one byte
// more, so that a write past it is caught), stays terminated, holds no
// control byte it was not given, and is empty after ESC; the cursor stays
// on the grid; editing ends with one of its four keys.
//
// Input: field bytes - 1, row width - 1, column, row, grid columns - 1,
// grid lines - 1, the erase byte's choice, the starting text up to a NUL
// byte, then the bytes typed on the terminal.
#include <cstring>
#include <string>
#include <vector>

#include "platform/cell_grid.h"
#include "platform/key_source.h"
#include "tests/fuzz_target.h"
#include "tests/state.h"
#include "ui/keyboard.h"
#include "ui/text_field.h"

namespace {

// The typed bytes through the key decoder. Once they are used up the typist
// presses Enter, which ends every edit; a field that keeps asking after it
// would never end.
class TypedKeys : public KeySource {
 public:
  TypedKeys(std::string bytes, const std::vector<char>& text) : bytes_(std::move(bytes)), text_(text) {}
  KeyDecoder decoder;

  int nextKeystroke() override {
    fuzzCheck(screen.cursorX >= 0 && screen.cursorX < screen.columns && screen.cursorY >= 0 &&
                  screen.cursorY < screen.lines,
              "the cursor stays on the grid");
    fuzzCheck(std::memchr(text_.data(), 0, text_.size()) != nullptr, "the text stays terminated in its buffer");
    for (;;) {
      if (decoder.hasKeystroke()) return decoder.take();
      if (next_ < bytes_.size()) {
        decoder.feed(static_cast<uint8_t>(bytes_[next_++]));
        fuzzCheck(decoder.queueCount >= 0 && decoder.queueCount <= KeyDecoder::kQueueSize &&
                      decoder.queueHead >= 0 && decoder.queueHead < KeyDecoder::kQueueSize &&
                      decoder.paramCount >= 0 && decoder.paramCount <= KeyDecoder::kMaxParams,
                  "the key decoder keeps to its queue and parameters");
        continue;
      }
      if (decoder.waiting()) {
        decoder.timeout();
        continue;
      }
      if (!fuzzCheck(++enters_ <= kMostEnters, "the field ends after Enter")) return kEscape;
      return kReturn;
    }
  }
  void discardTypedAhead() override { decoder.dropKeystrokes(); }

 private:
  static constexpr int kMostEnters = 3;
  std::string bytes_;
  size_t next_ = 0;
  int enters_ = 0;
  const std::vector<char>& text_;
};

bool holdsControlByte(const char* text) {
  for (const char* p = text; *p != '\0'; ++p)
    if (static_cast<unsigned char>(*p) < 0x20) return true;
  return false;
}

void fuzzTextField(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  const int maxBytes = 1 + in.byte();
  const int rowWidth = 1 + in.byte();
  const int column = in.byte();
  const int row = in.byte();
  resetAllState();
  resizeGrid(screen, 1 + in.byte(), 1 + in.byte());
  const uint8_t erase = in.byte() & 1 ? kBackspace : kDelete;

  std::vector<char> text(static_cast<size_t>(maxBytes) + 1, '\0');
  const std::string start = in.until(0).substr(0, maxBytes);
  std::memcpy(text.data(), start.data(), start.size());
  const bool startsClean = !holdsControlByte(text.data());

  TypedKeys keys(in.rest(), text);
  keys.decoder.eraseByte = erase;
  setKeySource(&keys);
  const KeyCode ending = editText(text.data(), column, row, maxBytes, rowWidth, true);
  setKeySource(nullptr);

  fuzzCheck(ending == kKeyEscape || ending == kKeyEnter || ending == KeyUp || ending == KeyDown,
            "editing ends with ESC, Enter, Up or Down");
  const size_t length = strnlen(text.data(), text.size());
  fuzzCheck(length <= static_cast<size_t>(maxBytes), "the text fits the field");
  fuzzCheck(ending != kKeyEscape || length == 0, "ESC empties the text");
  if (startsClean) fuzzCheck(!holdsControlByte(text.data()), "typing puts no control byte into the text");
  fuzzCheck(screen.cursorX >= 0 && screen.cursorX < screen.columns && screen.cursorY >= 0 &&
                screen.cursorY < screen.lines,
            "the cursor stays on the grid");
}

}  // namespace

ZERA_FUZZ_TARGET("text_field", fuzzTextField)
