// Style files: named sets of settings, saved as argument-list files (one
// option a line after a first ";name" line) so that the option reader, and
// `zeraf -@`, read them back.
#pragma once

#include <cstdio>

#include "platform/strings.h"

// Longest header, footer and style name a style keeps, in bytes as the
// screens keep them (Shift JIS).
inline constexpr int kStyleTextMax = 120;

// Cuts a text the style keeps to its longest length. A UTF-8 text is cut
// before the character whose Shift JIS form would pass kStyleTextMax bytes;
// any other text at kStyleTextMax bytes (the cut may fall inside a
// double-byte character).
void cutToStyleLength(OwnedText& text);

// Writes the current settings to path; a setting at its default is not
// written. Returns 0, or -1 with errno set when the file cannot be created.
// Errors while writing are ignored.
int saveStyle(const char* path);

// Replaces the settings by the defaults plus the style in path: a style
// that names no input code decides each file's code itself. Errors are
// reported through the option reader's error exit.
void loadStyle(const char* path);

// Writes text for a quoted option word: a backslash is doubled (also the
// second byte of a kanji), and a double quote or line feed gets a backslash
// in front, so the option reader reads the text back unchanged.
void writeQuoted(std::FILE* out, const char* text);
