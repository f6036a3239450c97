// The printer output channel: where the bytes for the printer go, and the
// direct road to it.
//
// Where the bytes go (PrinterHandle::kind):
//   stream        a TextOutput: a file, a printer device or standard output;
//                 every LF goes out as CR LF
//   localPrinter  the default print queue, or the path in ZERA_PRINTER;
//                 bytes unchanged
//   dryRun        nothing is written; composing and page counting go on
//   memory        a string that records the bytes unchanged (tests)
//
// The direct road (putPrinterByte, printToPrinter, sendCommand) sends at
// once: the job frame, absolute moves, unit selection, page and step
// changes, and every line the engine has composed on its line road. Results
// may be ignored: a failing printer never stops a job (the local printer
// remembers its failure for the end of the job).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#include "lips/commands.h"
#include "platform/local_printer.h"
#include "platform/text_stream.h"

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

// Formatted text is built in a scratch area of this many bytes; every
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

inline void sendCommand(const PrinterHandle& h, const Command& command) {
  putPrinterBytes(reinterpret_cast<const unsigned char*>(command.text), static_cast<size_t>(command.length), h);
}

// printf onto the direct road. Returns the number of bytes, or -1 at the
// first byte the printer refused (the rest of that command is not sent).
int printToPrinter(const PrinterHandle& h, const char* format, ...) __attribute__((format(printf, 2, 3)));
int vprintToPrinter(const PrinterHandle& h, const char* format, va_list args);

// Ends the job's output after the job end: finishes the local printer's
// job, or sends what a stream still buffers and closes it (standard output
// is only flushed); the dry-run handle has nothing to end. Returns 0, or -1
// with errno set when any output of the job failed; for the local printer,
// localPrinterFailure() then tells what went wrong.
int closeJobOutput(const PrinterHandle& h);
