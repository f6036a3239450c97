// The printer language as the system writes it: the notation of command
// texts, and commands that go to the printer by either road.
//
// Command texts are printf formats in which ESC stands for the byte 0x1B; a
// blank written right after ESC only separates it from a following letter
// in the documents and is never part of a format here. ST (string
// terminator) is ESC backslash. LS2 (ESC n) switches the printer to the
// double-byte set (G2), SI (0x0F) back to the single-byte set (G0).
#pragma once

#include <cstdarg>
#include <cstdint>

#include "platform/control_bytes.h"

// The escape byte and the string terminator, for formats written as
// ESC "[%dm" and ESC "P0J" ST.
#define ESC "\033"
#define ST ESC "\\"

// The final byte of LS2 (ESC n).
inline constexpr unsigned char kLs2Final = 'n';

// One formatted command, ready for either road to the printer. Every
// command of the system is far shorter than kCapacity.
struct Command {
  static constexpr int kCapacity = 64;
  char text[kCapacity] = {};
  int length = 0;
};

// printf into a Command; a text longer than its capacity is cut.
Command formatCommand(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Makes positions and sizes count in printer dots, at the resolution dpi of
// the job's LIPS level.
Command dotUnitCommand(int16_t lipsLevel, int32_t dpi);

// Bold on or off for the character set in use, in the typeface's own terms
// (Round-Gothic is drawn bold by its own weight parameters).
Command emphasisCommand(int16_t font, bool bold);

// The colour of the text (LIPS IV only): a colour number 0..0xFFFFFF, a grey
// (0x2000000 + per cent) or an RGB colour (0x1000000 + 0xRRGGBB). An empty
// command below LIPS IV and for a negative colour.
Command baseColorCommand(int16_t lipsLevel, int32_t colour);

// Kinds and directions of rule strokes, as the printer numbers them.
inline constexpr int kStrokeThroughVertical = 1;    // up and down through the cell
inline constexpr int kStrokeThroughHorizontal = 3;  // left and right through the cell
inline constexpr int kStrokeArm = 4;                // from the centre in one direction
inline constexpr int kDirectionVertical = 7;
inline constexpr int kDirectionHorizontal = 5;

// One rule stroke from the current print position: width in dots, line
// style (0 solid, 1 dotted, 2 dashed), kind and direction as above.
Command ruleStrokeCommand(int kind, int direction, int width, int style);
