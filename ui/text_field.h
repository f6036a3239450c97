// The text field editor: a Shift JIS text edited in place in a field of at
// most maxBytes bytes, shown in rows of rowWidth columns from (column, row).
//
// Layout: byte position i sits in column `column + i % rowWidth` of row
// `row + i / rowWidth` (a text's width in columns is its length in bytes). A
// double-byte character whose first byte falls in a row's last column is
// drawn whole at the end of that row, one column beyond the field's right
// edge; the first column of the next row, where its second byte belongs,
// shows a blank.
//
// Keys: ESC (the text emptied) and Enter end editing; KeyUp and KeyDown move
// between rows and end at the field's top or bottom; Ctrl-A, Ctrl-E start and
// end; KeyLeft, KeyRight (Ctrl-B, Ctrl-F) by character; Ctrl-D, KeyDelete and
// KeyBackspace delete; Ctrl-K cuts the rest; Ctrl-L redraws. Printable bytes
// and double-byte characters are inserted; the bell rings for anything else,
// and for a move, a deletion or an insertion that cannot be made.
#pragma once

#include "ui/keyboard.h"

// Edits text (a buffer of at least maxBytes + 1 bytes) and returns the key
// that ended editing: ESC, Enter (13), KeyUp or KeyDown. With editable false
// the field is only drawn, and the result is 0.
KeyCode editText(char* text, int column, int row, int maxBytes, int rowWidth, bool editable);

// Draws text in the field of `length` bytes: the first row is cleared to the
// end of the screen's row, every cell of the field shows its byte or a blank.
void drawTextField(const char* text, int column, int row, int length, int rowWidth);

// True when a double-byte character begins at byte position i: a character
// boundary falls on i (counting from the start of the text) and the byte
// there is a lead byte. False below 0, inside a character and past the end.
bool isDoubleByteAt(const char* text, int i);
