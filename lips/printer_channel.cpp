#include "lips/printer_channel.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int formatInto(char (&scratch)[kFormatScratchSize], const char* format, va_list args) {
  int n = std::vsnprintf(scratch, sizeof scratch, format, args);
  if (n < 0) return 0;
  return n < kFormatScratchSize ? n : kFormatScratchSize - 1;
}

PrinterHandle initLocalPrinter() {
  openLocalPrinter();
  return localPrinter;
}

void putPrinterBytes(const unsigned char* bytes, size_t count, const PrinterHandle& h) {
  switch (h.kind) {
    case PrinterKind::dryRun:
      return;
    case PrinterKind::stream:
      h.stream->write(reinterpret_cast<const char*>(bytes), count);
      return;
    case PrinterKind::localPrinter:
      for (size_t i = 0; i < count; ++i) putLocalPrinterByte(bytes[i]);
      return;
    case PrinterKind::memory:
      h.memory->append(reinterpret_cast<const char*>(bytes), count);
      return;
  }
}

int vprintToPrinter(const PrinterHandle& h, const char* format, va_list args) {
  char scratch[kFormatScratchSize];
  const int length = formatInto(scratch, format, args);
  if (h.kind == PrinterKind::stream) return h.stream->write(scratch, static_cast<size_t>(length));
  for (int i = 0; h.kind != PrinterKind::dryRun && i < length; ++i)
    if (putPrinterByte(static_cast<unsigned char>(scratch[i]), h) < 0) return -1;
  return length;
}

int printToPrinter(const PrinterHandle& h, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = vprintToPrinter(h, format, args);
  va_end(args);
  return n;
}

int closeJobOutput(const PrinterHandle& h) {
  switch (h.kind) {
    case PrinterKind::localPrinter:
      return finishLocalPrinter();
    case PrinterKind::stream:
      if (h.stream->close() == 0) return 0;
      errno = h.stream->writeError();
      return -1;
    case PrinterKind::dryRun:
    case PrinterKind::memory:
      return 0;
  }
  return 0;
}
