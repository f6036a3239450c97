// The control bytes and escape sequences that a text holds.
//
// zeraf sends the printer what the text holds: an escape sequence in it is
// a command to the printer. A print queue that serves everyone leaves them
// out instead (TextControls::text), as if they were not in the text:
//
//   TAB LF FF CR              kept: they lay the text out
//   SO SI, JIS designations   kept where the decoder takes them to decide a
//                             JIS text's characters (the code undecided or
//                             JIS); elsewhere left out like any other
//   other bytes 0x00..0x1F,   left out, one byte each (DEL only where it
//   DEL                       is no second byte of a double-byte character)
//   ESC and what follows      left out whole, read as ECMA-48 writes them:
//     ESC I.. F               I 0x20..0x2F, F 0x30..0x7E: ESC c, ESC % @,
//                             ESC ( B outside JIS
//     ESC [ P.. I.. F         P 0x30..0x3F, I 0x20..0x2F, F 0x40..0x7E:
//                             a control sequence, ESC[31m
//     ESC ] ... ST            ESC P, ESC X, ESC ^, ESC _ alike: a string up
//                             to ST (ESC \), BEL or CAN, or the end of text
//   0x80..0x9F alone          a byte that would be placed as a single-byte
//                             character: left out (the printer reads it as
//                             an 8-bit control, 0x9B as CSI, 0x90 as DCS)
//
// A byte that cannot continue a sequence ends it: what was read of the
// sequence is left out and the byte is read again as text. Only the decoder
// knows whether ESC $ B is a designation it takes or bytes that pass on,
// and whether 0x9B begins a Shift JIS character or stands alone, so it and
// the placement stage ask here.
#pragma once

#include <cstdint>

#include "engine/engine_state.h"
#include "platform/control_bytes.h"

// The part of leaveOutControl past the quick test.
bool leaveOutControlByte(int b);

// Before the decoder takes byte b: true when b is left out, with the rest
// of its sequence (read from the text), and counted.
inline bool leaveOutControl(int b) {
  return engine.job.textControls == TextControls::text && (b < kFirstGraphic || b == kDelete) && leaveOutControlByte(b);
}

// For a byte about to be placed as a single-byte character: true when it is
// an 8-bit control byte that is left out, and counted.
inline bool leaveOutSingleByteControl(int b) {
  if (engine.job.textControls != TextControls::text || b < 0x80 || b > 0x9F) return false;
  ++engine.pass.controlsLeftOut;
  return true;
}
