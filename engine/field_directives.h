// Header and footer format texts: the composer's step for a line rendered
// with fieldMode set.
//
//   |    field separator: becomes a field marker (NUL, then the line width
//        before it), at which the line is split into a left, a centre and a
//        right field
//   %x   directive x (page numbers, date and time, file facts); a byte that
//        is no directive prints without the '%' ("%%" prints "%")
// Both count only as single-byte characters, never as the second byte of a
// double-byte one.
#pragma once

#include "lips/printer_channel.h"

// The field step for b. Returns kConsumed, or the byte the composer goes on
// with (0 for a field separator).
int composeFieldByte(int b, const PrinterHandle& h);

// Places the expansion of directive letter and returns kConsumed; returns
// the letter itself when it is no directive.
int expandFieldDirective(int letter, const PrinterHandle& h);
