// The text reader and the composer: from the decoded byte to placement.
//
// feedInputByte, for each byte of the text (or of a header or footer format
// text): kanji code decoding; a tab becomes spaces up to the next tab stop;
// a line feed becomes carriage return, line counted, line feed; a form feed
// is counted. composeByte then takes each byte through these steps:
//   1. an open in-text command collects its argument;
//   2. in a header or footer line, '|' and the '%' directives;
//   3-5. only with a prefix character (settings.commandPrefix): a line end
//      releases a held byte and ends the decorations; the prefix introduces
//      the markup below;
//   6. placement.
//
// Markup, with the prefix written \ (commands off: only \{ counts, and the
// rest prints as it stands):
//   \{L arg}   in-text command: letter L of "zgjcftTkoCWJ+- ", an argument
//              of at most 79 characters that the letter allows, then '}'
//   \a ... \z  a decoration letter
//   \;         comment: the text up to and including the next line feed
//   \@         nothing
//   \x         any other byte x prints without the prefix (\\ prints \)
// Malformed markup prints as the text it was.
#pragma once

#include "lips/printer_channel.h"

// The per-byte entry of the reader.
void feedInputByte(int byte, const PrinterHandle& h);

// The composer, for one byte the reader passes on.
void composeByte(int b, const PrinterHandle& h);

// Carries out the in-text command letter with the collected argument.
void runTextCommand(int letter, const PrinterHandle& h);

// Markup steps the decorations call: the prefix and '{' have been read; the
// prefix and ';' have been read (the rest of the line is skipped).
void openTextCommand();
void skipComment();

// At the end of the text: markup still pending prints as text, as a line end
// would print it, and the decorations end.
void finishComposing(const PrinterHandle& h);

// Feeds a header or footer format text through the reader, byte by byte;
// escape sequences and comments in it read ahead only within the text. The
// text's decorations are on in it (they count the columns), and it ends as
// a text ends: a command or prefix left open prints as text, and the
// decorations switched in it are switched back. Those of the text around
// it, and an in-text command open there, are as before afterwards.
void readFieldText(const char* text, const PrinterHandle& h);

// True when the argument of command letter may hold c at position.
bool argumentAccepts(int letter, int c, int position);
