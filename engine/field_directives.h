// Header and footer format texts: the composer's step for a line rendered
// with fieldMode set.
//
//   |    field separator: becomes a field marker (NUL, then the line width
//        before it), at which the line is split into a left, a centre and a
//        right field
//   %x   directive x; a byte that is no directive prints without the '%'
//        ("%%" prints "%"). The case of the letter matters:
//          %y %Y   year of the print time, two-digit and full
//          %m %N   month, as a number and as "Jan".."Dec"
//          %d      day of the month
//          %w %W   day of the week, as a kanji (日..土) and as "Sun".."Sat"
//          %H %h   hour, 0..23 and 0..11;  %n "AM" or "PM"
//          %M %S   minute, second
//          %s %f %F  the file's size in bytes, name, directory
//          %t      the file's modification time, "yy-mm-dd hh:mm"
//          %p %P   page number, last page number (of the counting pass)
// Both count only as single-byte characters, never as the second byte of a
// double-byte one.
//
// Numbers are Arabic, except that in vertical writing (tategaki) with
// kanjiNumerals set the two-digit and zero-suppressible ones (%y %m %d %H
// %h %M %S) are kanji numerals 〇..九, one per digit. The kanji are sent as
// JIS codes whatever the code of the text.
#pragma once

#include <cstdint>

#include "lips/printer_channel.h"

// The field step for b. Returns kConsumed, or the byte the composer goes on
// with (0 for a field separator).
int composeFieldByte(int b, const PrinterHandle& h);

// Places the expansion of directive letter and returns kConsumed; returns
// the letter itself when it is no directive.
int expandFieldDirective(int letter, const PrinterHandle& h);

// Places the kanji numeral of the last decimal digit of number as one
// double-byte character. The line must be in double-byte mode (LS2 sent).
void placeKanjiDigit(int32_t number, const PrinterHandle& h);
