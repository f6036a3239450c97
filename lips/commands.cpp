#include "lips/commands.h"

#include <cstdio>

#include "settings/settings.h"

Command formatCommand(const char* format, ...) {
  Command c;
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(c.text, sizeof c.text, format, args);
  va_end(args);
  c.length = n < 0 ? 0 : n < Command::kCapacity ? n : Command::kCapacity - 1;
  return c;
}

Command dotUnitCommand(int16_t lipsLevel, int32_t dpi) {
  if (lipsLevel < 4) return formatCommand(ESC "[7 I");
  return formatCommand(ESC "[?7;%d I", static_cast<int>(dpi));
}

Command emphasisCommand(int16_t font, bool bold) {
  const char* weight = font == kFontRoundGothic ? (bold ? "2" : "2;2;2") : (bold ? "1" : "22");
  return formatCommand(ESC "[%sm", weight);
}

Command baseColorCommand(int16_t lipsLevel, int32_t colour) {
  if (lipsLevel != 4 || colour < 0) return {};
  if (colour <= 0xFFFFFF) return formatCommand(ESC "[0;%d%%p", static_cast<int>(colour));
  // Grey in tenths of a per cent.
  if (colour & 0x2000000) return formatCommand(ESC "[?0;2;%d0%%p", static_cast<int>(colour & 0xFF));
  // RGB, each part in thousandths.
  auto part = [colour](int shift) { return static_cast<int>(((colour >> shift) & 0xFF) * 1000 / 255); };
  return formatCommand(ESC "[?0;0;%d;%d;%d%%p", part(16), part(8), part(0));
}

Command ruleStrokeCommand(int kind, int direction, int width, int style) {
  return formatCommand(ESC "[%d;%d;%d{" ESC "[%d}", width, style, kind, direction);
}
