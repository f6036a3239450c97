// The input file being printed, and what headers and footers show of it.
#pragma once

#include <string>

#include "platform/text_stream.h"

// The text being printed: a named file or standard input, read in text mode.
extern TextInput inputFile;

// Fills engine.file for the file path (null for standard input) opened as
// stream: the name after the last '/', the absolute directory as the system
// reports it after changing into it (the current directory when the path
// has none), both converted to upper and/or lower case as the settings ask,
// and the status of the stream. A directory that cannot be entered or a
// status that cannot be read ends the program through reportError(-1).
void setInputFile(const char* path, const TextInput& stream);

// Case conversion of a name shown in headers: ASCII letters only; the bytes
// of a Shift JIS double-byte character are left as they are.
void convertNameCase(std::string& name, bool upper, bool lower);
