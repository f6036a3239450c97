// Where the reader reads ahead: the format text of the header or footer line
// being rendered, else the input file. The designation matcher and the
// comment skip take their bytes from here, so that neither reaches past the
// end of a field text into the text of the file being printed.
#pragma once

#include "engine/engine_state.h"
#include "engine/input_file.h"

inline constexpr int kEndOfText = TextInput::kEndOfText;

// The next byte of the text being read (0..255), or kEndOfText.
inline int readTextByte() {
  const unsigned char*& field = engine.pass.reader.fieldText;
  if (field != nullptr) return *field == '\0' ? kEndOfText : *field++;
  return readInputByte();
}

// Gives back c, the byte readTextByte returned last (bytes are given back in
// the reverse order of reading); kEndOfText is not given back.
inline void pushBackTextByte(int c) {
  if (c == kEndOfText) return;
  if (engine.pass.reader.fieldText != nullptr)
    --engine.pass.reader.fieldText;
  else
    pushBackInputByte(c);
}
