// Texts as the screen shows them: the program's own, and texts from outside
// the program (file names, lines of files, typed paths), and back.
//
// The screen holds Shift JIS. The program's own texts are written in the
// source as UTF-8 literals and converted once. The file system holds bytes,
// which on this system are normally UTF-8 but may be anything. A text from
// outside for the screen never carries a control byte (it would move the
// cursor or start a sequence on the screen), never ends in half a
// double-byte character, and fits the columns it is given.
#pragma once

#include <string>
#include <string_view>

// The Shift JIS of one of the program's screen texts, written as a UTF-8
// literal: converted on first use and kept for the life of the program, so
// the pointer stays valid and later calls cost one lookup. A text that has
// no whole Shift JIS form is a fault of the program (an assertion).
// Precondition: utf8 is not null.
const char* sjisLiteral(const char* utf8);

// What the screen shows for a byte or character it has no form for.
inline constexpr char kUnshownMark = '?';

// A file name or path for the screen: valid UTF-8 is converted to Shift JIS,
// other bytes are taken as Shift JIS; anything without a character to show
// becomes '?'. Cut to at most maxColumns columns.
std::string screenFileName(std::string_view name, int maxColumns);

// A Shift JIS text for the screen: control bytes, lone lead bytes and bytes
// that show nothing become '?'. Cut to at most maxColumns columns.
std::string screenText(std::string_view sjis, int maxColumns);

// Cuts a screen text to at most maxColumns columns, never between the two
// bytes of a double-byte character.
std::string_view fitColumns(std::string_view sjis, int maxColumns);

// A name typed on the screen (Shift JIS) in the form the file system uses.
std::string fileSystemName(std::string_view typed);

// The error box for errorNumber named by a file name, the name shortened so
// that the box keeps to the bottom row. Returns the answer as showError.
bool showFileError(int errorNumber, std::string_view fileName);
