// Kinsoku: the Japanese line-breaking rules. Closing marks may not begin a
// line (they hang in the margin instead); opening marks may not end one.
#pragma once

// Double-byte sets as JIS row and cell byte pairs written in ASCII:
//   may not begin a line: 、。，．？！’”）〕］｝〉》」』】＞
//   may not end a line:   ‘“（〔［｛〈《「『【＜
inline constexpr char kLineStartForbidden[] = "!\"!#!$!%!)!*!G!I!K!M!O!Q!S!U!W!Y![!d";
inline constexpr char kLineEndForbidden[] = "!F!H!J!L!N!P!R!T!V!X!Z!c";

// Single-byte sets, with the half-width ｡ ｣ ､ and ｢.
inline constexpr char kLineStartForbiddenSingle[] = "!),.>?]}\xA1\xA3\xA4";
inline constexpr char kLineEndForbiddenSingle[] = "(<[{\xA2";

// True when the JIS pair row, cell is in set (a NUL-terminated string of
// pairs, stepped through two bytes at a time).
bool findJisPair(const char* set, unsigned char row, unsigned char cell);

// True when the single byte c is in set.
bool inSingleByteSet(const char* set, unsigned char c);
