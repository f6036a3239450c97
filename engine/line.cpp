#include "engine/line.h"

#include <cstring>

void putLineCommand(const PrinterHandle& h, const Command& command) {
  for (int i = 0; i < command.length; ++i) putLineByte(static_cast<unsigned char>(command.text[i]), h);
}

void putLineCommandForBothSets(const PrinterHandle& h, const Command& command) {
  putLineCommand(h, command);
  putLs2(h);
  putLineCommand(h, command);
  putSi(h);
}

int printToLine(const PrinterHandle& h, const char* format, ...) {
  char scratch[kFormatScratchSize];
  va_list args;
  va_start(args, format);
  formatInto(scratch, format, args);
  va_end(args);
  // Up to the first NUL: a NUL on the line would read as a field marker.
  const int length = static_cast<int>(std::strlen(scratch));
  for (int i = 0; i < length; ++i) putLineByte(static_cast<unsigned char>(scratch[i]), h);
  return length;
}

void putFieldMarker(int16_t width, const PrinterHandle& h) {
  LineState& line = engine.pass.line;
  assert(line.lineBufferCount >= 0 && line.lineBufferCount < LineState::kSize);
  line.lineBuffer[line.lineBufferCount++] = 0;
  line.lineBuffer[line.lineBufferCount++] = static_cast<unsigned char>(width % 255);
  line.lineBuffer[line.lineBufferCount++] = static_cast<unsigned char>(width / 255);
  if (line.lineBufferCount >= LineState::kSize) flushLine(h);
}

void putLs2(const PrinterHandle& h) {
  putLineByte(kEscape, h);
  putLineByte(kLs2Final, h);
}

void putSi(const PrinterHandle& h) { putLineByte(kShiftIn, h); }

void leaveDoubleByteMode(const PrinterHandle& h) {
  if (engine.pass.line.lineBufferCount > 2 && takeBackLs2()) return;
  putSi(h);
}

bool takeBackLs2() {
  LineState& line = engine.pass.line;
  const int count = line.lineBufferCount;
  if (count < 2 || line.lineBuffer[count - 2] != kEscape || line.lineBuffer[count - 1] != kLs2Final) return false;
  line.lineBufferCount = static_cast<int16_t>(count - 2);
  return true;
}
