#include "lips/printer_channel.h"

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

int vprintToLine(const PrinterHandle& h, const char* format, va_list args) {
  char scratch[kFormatScratchSize];
  formatInto(scratch, format, args);
  // Up to the first NUL: a NUL on the line would read as a field marker.
  const int length = static_cast<int>(std::strlen(scratch));
  for (int i = 0; i < length; ++i) putLineByte(static_cast<unsigned char>(scratch[i]), h);
  return length;
}

int printToLine(const PrinterHandle& h, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = vprintToLine(h, format, args);
  va_end(args);
  return n;
}

void putFieldMarker(int16_t width, const PrinterHandle& h) {
  LineState& line = engine.line;
  assert(line.lineBufferCount >= 0 && line.lineBufferCount < LineState::kSize);
  line.lineBuffer[line.lineBufferCount++] = 0;
  line.lineBuffer[line.lineBufferCount++] = static_cast<unsigned char>(width % 255);
  line.lineBuffer[line.lineBufferCount++] = static_cast<unsigned char>(width / 255);
  if (line.lineBufferCount >= LineState::kSize) flushLine(h);
}
