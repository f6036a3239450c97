#include "engine/page_advance.h"

#include "engine/reader.h"
#include "lips/job_frame.h"
#include "settings/geometry.h"
#include "settings/settings.h"

namespace {

constexpr unsigned char kFieldMarker = 0;

void putBlanks(int count, const PrinterHandle& h) {
  for (int i = 0; i < count; ++i) putPrinterByte(' ', h);
}

// Moves down by dots.
void moveDownDots(const PrinterHandle& h, int dots) {
  sendCommand(h, dotUnit());
  printToPrinter(h, ESC "[11h");
  printToPrinter(h, ESC "[%de", dots);
}

// The step is full: footer, next step, and with the last step a new page
// (page range, form feed, text origin, header).
void advanceStepOrPage(const PrinterHandle& h) {
  PageState& page = engine.pass.page;
  // A page's footer is printed when its first step ends.
  if (page.stepIndex == 0 && page.pageEnabled) printFooter(h);
  if (settings.steps > 1) {
    page.stepIndex = static_cast<int16_t>((page.stepIndex + 1) % settings.steps);
    if (page.pageEnabled) moveToStepOrigin(h);
  }
  if (settings.steps > 1 && page.stepIndex != 0) return;

  if (page.pageEnabled) putPrinterByte(kReturn, h);
  ++page.pageIndex;
  const bool wasEnabled = page.pageEnabled;
  page.pageEnabled = pageInRange(page.pageIndex);
  if (!page.pageEnabled) return;
  // The first page of a range begins on the sheet in the printer.
  if (wasEnabled) {
    putPrinterByte(kFormFeed, h);
    moveToTextOrigin(h, 0, 0);
  }
  printHeader(h);
}

// A header or footer line: the left field from the line start, the centre
// field centred on the full line, the right field ending at the last column.
void flushFieldLine(const PrinterHandle& h) {
  LineState& line = engine.pass.line;
  const unsigned char* bytes = line.lineBuffer;
  int count = line.lineBufferCount;
  if (count > 0 && bytes[count - 1] == kReturn) --count;

  // Width before a marker at i, from its two value bytes.
  auto markerWidth = [bytes](int i) { return bytes[i + 1] + 255 * bytes[i + 2]; };
  auto findMarker = [bytes, count](int from) {
    for (int i = from; i + LineState::kMarkerValueBytes < count; ++i)
      if (bytes[i] == kFieldMarker) return i;
    return -1;
  };
  const int total = geometry.lineColumns;
  const int width = engine.pass.placement.lineWidth;
  int pad1 = 0, pad2 = 0;
  const int first = findMarker(0);
  if (first >= 0) {
    const int left = markerWidth(first);
    const int second = findMarker(first + 1 + LineState::kMarkerValueBytes);
    if (second >= 0) {
      const int right = markerWidth(second);
      pad1 = (total - (right - left)) / 2 - left;
      pad2 = total - (width - right) - right - pad1;
    } else {
      pad1 = (total - (width - left)) / 2 - left;
      pad2 = total - pad1;
    }
    // The right field would pass the line end: what space is left is shared
    // by the two gaps, the second getting the smaller half.
    if (pad2 < 0) {
      pad1 += pad2;
      if (pad1 > 0) {
        pad2 = pad1 / 2;
        pad1 -= pad2;
      }
    }
  }

  int markers = 0;
  for (int i = 0; i < count; ++i) {
    if (bytes[i] != kFieldMarker) {
      putPrinterByte(bytes[i], h);
      continue;
    }
    if (markers == 0) putBlanks(pad1, h);
    if (markers == 1) putBlanks(pad2, h);
    ++markers;
    i += LineState::kMarkerValueBytes;
  }
  line.lineBufferCount = 0;
}

// A line of the text. A line end on the last line of a step closes the
// step; a form feed closes it when anything was printed on it.
void flushBodyLine(const PrinterHandle& h) {
  LineState& line = engine.pass.line;
  PageState& page = engine.pass.page;
  PlacementState& placement = engine.pass.placement;
  const DecorationState& marks = engine.pass.decoration;
  const int16_t stepColumns = geometry.stepColumns;
  const int16_t pageLines = geometry.pageLines;
  unsigned char* bytes = line.lineBuffer;

  int indent = 0;
  if (marks.centerLine)
    indent = (stepColumns - placement.lineWidth) / 2;
  else if (marks.rightAlignLine)
    indent = stepColumns - placement.lineWidth;
  else
    indent = engine.pass.indentLeft;

  bool stepEnds = false;
  if (line.lineBufferCount > 0 && bytes[line.lineBufferCount - 1] == kFormFeed) {
    --line.lineBufferCount;
    // The form feed is already counted: one on an empty step ends nothing.
    stepEnds = line.lineBufferCount > 0 || page.lineCount > 1;
    placement.halfLineFed = false;
    page.lineCount = 0;
  } else if (pageLines != 0) {
    const bool startsWithLineFeed = line.lineBufferCount > 0 && bytes[0] == kLineFeed;
    if (page.lineCount >= pageLines - 1 && !startsWithLineFeed) {
      // The last line of a step is sent without its carriage return.
      if (line.lineBufferCount > 0 && bytes[line.lineBufferCount - 1] == kReturn) --line.lineBufferCount;
    } else if (page.lineCount >= pageLines) {
      // The line feed past the last line: the step change takes its place.
      page.lineCount = static_cast<int16_t>(page.lineCount - pageLines);
      placement.halfLineFed = false;
      line.lineBufferCount = 0;
      advanceStepOrPage(h);
    }
  }

  const int count = line.lineBufferCount;
  if (page.pageEnabled) {
    // Blanks or a move in the middle of a line would split what the piece
    // before left open, a kanji among it.
    if (!line.continuesLine) {
      if (page.lineBaseSize < page.lineMaxSize) moveDownDots(h, page.lineMaxSize - page.lineBaseSize);
      if (count > 0 && bytes[0] != kLineFeed && bytes[0] != kReturn) putBlanks(indent, h);
    }
    putPrinterBytes(bytes, static_cast<size_t>(count), h);
  }
  line.continuesLine = count >= LineState::kSize && !isLineEndByte(bytes[count - 1]);
  if (stepEnds) advanceStepOrPage(h);

  engine.pass.decoration.rightAlignLine = false;
  engine.pass.decoration.centerLine = false;
  page.lineBaseSize = page.lineMaxSize = geometry.letterDots;
  line.lineBufferCount = 0;
}

}  // namespace

