// The line road: the bytes of one printed line, collected until the line
// ends, then aligned and sent by the direct road (lips/printer_channel.h).
//
// Text and the commands that belong inside a line (kanji shifts, attribute
// and size changes) travel here. The buffer (engine.pass.line) is flushed
// through flushLine (page_advance.h) when a byte makes it hold
// LineState::kSize bytes, when the byte is CR, LF or FF, and when the byte
// is K, L or M right after ESC (the vertical moves always end a line); the
// flushing byte is part of the flushed line.
//
// A header or footer line carries field markers of three bytes: NUL, then
// the line width in columns before the marker as width % 255 and width /
// 255. flushLine spreads the fields at them.
#pragma once

#include <cassert>
#include <cstdarg>
#include <cstdint>

#include "engine/engine_state.h"
#include "lips/printer_channel.h"

// Sends the line buffer and empties it; see page_advance.h.
void flushLine(const PrinterHandle& h);

constexpr bool isLineEndByte(int c) { return c == kReturn || c == kLineFeed || c == kFormFeed; }
// K, L and M after ESC: partial line forward, and the two vertical moves.
constexpr bool isVerticalMoveFinal(int c) { return c == 'K' || c == 'L' || c == 'M'; }

// Appends c to the line, then flushes it when c ends the line or the buffer
// (see above). Returns c.
inline int putLineByte(int c, const PrinterHandle& h) {
  LineState& line = engine.pass.line;
  // A buffer that reaches kSize is flushed at once, so one byte always fits.
  assert(line.lineBufferCount >= 0 && line.lineBufferCount < LineState::kSize);
  line.lineBuffer[line.lineBufferCount++] = static_cast<unsigned char>(c);
  const int count = line.lineBufferCount;
  if (count >= LineState::kSize || isLineEndByte(c) ||
      (isVerticalMoveFinal(c) && count >= 2 && line.lineBuffer[count - 2] == kEscape))
    flushLine(h);
  return c;
}

// A command into the line, byte by byte through putLineByte.
void putLineCommand(const PrinterHandle& h, const Command& command);
// The same command for the single-byte set, then (after LS2) for the
// double-byte set, and back to the single-byte set (SI).
void putLineCommandForBothSets(const PrinterHandle& h, const Command& command);

// printf onto the line road, byte by byte through putLineByte, up to the
// first NUL of the text. Returns the number of bytes.
int printToLine(const PrinterHandle& h, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Appends a field marker for a header or footer line: NUL, width % 255,
// width / 255, where width is the line width in columns before the marker.
// The three bytes stay together in one buffer.
void putFieldMarker(int16_t width, const PrinterHandle& h);

// LS2 (ESC n) into the line: the printer takes the double-byte set.
void putLs2(const PrinterHandle& h);
// SI into the line: back to the single-byte set.
void putSi(const PrinterHandle& h);
// Ends double-byte mode before a line end: an LS2 that nothing has followed
// yet is taken off the line again, else SI is put.
void leaveDoubleByteMode(const PrinterHandle& h);
// Takes an LS2 that nothing has followed yet off the end of the line.
// Returns false, changing nothing, when the line does not end in one.
bool takeBackLs2();
