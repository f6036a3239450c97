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

// A header, footer or style name as the settings keep it, from its screen
// form: UTF-8, as command lines and style files have it, so that it prints
// the same over a text in any code. A text of ASCII alone stays as it is.
std::string settingText(std::string_view sjis);

// The screen form of such a setting: valid UTF-8 is converted to Shift JIS;
// anything else (a style written in Shift JIS) is taken as it is.
std::string screenFormOfSetting(std::string_view text);

// A name typed on the screen (Shift JIS) in the form the file system uses.
std::string fileSystemName(std::string_view typed);

// The error box for errorNumber named by a file name, the name shortened so
// that the box keeps to the bottom row. Returns the answer as showError.
bool showFileError(int errorNumber, std::string_view fileName);

// True when name (as the file system names it) is a regular file or a
// directory. Otherwise shows an error box naming it, with the system's text
// for one that is gone, or "Not a regular file" for a pipe, a socket or a
// device (which would keep a reader waiting), and returns false.
bool checkRegularFile(const char* name);

// True when name is a regular file this process may read; otherwise the
// error box as above (or with the reason it cannot be read).
bool checkFileToRead(const char* name);
