#include "engine/decoration.h"

#include "engine/placement.h"
#include "engine/reader.h"
#include "settings/settings.h"

int applyDecoration(int b, const PrinterHandle& h) {
  if (!settings.commandsEnabled && b != '{') {
    placeByte(settings.commandPrefix, h);
    return b;
  }
  switch (b) {
    case '{':
      openTextCommand();
      return kConsumed;
    case ';':
      skipComment();
      return kConsumed;
    case '@':
      return kConsumed;
    default:
      break;
  }
  if (runDecoration(b, h)) return kConsumed;
  return b;
}

bool runDecoration(int letter, const PrinterHandle& h) {
  (void)h;
  switch (letter) {
    // The letters are taken (prefix and letter vanish) but do not change the
    // printing yet.
    case 'a': case 'b': case 'c': case 'd': case 'f': case 'h': case 'i':
    case 'k': case 'l': case 'o': case 'p': case 'q': case 'r': case 's':
    case 't': case 'u': case 'w': case 'x': case 'z':
      return true;
    default:
      return false;
  }
}

void endDecorationsAtLineEnd(const PrinterHandle& h) {
  (void)h;
  DecorationState& d = settings.decoration;
  d.underline = d.doubleUnderline = d.bold = 0;
  d.blink = d.reverse = d.attributeI = d.attributeO = d.attributeP = d.attributeQ = 0;
  d.wide = d.tall = d.doubleSize = d.halfSize = d.raised = 0;
  d.horizontalPairPending = 0;
  d.commandLetter = 0;
}

int composeHorizontalPair(int b, const PrinterHandle& h) {
  (void)h;
  settings.decoration.horizontalPairPending = 0;
  return b;
}

void finishHorizontalPair(int held, const PrinterHandle& h) {
  settings.decoration.horizontalPairPending = 0;
  placeByte(held, h);
}