bool pageInRange(int16_t pageIndex) {
  const PrintSettings& s = settings;
  if (s.rangeFirst != AUTO && pageIndex < s.rangeFirst) return false;
  if (s.rangeLast != AUTO && pageIndex > s.rangeLast) return false;
  return true;
}

void flushLine(const PrinterHandle& h) {
  if (engine.pass.page.fieldMode)
    flushFieldLine(h);
  else
    flushBodyLine(h);
}

void printFieldLine(const PrinterHandle& h, const char* text) {
  LineState& line = engine.pass.line;
  PlacementState& placement = engine.pass.placement;
  ReaderState& reader = engine.pass.reader;
  DecoderState& decoder = engine.pass.decoder;
  const int16_t savedCount = line.lineBufferCount;
  const int16_t savedWidth = placement.lineWidth;
  const int16_t savedPrevious = reader.previousByte;
  const ByteState savedByteState = decoder.byteState;
  const uint8_t savedJisShift = decoder.jisShift;
  // A byte the text held when its line was flushed; a '%' left held at the
  // end of the field line is dropped with the restore.
  const int16_t savedHeld = reader.heldByte;
  line.lineBufferCount = 0;
  placement.lineWidth = 0;
  reader.previousByte = 0;
  decoder.byteState = ByteState::single;
  decoder.jisShift = 0;
  reader.heldByte = 0;
  engine.pass.page.fieldMode = true;

  readFieldText(text, h);
  if (decoder.byteState != ByteState::single) putSi(h);  // end the kanji shift
  if (line.lineBufferCount > 0) putLineByte(kReturn, h);

  engine.pass.page.fieldMode = false;
  line.lineBufferCount = savedCount;
  placement.lineWidth = savedWidth;
  reader.previousByte = savedPrevious;
  decoder.byteState = savedByteState;
  decoder.jisShift = savedJisShift;
  reader.heldByte = savedHeld;
}

void printHeader(const PrinterHandle& h) {
  if (!settings.headerFormat) return;
  engine.pass.page.lineMaxSize = -1;
  printFieldLine(h, settings.headerFormat.get());
  // Down by the header margin and one character size to the first text line.
  printToPrinter(h, ESC "[?6 I");
  printToPrinter(h, ESC "[11h");
  putPrinterByte(kReturn, h);
  printToPrinter(h, ESC "[%lde", settings.headerMarginMm * 100L);
  moveDownDots(h, geometry.letterDots);
}

void printFooter(const PrinterHandle& h) {
  if (!settings.footerFormat) return;
  moveToTextOrigin(h, 0, 0);
  moveDownDots(h, geometry.printLengthDots - geometry.letterDots);
  engine.pass.page.lineMaxSize = -1;
  printFieldLine(h, settings.footerFormat.get());
}

void moveToStepOrigin(const PrinterHandle& h) {
  const PageGeometry& g = geometry;
  const int32_t steps = settings.steps;
  int32_t pitch;
  if (g.stepColumns != 0) {
    // The steps are spread so that the first starts at the left and the
    // last ends at the right edge of the text area.
    const int32_t width = g.stepColumns * (g.letterDots / 2 + g.columnGapDots) - g.columnGapDots;
    pitch = width + (g.printWidthDots - width * steps) / (steps - 1);
  } else {
    pitch = g.printWidthDots / steps;
  }
  const PageState& page = engine.pass.page;
  const int32_t down = settings.headerFormat && page.stepIndex != 0 ? settings.headerMarginMm : 0;
  moveToTextOrigin(h, pitch * page.stepIndex, down);
}
