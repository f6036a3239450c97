// Decorations: a letter after the prefix character that switches a printer
// attribute or marks the line, and the composer's steps that belong to them
// (the end of every decoration at a line end, horizontal pairs in vertical
// writing).
//
// The letters, with the prefix written \ (state in engine.pass.decoration):
//   \u \d      underline, double underline: "ESC[4m", "ESC[21m", off "ESC[24m"
//   \f         bold, for the single-byte and the double-byte set
//   \a \x      "ESC[5m" / "ESC[25m", "ESC[7m" / "ESC[27m"
//   \i \o \p \q  "ESC[?9m" / "ESC[?29m", ?7 / ?27, ?5 / ?25, ?6 / ?26
//   \w \l \b   wide, tall, double size (character scale in per cent)
//   \s \t      half height; half height raised by half a character
//   \c \r      centre, right-align the current line
//   \h \z      the next line feed is half a line, or none
//   \k         in vertical writing (tategaki), the next one or two
//              half-width characters are set side by side in one cell
// Each switch is a toggle; every decoration ends at the next line end at the
// latest, where whatever is still on is switched off in a fixed order.
//
// Columns: while \b is on every placed byte takes one more column, and
// likewise \w in horizontal and \l in vertical writing (at most one more).
#pragma once

#include "engine/engine_state.h"
#include "lips/printer_channel.h"

// The byte b that follows the prefix. Returns kConsumed when b was markup
// ('{' opens an in-text command, ';' a comment, '@' is nothing, a letter a
// decoration), else the byte to place as text: b itself, the prefix being
// dropped. With commands off, the prefix is placed as text and b returned.
int applyDecoration(int b, const PrinterHandle& h);

// True when letter is a decoration letter; carries it out.
bool runDecoration(int letter, const PrinterHandle& h);

// The character scale, height and width in per cent of the character
// size, for both character sets. In vertical writing the two are
// exchanged, so that they run along and across the line as the page shows.
void setCharScale(int heightPercent, int widthPercent, const PrinterHandle& h);

// At a line end (and at the end of the text), after a held byte has been
// dealt with: switches off every decoration still on, in a fixed order, and
// clears the toggles, a pending horizontal pair and an open in-text command.
void endDecorationsAtLineEnd(const PrinterHandle& h);

// The toggles of d (switches that last to the line end), without the marks
// that belong to the line they were set in (centre, right-align, the next
// line feed, a pending horizontal pair).
DecorationState decorationTogglesOf(const DecorationState& d);

// At the end of a header or footer line: switches what was switched in it
// back to the toggles of keep, the text's. With none of keep's on, this is
// endDecorationsAtLineEnd.
void returnToDecorations(const DecorationState& keep, const PrinterHandle& h);

// While a horizontal pair is pending, for each byte that reaches the
// prefix step of the composer (never a line end). Returns kConsumed, or the
// byte to place.
int composeHorizontalPair(int b, const PrinterHandle& h);

// A line end (or the end of the text) while the first character of a
// horizontal pair, held, is still waiting for a second one: it is set alone
// in a full-width cell. The caller has cleared the held byte.
void finishHorizontalPair(int held, const PrinterHandle& h);

// When the first character of a pending pair is held and markup (the
// prefix, a '%' of a field line) comes before a second one, which would take
// the held byte's place: sets the character alone, as a line end would.
void setHeldPairCharacterAlone(const PrinterHandle& h);
