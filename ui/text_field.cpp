#include "ui/text_field.h"

#include <algorithm>
#include <cstring>

#include "platform/sjis_text.h"
#include "ui/console.h"

namespace {


struct Field {
  char* text;
  int x;  // screen column and row of byte position 0
  int y;
  int maxBytes;
  int width;   // columns per row
  int length;  // bytes of text
  int p = 0;   // edit position, 0 ... length

  int rows() const { return (maxBytes + width - 1) / width; }
  std::uint8_t byteAt(int i) const { return static_cast<std::uint8_t>(text[i]); }
  bool doubleByteAt(int i) const { return isDoubleByteAt(text, i); }
  // A double-byte character that begins in the last column of row r and ends
  // on the next row.
  bool crossesRowEnd(int r) const {
    const int last = r * width + width - 1;
    return last + 1 < length && doubleByteAt(last);
  }
};

void bell() { putScreenString(screenCaps.capBell); }

void moveToCell(const Field& f, int position) { moveCursor(f.x + position % f.width, f.y + position / f.width); }

// Cursor at p; at the end of a full field, just past its last character (the
// cell of p would be beyond the field).
void placeCursor(const Field& f) {
  if (f.p == f.maxBytes) {
    moveCursor(f.x + (f.maxBytes - 1) % f.width + 1, f.y + (f.maxBytes - 1) / f.width);
  } else {
    moveToCell(f, f.p);
  }
}

// Draws row r of the field from byte position `from` on (a character
// boundary): the text where it reaches, blanks after it, the blank in front
// of the second byte of a character that crossed from the row above, and a
// blank in the column beyond the right edge when no character crosses it.
void drawRow(const Field& f, int r, int from) {
  const int rowStart = r * f.width;
  const int last = std::min(rowStart + f.width - 1, f.maxBytes - 1);
  const bool crossesOut = f.crossesRowEnd(r);
  int begin = std::max(from, rowStart);
  if (begin == rowStart && r > 0 && f.crossesRowEnd(r - 1)) {
    moveCursor(f.x, f.y + r);
    putScreenChar(' ');
    ++begin;
  }
  const int end = crossesOut ? last + 1 : last;
  if (begin <= end) {
    moveCursor(f.x + begin - rowStart, f.y + r);
    for (int i = begin; i <= end; ++i) putScreenChar(i < f.length ? f.byteAt(i) : ' ');
  }
  if (!crossesOut && r + 1 < f.rows() && f.x + f.width < screen.columns) {
    moveCursor(f.x + f.width, f.y + r);
    putScreenChar(' ');
  }
}

// Rewrites the field from byte position `from` to its end. A character that
// now ends right at `from` may cross the row end above it, so that row's last
// cell is rewritten too.
void redrawFrom(const Field& f, int from) {
  int firstRow = from / f.width;
  if (from > 0 && from % f.width == 0) drawRow(f, firstRow - 1, from - 1);
  for (int r = firstRow; r < f.rows(); ++r) drawRow(f, r, from);
}

void insertBytes(Field& f, const std::uint8_t* bytes, int count) {
  std::memmove(f.text + f.p + count, f.text + f.p, f.length - f.p + 1);
  std::memcpy(f.text + f.p, bytes, count);
  f.length += count;
  redrawFrom(f, f.p);
  f.p += count;
  // On to the next row when the character ended a row (or crossed its end);
  // in a full field the cursor stays just past the character.
  if (f.p % f.width < count && f.length < f.maxBytes) {
    moveToCell(f, f.p);
  } else {
    const int start = f.p - count;
    moveCursor(f.x + start % f.width + count, f.y + start / f.width);
  }
}

void removeBytes(Field& f, int count) {
  std::memmove(f.text + f.p, f.text + f.p + count, f.length - f.p - count + 1);
  f.length -= count;
  redrawFrom(f, f.p);
  moveToCell(f, f.p);
}

void moveRight(Field& f) {
  if (f.p == f.length) {
    bell();
    return;
  }
  if (f.doubleByteAt(f.p)) {
    if (f.p + 1 == f.length) {
      bell();
      return;
    }
    f.p += 2;
    if (f.p % f.width <= 1 && f.p < f.maxBytes) {
      moveToCell(f, f.p);
    } else {
      putScreenString(screenCaps.capCursorRight);
      putScreenString(screenCaps.capCursorRight);
    }
    return;
  }
  f.p += 1;
  if (f.p % f.width == 0 && f.p < f.maxBytes) {
    moveToCell(f, f.p);
  } else {
    putScreenString(screenCaps.capCursorRight);
  }
}

void moveLeft(Field& f) {
  if (f.p == 0) {
    bell();
    return;
  }
  if (f.doubleByteAt(f.p - 2)) {
    const int r = f.p % f.width;
    f.p -= 2;
    if (r <= 1) {
      moveCursor(f.x + f.width + r - 2, f.y + f.p / f.width);
    } else {
      putScreenString(screenCaps.capCursorLeft);
      putScreenString(screenCaps.capCursorLeft);
    }
    return;
  }
  f.p -= 1;
  if ((f.p + 1) % f.width != 0) {
    putScreenString(screenCaps.capCursorLeft);
  } else {
    moveCursor(f.x + f.width - 1, f.y + f.p / f.width);
  }
}

void deleteAtCursor(Field& f) {
  if (f.p == f.length) {
    bell();
  } else if (f.doubleByteAt(f.p)) {
    if (f.p + 1 == f.length) {
      bell();
    } else {
      removeBytes(f, 2);
    }
  } else {
    removeBytes(f, 1);
  }
}

void cutToEnd(Field& f) {
  if (f.p == f.length) {
    bell();
    return;
  }
  putScreenString(screenCaps.capClearToEol);
  for (int r = f.p / f.width + 1; r <= (f.length - 1) / f.width; ++r) {
    clearRowFrom(f.x, f.y + r);
  }
  moveToCell(f, f.p);
  f.text[f.p] = 0;
  f.length = f.p;
}

// Up or down one row; a position on the second byte of a double-byte
// character moves back to its first. The cursor goes to the cell of the new
// position (a relative move would land wrong from past the end of a full
// field or onto a character that crosses a row end).
void moveRows(Field& f, int delta) {
  f.p += delta;
  if (f.p > 0 && f.doubleByteAt(f.p - 1)) f.p -= 1;
  moveToCell(f, f.p);
}

// A lead byte was typed: its second byte follows from the input method.
void typeDoubleByte(Field& f, KeyCode lead) {
  const KeyCode trail = readKey();
  // A key that is no second byte (an arrow after Alt+letter, which shares
  // its codes with the lead bytes) inserts nothing.
  if (trail > 0xFF || !isSjisTrailByte(static_cast<std::uint8_t>(trail)) || f.length + 2 > f.maxBytes) {
    bell();
    flushKeyboard();
    return;
  }
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail)};
  insertBytes(f, bytes, 2);
}

