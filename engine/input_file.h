// The input file being printed, and what headers and footers show of it.
#pragma once

#include <string>

#include "engine/engine_state.h"
#include "engine/unicode_input.h"
#include "platform/text_stream.h"

// The text being printed: a named file or standard input, read in text mode.
extern TextInput inputFile;

// Fills engine.file for the file path (null for standard input) opened as
// stream: the name after the last '/', the absolute directory as the system
// reports it after changing into it (the current directory when the path
// has none), both converted to upper and/or lower case as the settings ask,
// and the status of the stream; with settings.kanjiCode auto, the code the
// file is in, and with auto or utf16 the byte order of UTF-16, decided from
// its bytes (decideTextCode: stream is still at its start and reads on as
// if they had not been looked at). A directory that cannot be entered or a
// status that cannot be read ends the program through reportError(-1).
void setInputFile(const char* path, TextInput& stream);

// The code the current text is read in: settings.kanjiCode, or under auto
// the code decided for the file.
InputCode textKanjiCode();

// Starts a pass over the text of inputFile, which is at its first byte: a
// UTF-8 or UTF-16 text goes through the Unicode layer from here.
void startInputText();

// The next byte of the input file's text as the decoder reads it, and the
// giving back of it (bytes in the reverse order of reading).
inline int readInputByte() { return engine.pass.unicode ? engine.pass.unicodeInput.getByte() : inputFile.getByte(); }
inline void pushBackInputByte(int c) {
  if (engine.pass.unicode)
    engine.pass.unicodeInput.pushBack(c);
  else
    inputFile.pushBack(c);
}

// Case conversion of a name shown in headers: ASCII letters only; the other
// bytes of a UTF-8 name, and both bytes of a Shift JIS double-byte character
// in any other, are left as they are.
void convertNameCase(std::string& name, bool upper, bool lower);
