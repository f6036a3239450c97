#include "engine/field_directives.h"

#include "engine/placement.h"

namespace {

constexpr int kFieldSeparator = '|';
constexpr int kDirective = '%';
constexpr int kFieldMarker = 0;  // placement turns it into a marker

}  // namespace

int composeFieldByte(int b, const PrinterHandle& h) {
  ReaderState& reader = engine.reader;
  const int16_t byteState = engine.decoder.byteState;
  // A held '%' is the directive's; a held first byte of a JIS character
  // that happens to be '%' is followed by its second byte (byteState 2).
  if (reader.heldByte == kDirective && byteState != 2) {
    reader.heldByte = 0;
    return expandFieldDirective(b, h);
  }
  if (byteState == 0 && b == kDirective) {
    reader.heldByte = static_cast<int16_t>(b);
    return kConsumed;
  }
  if (byteState == 0 && b == kFieldSeparator) return kFieldMarker;
  return b;
}

int expandFieldDirective(int letter, const PrinterHandle& h) {
  (void)h;
  return letter;
}