void typeSingleByte(Field& f, KeyCode key) {
  if (f.length >= f.maxBytes) {
    bell();
    flushKeyboard();
    return;
  }
  const std::uint8_t byte = static_cast<std::uint8_t>(key);
  insertBytes(f, &byte, 1);
}

}  // namespace

bool isDoubleByteAt(const char* text, int i) {
  if (i < 0) return false;
  const auto* s = reinterpret_cast<const std::uint8_t*>(text);
  int position = 0;
  while (position < i) {
    if (s[position] == 0) return false;
    position += isSjisLeadByte(s[position]) && s[position + 1] != 0 ? 2 : 1;
  }
  return position == i && isSjisLeadByte(s[i]);
}

void drawTextField(const char* text, int column, int row, int length, int rowWidth) {
  if (length < 1 || rowWidth < 1) return;
  const Field f{const_cast<char*>(text), column, row, length, rowWidth, static_cast<int>(strnlen(text, length))};
  clearRowFrom(column, row);
  for (int r = 0; r < f.rows(); ++r) drawRow(f, r, 0);
}

KeyCode editText(char* text, int column, int row, int maxBytes, int rowWidth, bool editable) {
  drawTextField(text, column, row, maxBytes, rowWidth);
  if (!editable || maxBytes < 1 || rowWidth < 1) return 0;
  Field f{text, column, row, maxBytes, rowWidth, static_cast<int>(strnlen(text, maxBytes))};
  text[f.length] = 0;
  f.p = f.length;
  flushKeyboard();
  placeCursor(f);
  KeyCode ending = 0;
  while (ending == 0) {
    flushScreen();
    const KeyCode key = arrowOfControlKey(readKey());
    if (key <= 0xFF && isSjisLeadByte(static_cast<std::uint8_t>(key))) {
      typeDoubleByte(f, key);
      continue;
    }
    if (key >= 0x20 && key <= 0xFF) {
      typeSingleByte(f, key);
      continue;
    }
    flushKeyboard();
    switch (key) {
      case kKeyEscape:
        f.length = 0;
        ending = key;
        break;
      case kKeyEnter:
        ending = key;
        break;
      case KeyDown:
        if (f.p + f.width < f.length) {
          moveRows(f, f.width);
        } else {
          ending = key;
        }
        break;
      case KeyUp:
        if (f.p >= f.width) {
          moveRows(f, -f.width);
        } else {
          ending = key;
        }
        break;
      case kKeyCtrlL:
        drawTextField(text, column, row, maxBytes, rowWidth);
        placeCursor(f);
        break;
      case kKeyCtrlK:
        cutToEnd(f);
        break;
      case kKeyCtrlD:
      case KeyDelete:
        deleteAtCursor(f);
        break;
      case KeyBackspace:
        if (f.p == 0) {
          bell();
        } else {
          moveLeft(f);
          deleteAtCursor(f);
        }
        break;
      case kKeyCtrlA:
        f.p = 0;
        moveCursor(column, row);
        break;
      case kKeyCtrlE:
        f.p = f.length;
        placeCursor(f);
        break;
      case KeyLeft:
        moveLeft(f);
        break;
      case KeyRight:
        moveRight(f);
        break;
      default:
        bell();  // control characters and named keys without an action
        break;
    }
  }
  text[f.length] = 0;
  flushScreen();
  return ending;
}
