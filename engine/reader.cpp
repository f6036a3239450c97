// A stand-in until the text engine's reader takes over: it does only what
// header and footer lines need. Every byte goes onto the line; a printable
// byte (0x20 and above) takes one column; a carriage return starts the
// column count again; in a field line each '|' becomes a field marker.
#include "engine/reader.h"

void feedInputByte(int byte, const PrinterHandle& h) {
  PlacementState& placement = engine.placement;
  if (byte == '|' && engine.page.fieldMode) {
    putFieldMarker(placement.lineWidth, h);
    return;
  }
  if (byte >= 0x20) ++placement.lineWidth;
  putLineByte(byte, h);
  if (byte == '\r') placement.lineWidth = 0;
}
