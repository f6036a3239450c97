// Line composition: the last stage of the composer, which puts the bytes
// that survive the markup into the current line.
//
// Columns are half-width cells: a single-byte character takes one, a
// double-byte character two, and while a doubling decoration is on (double
// size; wide in horizontal, tall in vertical writing) every byte takes one
// more. engine.pass.placement.lineWidth counts the columns of the line; it
// goes back to 0 with every carriage return placed and with every wrap.
//
// engine.pass.decoder.byteState says what the byte being placed is: a
// single-byte character, or the first or the second byte of a double-byte
// character. The first byte is held (engine.pass.reader.heldByte) until the
// second arrives; the pair then goes out as its JIS row and cell.
//
// Before each printable byte the line is wrapped when the byte no longer
// fits the step (geometry.stepColumns less the indents). With kinsoku
// (line-breaking rules) on, a closing mark may hang one full-width cell past
// the edge, and an opening mark does not take the last cell of a line.
// Keisen (box-drawing rule) characters are drawn as strokes from the centre
// of their cell when keisenJoin is on, and a full-width space takes their
// place.
#pragma once

#include "engine/line.h"

// What a composer step returns when it has consumed its byte.
inline constexpr int kConsumed = -1;

// The placement stage for b, in the byteState the decoder gave it: holds a
// first byte, converts a completed pair to JIS (joining keisen), places a
// single byte.
void placeComposedByte(int b, const PrinterHandle& h);

// The common stuff of a text in one go, straight from the input's buffer:
// printable ASCII and Shift JIS half-width katakana as single bytes, and
// Shift JIS pairs, each going into the line as every stage would put it,
// with the shifts between them. Takes bytes only in the middle of a body
// line with room left, while no markup, field line, doubling decoration or
// held byte is in the way, and stops before the first byte that needs the
// stages (a control byte, a keisen character to join, the prefix, ...).
void placePlainRun(const PrinterHandle& h);

// Puts b into the line as it is: wraps first when a printable byte does not
// fit, counts its columns; in a header or footer line a NUL becomes a field
// marker. Returns b.
int placeByte(int b, const PrinterHandle& h);

// printf into a scratch area of kFormatScratchSize bytes, each byte placed
// with placeByte (no decoding, no markup). Returns the number of bytes.
int placeText(const PrinterHandle& h, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Wraps the line when b does not fit (never in a header or footer line, nor
// when stepColumns is 0). A wrap before a double-byte character leaves the
// line in single-byte mode and starts the next one with LS2.
void breakLineIfNeeded(int b, const PrinterHandle& h);

// Wraps the line when one full-width cell (two columns) for the single-byte
// character b does not fit, with the same exceptions; b has no kinsoku
// class here. The printer stays in single-byte mode across the wrap. For the
// horizontal pairs of vertical writing, whose characters share one cell and
// are placed after this test without one of their own.
void breakLineBeforeCell(int b, const PrinterHandle& h);

// 1 when b has to start a new line, else 0. For a first byte (ByteState::first)
// b is the JIS row; the cell is engine.pass.placement.pairSecondByte.
int mustBreakBefore(int b);

// The line feed of a line end or a wrap, as engine.pass.decoration.nextLineFeed
// asks: a full line feed, a half one (two count as one line), or none (the
// next line overprints this one).
void lineFeed(const PrinterHandle& h);

// One rule stroke from the current print position: width in dots, line
// style (keisenStyle), kind and direction as the printer numbers them.
void drawRuleSegment(int kind, int direction, int width, int style, const PrinterHandle& h);
