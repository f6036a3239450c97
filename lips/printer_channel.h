// The printer output channel: every byte for the printer passes here.
//
// Two roads lead to the printer:
//   direct road  putPrinterByte, printToPrinter: sent at once. The job frame,
//                absolute moves, unit selection, page and step changes.
//   line road    putLineByte, printToLine: collected in engine.line until
//                the line ends. Text and the commands that belong inside a
//                line (kanji shifts, attribute and size changes).
// The line road flushes its buffer through flushLine when a byte makes it
// hold LineState::kSize bytes, when the byte is CR, LF or FF, and when the
// byte is K, L or M right after ESC (the vertical moves always end a line);
// the flushing byte is part of the flushed line. flushLine aligns the line,
// keeps the page accounts and sends it by the direct road.
//
// Where the bytes go (PrinterHandle::kind):
//   stream        a TextOutput: a file, a printer device or standard output;
//                 every LF goes out as CR LF
//   localPrinter  the default print queue, or the path in ZERA_PRINTER;
//                 bytes unchanged
//   dryRun        nothing is written; composing and page counting go on
//   memory        a string that records the bytes unchanged (tests)
// Results of the direct road may be ignored: a failing printer never stops
// a job (the local printer remembers its failure for the end of the job).
#pragma once

#include <cassert>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/engine_state.h"
#include "platform/local_printer.h"
#include "platform/text_stream.h"

// The escape byte, for command formats written as ESC "[%dm" and the like.
#define ESC "\033"

enum class PrinterKind : uint8_t { dryRun, stream, localPrinter, memory };

struct PrinterHandle {
  PrinterKind kind = PrinterKind::dryRun;
  TextOutput* stream = nullptr;   // kind stream
  std::string* memory = nullptr;  // kind memory
};

inline constexpr PrinterHandle dryRunHandle{PrinterKind::dryRun};
inline constexpr PrinterHandle localPrinter{PrinterKind::localPrinter};

inline PrinterHandle streamHandle(TextOutput& out) { return {PrinterKind::stream, &out, nullptr}; }
inline PrinterHandle memoryHandle(std::string& record) { return {PrinterKind::memory, nullptr, &record}; }

// Starts a job on the local printer and returns its handle. When the printer
// cannot be reached the job still runs; finishLocalPrinter reports it.
PrinterHandle initLocalPrinter();

// Formatted commands are built in a scratch area of this many bytes; every
// command of the system is far shorter.
inline constexpr int kFormatScratchSize = 512;

// printf into scratch; returns the length of the text kept there (a longer
// text is cut, a format error gives 0).
int formatInto(char (&scratch)[kFormatScratchSize], const char* format, va_list args);

// Sends byte c by the direct road. Returns c, or -1 when the stream or the
// local printer failed (the byte is then lost).
inline int putPrinterByte(int c, const PrinterHandle& h) {
  switch (h.kind) {
    case PrinterKind::dryRun:
      return c;
    case PrinterKind::stream:
      return h.stream->putByte(c);
    case PrinterKind::localPrinter:
      return putLocalPrinterByte(c);
    case PrinterKind::memory:
      h.memory->push_back(static_cast<char>(c));
      return c;
  }
  return -1;
}

// Sends count bytes by the direct road, as putPrinterByte would one by one.
void putPrinterBytes(const unsigned char* bytes, size_t count, const PrinterHandle& h);

// printf onto the direct road. Returns the number of bytes, or -1 at the
// first byte the printer refused (the rest of that command is not sent).
int printToPrinter(const PrinterHandle& h, const char* format, ...) __attribute__((format(printf, 2, 3)));
int vprintToPrinter(const PrinterHandle& h, const char* format, va_list args);

// Sends the line buffer and empties it; see page_advance.h.
void flushLine(const PrinterHandle& h);

constexpr bool isLineEndByte(int c) { return c == '\r' || c == '\n' || c == '\f'; }
// K, L and M after ESC: partial line forward, and the two vertical moves.
constexpr bool isVerticalMoveFinal(int c) { return c == 'K' || c == 'L' || c == 'M'; }

// Appends c to the line, then flushes it when c ends the line or the buffer
// (see above). Returns c.
inline int putLineByte(int c, const PrinterHandle& h) {
  LineState& line = engine.line;
  // A buffer that reaches kSize is flushed at once, so one byte always fits.
  assert(line.lineBufferCount >= 0 && line.lineBufferCount < LineState::kSize);
  line.lineBuffer[line.lineBufferCount++] = static_cast<unsigned char>(c);
  const int count = line.lineBufferCount;
  if (count >= LineState::kSize || isLineEndByte(c) ||
      (isVerticalMoveFinal(c) && count >= 2 && line.lineBuffer[count - 2] == 0x1B))
    flushLine(h);
  return c;
}

// printf onto the line road, byte by byte through putLineByte, up to the
// first NUL of the text. Returns the number of bytes.
int printToLine(const PrinterHandle& h, const char* format, ...) __attribute__((format(printf, 2, 3)));
int vprintToLine(const PrinterHandle& h, const char* format, va_list args);

// Appends a field marker for a header or footer line: NUL, width % 255,
// width / 255, where width is the line width in columns before the marker.
// The three bytes stay together in one buffer.
void putFieldMarker(int16_t width, const PrinterHandle& h);
