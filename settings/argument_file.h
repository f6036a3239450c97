// Argument-list files: option words kept in a file (-@ name), and style files.
//
// Byte grammar (it knows nothing of Shift JIS: every 0x5C escapes the next
// byte, also when it is the second byte of a kanji, so writers double them):
//
//   byte            outside quotes                 inside quotes
//   after '\'       taken literally, opens a word  same
//   '\'             escapes the next byte           same
//   '"'             opens quotes, no word yet       closes quotes; the word stays
//                                                   open ("" is an empty word)
//   blank, tab      ends the open word              part of the word
//   line feed       ends the open word              ends the word (empty if none)
//                                                   and closes the quotes
//   other           part of the word                same
//
// A line whose first byte is ';' is a comment; a NUL byte ends the text.
#pragma once

#include <string>
#include <vector>

// The words of an argument-list text (carriage returns already dropped). When
// the text begins with ';', its first line is a comment and what follows the
// ';' on it is stored in *comment (left empty when nothing follows).
std::vector<std::string> splitArgumentWords(const std::string& text, std::string* comment);
