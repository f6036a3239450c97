#include "engine/placement.h"

#include <cstdarg>
#include <cstdint>

#include "engine/input_file.h"
#include "engine/jis.h"
#include "engine/keisen.h"
#include "engine/kinsoku.h"
#include "engine/line.h"
#include "engine/text_controls.h"
#include "platform/utf8.h"
#include "settings/geometry.h"
#include "settings/settings.h"

namespace {

constexpr int16_t kMaxLineWidth = INT16_MAX;
// Row and cell of the full-width space that stands in for a joined keisen
// character.
constexpr unsigned char kFullWidthSpace = 0x21;
constexpr JisPair kGetaMark = {0x22, 0x2E};  // 〓, for what has no code

// An arm's direction: 2 × arm + 1 (1 up, 3 left, 5 right, 7 down).
constexpr int armDirection(int arm) { return 2 * arm + 1; }

// What kinsoku says about a character: it may not begin a line, or may not
// end one. Looked up per byte, so the sets are spread into tables once: one
// entry per single byte, one per cell of JIS row 0x21, the only row the
// double-byte sets use.
enum class KinsokuClass : uint8_t { free, noLineStart, noLineEnd };
constexpr unsigned char kKinsokuRow = 0x21;

struct KinsokuTables {
  KinsokuClass single[256] = {};
  KinsokuClass rowCell[128] = {};
};

constexpr bool allPairsInKinsokuRow(const char* set) {
  for (const char* p = set; p[0] != '\0'; p += 2)
    if (static_cast<unsigned char>(p[0]) != kKinsokuRow) return false;
  return true;
}
static_assert(allPairsInKinsokuRow(kLineStartForbidden) && allPairsInKinsokuRow(kLineEndForbidden));

constexpr KinsokuTables makeKinsokuTables() {
  KinsokuTables t;
  // The line-start set wins for a character in both.
  for (const char* p = kLineEndForbiddenSingle; *p != '\0'; ++p) t.single[static_cast<unsigned char>(*p)] = KinsokuClass::noLineEnd;
  for (const char* p = kLineStartForbiddenSingle; *p != '\0'; ++p) t.single[static_cast<unsigned char>(*p)] = KinsokuClass::noLineStart;
  for (const char* p = kLineEndForbidden; *p != '\0'; p += 2) t.rowCell[p[1] & 0x7F] = KinsokuClass::noLineEnd;
  for (const char* p = kLineStartForbidden; *p != '\0'; p += 2) t.rowCell[p[1] & 0x7F] = KinsokuClass::noLineStart;
  return t;
}
constexpr KinsokuTables kKinsoku = makeKinsokuTables();

KinsokuClass kinsokuClass(ByteState byteState, unsigned char b, unsigned char cell) {
  if (byteState == ByteState::single) return kKinsoku.single[b];
  if (b != kKinsokuRow || cell >= 0x80) return KinsokuClass::free;
  return kKinsoku.rowCell[cell];
}

// 1 when a doubling decoration gives every placed byte one more column.
int extraColumn() {
  const DecorationState& d = engine.pass.decoration;
  const bool horizontal = !settings.vertical;
  return d.doubleSize || (d.wide && horizontal) || (d.tall && !horizontal) ? 1 : 0;
}

// Draws a keisen character as strokes from the centre of its cell: an up and
// down arm of one width as one stroke through the cell, a left and right arm
// likewise, each other arm on its own. A wrap comes before any stroke, so
// the strokes stand where the space that follows them is placed.
void joinKeisen(JisPair pair, const PrinterHandle& h) {
  KeisenArms arms = keisenArms(pair.row, pair.cell);
  const int style = keisenStyle(pair.row, pair.cell);
  int* width = arms.width;  // 0 up, 1 left, 2 right, 3 down
  // The space is tested for the wrap; no earlier character's cell may make
  // it look like a closing mark.
  engine.pass.placement.pairSecondByte = kFullWidthSpace;
  breakLineIfNeeded(kFullWidthSpace, h);
  if (width[0] != 0 && width[0] == width[3]) {
    drawRuleSegment(kStrokeThroughVertical, kDirectionVertical, width[0], style, h);
    width[0] = width[3] = 0;
  }
  if (width[1] != 0 && width[1] == width[2]) {
    drawRuleSegment(kStrokeThroughHorizontal, kDirectionHorizontal, width[1], style, h);
    width[1] = width[2] = 0;
  }
  for (int arm = 0; arm < 4; ++arm)
    if (width[arm] != 0) drawRuleSegment(kStrokeArm, armDirection(arm), width[arm], style, h);
}

// Ends the line here and starts the next one. Before a double-byte
// character the line is left in single-byte mode (a line never ends in
// double-byte mode) and the next one starts with LS2.
void wrapLine(bool doubleByte, const PrinterHandle& h) {
  if (doubleByte) leaveDoubleByteMode(h);
  putLineByte(kReturn, h);
  engine.pass.placement.lineWidth = 0;
  ++engine.pass.placement.wraps;
  ++engine.pass.page.lineCount;
  lineFeed(h);
  if (doubleByte) putLs2(h);
}

}  // namespace

void placeComposedByte(int b, const PrinterHandle& h) {
  DecoderState& decoder = engine.pass.decoder;
  ReaderState& reader = engine.pass.reader;
  if (decoder.byteState == ByteState::single) {
    reader.heldByte = 0;
    placeByte(b, h);
    return;
  }
  if (decoder.byteState == ByteState::first) {
    reader.heldByte = static_cast<int16_t>(b);
    return;
  }
  const auto first = static_cast<unsigned char>(reader.heldByte);
  if (decoder.detectedCode == InputCode::euc && first == kEucSs2) {
    // An EUC half-width katakana: one single-byte character.
    reader.heldByte = 0;
    decoder.byteState = ByteState::single;
    placeByte(b, h);
    return;
  }
  JisPair pair = toJisPair(decoder.detectedCode, first, static_cast<unsigned char>(b));
  // Bytes that are no JIS X 0208 code (Shift JIS user-defined and extension
  // characters such as 髙, stray second bytes) would reach the printer as
  // control bytes in double-byte mode; 0x90 opens a device control string
  // that swallows the text after it. They print as the geta mark instead.
  if (!isJisByte(pair.row) || !isJisByte(pair.cell)) pair = kGetaMark;
  decoder.byteState = ByteState::first;
  if (settings.keisenJoin && isKeisenCode(pair.row, pair.cell)) {
    joinKeisen(pair, h);
    pair = {kFullWidthSpace, kFullWidthSpace};
  }
  engine.pass.placement.pairSecondByte = pair.cell;
  placeByte(pair.row, h);
  reader.heldByte = 0;
  decoder.byteState = ByteState::second;
  placeByte(pair.cell, h);
}

namespace {

// One character of a plain run, as the decoder would hand it on in Shift
// JIS: a tab, a single byte, or a double-byte pair (jisPair: its JIS row and
// cell already); `length` input bytes.
struct PlainCharacter {
  enum Kind : uint8_t { stop, tab, single, pair, jisPair } kind = stop;
  unsigned char first = 0;
  unsigned char second = 0;
  int length = 0;
};

// Shift JIS input as it stands in the buffer.
struct ShiftJisCharacters {
  PlainCharacter operator()(const unsigned char* in, size_t i, size_t available) const {
    const unsigned char c = in[i];
    if (c == kTab) return {PlainCharacter::tab, c, 0, 1};
    if ((c >= 0x20 && c <= 0x7E) || isHalfWidthKatakana(c)) return {PlainCharacter::single, c, 0, 1};
    if (isSjisLeadByte(c) && i + 1 < available) {
      const unsigned char trail = in[i + 1];
      if (trail >= 0x40 && trail <= 0xFC) return {PlainCharacter::pair, c, trail, 2};
    }
    return {};
  }
};

// UTF-8 input, converted on the way as the UTF-8 layer converts it; a
// character without a JIS code, and anything unusual, is left to the layer.
struct Utf8Characters {
  const std::uint16_t* table;  // jisTable()

  PlainCharacter operator()(const unsigned char* in, size_t i, size_t available) const {
    const unsigned char c = in[i];
    if (c < 0x80) {
      if (c == kTab) return {PlainCharacter::tab, c, 0, 1};
      if (c >= 0x20 && c <= 0x7E) return {PlainCharacter::single, c, 0, 1};
      return {};
    }
    int length;
    const char32_t u = decodeUtf8(in + i, available - i, &length);
    const std::uint16_t code = u < 0x10000 ? table[u] : 0;  // kInvalidUtf8 too
    if (code == 0) return {};
    if (code <= 0xFF) return {PlainCharacter::single, static_cast<unsigned char>(code), 0, length};
    return {PlainCharacter::jisPair, static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code & 0xFF),
            length};
  }
};

// The second Shift JIS byte of a pair, the byte the decoder saw last.
unsigned char lastTrail(const PlainCharacter& ch) {
  if (ch.kind == PlainCharacter::pair) return ch.second;
  // A JIS pair, row and cell bytes 0x21..0x7E.
  return static_cast<unsigned char>(sjisOfJis(ch.first - 0x20, ch.second - 0x20) & 0xFF);
}

// The run itself over the bytes in, whose characters next tells; returns
// how many input bytes it placed.
template <class Characters>
size_t placePlainCharacters(const unsigned char* in, size_t available, Characters next) {
  PassState& pass = engine.pass;
  DecoderState& decoder = pass.decoder;
  ReaderState& reader = pass.reader;
  PlacementState& placement = pass.placement;
  LineState& line = pass.line;
  // The bytes go straight into the line buffer, which never fills here (a
  // full buffer flushes the line), and never after an ESC (a K, L or M after
  // it would end the line).
  unsigned char* const out = line.lineBuffer;
  int count = line.lineBufferCount;
  if (count > 0 && out[count - 1] == kEscape) return 0;
  // Below these widths no byte wraps, whatever kinsoku says of it: a closing
  // mark may take one more cell, an opening mark one cell less.
  const int limit = geometry.stepColumns - (pass.indentLeft + pass.indentRight);
  const int roomSingle = limit - 1;
  const int roomDouble = limit - 3;
  const int prefix = settings.commandPrefix;
  const int tab = settings.tabWidth > 0 ? settings.tabWidth : 0;
  // Undecided, EUC and Shift JIS text read printable ASCII alike; JIS maps
  // it after SO. Half-width katakana and pairs only in decided Shift JIS.
  const bool asciiPlain = decoder.detectedCode != InputCode::jis;
  const bool sjis = decoder.detectedCode == InputCode::shiftJis;
  const bool joinKeisen = settings.keisenJoin;
  // Kept in registers while the loop runs (every store into the buffer could
  // otherwise alias them), and put back at its end.
  int width = placement.lineWidth;
  ByteState byteState = decoder.byteState;
  int lastCell = -1;
  PlainCharacter last;
  size_t i = 0;
  while (i < available) {
    const PlainCharacter ch = next(in, i, available);
    if (ch.kind == PlainCharacter::stop) break;
    if (ch.kind == PlainCharacter::tab) {
      // Spaces up to the next tab stop: at most one tab width of them, since
      // no doubling decoration is on and the line does not wrap on the way.
      const int most = tab > 0 ? tab : 1;
      if (!asciiPlain || prefix == ' ' || width + most >= roomSingle || count + most + 1 >= LineState::kSize) break;
      if (byteState == ByteState::second) {
        if (!sjis) break;
        out[count++] = kShiftIn;  // out of double-byte mode
        byteState = ByteState::single;
      }
      for (int spaces = 0; spaces == 0 || (spaces < most && width % tab != 0); ++spaces) {
        out[count++] = ' ';
        ++width;
      }
    } else if (count + 4 >= LineState::kSize) {
      break;
    } else if (ch.kind == PlainCharacter::single) {
      const unsigned char c = ch.first;
      if (!(c <= 0x7E ? asciiPlain : sjis) || c == prefix || width >= roomSingle) break;
      if (byteState == ByteState::second) {
        if (!sjis) break;
        out[count++] = kShiftIn;
        byteState = ByteState::single;
      }
      out[count++] = c;
      ++width;
    } else {
      if (!sjis || width >= roomDouble) break;
      JisPair pair = ch.kind == PlainCharacter::jisPair ? JisPair{ch.first, ch.second}
                                                        : toJisPair(InputCode::shiftJis, ch.first, ch.second);
      if (joinKeisen && isKeisenCode(pair.row, pair.cell)) break;
      if (byteState == ByteState::single) {
        out[count++] = kEscape;  // LS2: into double-byte mode
        out[count++] = kLs2Final;
        byteState = ByteState::second;
      }
      if (!isJisByte(pair.row) || !isJisByte(pair.cell)) pair = kGetaMark;
      out[count++] = pair.row;
      out[count++] = pair.cell;
      lastCell = pair.cell;
      width += 2;
    }
    last = ch;
    i += static_cast<size_t>(ch.length);
  }
  if (i == 0) return 0;
  line.lineBufferCount = static_cast<int16_t>(count);
  placement.lineWidth = static_cast<int16_t>(width);
  if (lastCell >= 0) placement.pairSecondByte = static_cast<int16_t>(lastCell);
  decoder.byteState = byteState;
  reader.previousByte = last.kind == PlainCharacter::single || last.kind == PlainCharacter::tab ? last.first
                                                                                              : lastTrail(last);
  return i;
}

}  // namespace

void placePlainRun(const PrinterHandle&) {
  const PassState& pass = engine.pass;
  if (pass.reader.commandLetter != ReaderState::kNoCommand || pass.decoration.horizontalPairPending ||
      pass.page.fieldMode || pass.reader.heldByte != 0 || geometry.stepColumns == 0 || extraColumn() != 0 ||
      pass.decoder.byteState == ByteState::first)
    return;
  const unsigned char* in = nullptr;
  if (!engine.pass.unicode) {
    const size_t available = inputFile.buffered(&in);
    inputFile.skip(placePlainCharacters(in, available, ShiftJisCharacters{}));
    return;
  }
  // UTF-8 and UTF-16: what the layer has converted first; then UTF-8
  // straight from the file.
  size_t available = engine.pass.unicodeInput.buffered(&in);
  if (available > 0) {
    const size_t placed = placePlainCharacters(in, available, ShiftJisCharacters{});
    engine.pass.unicodeInput.skip(placed);
    if (placed < available) return;
  }
  if (!engine.pass.unicodeInput.drained() || !engine.pass.unicodeInput.readsUtf8()) return;
  available = inputFile.buffered(&in);
  inputFile.skip(placePlainCharacters(in, available, Utf8Characters{jisTable()}));
}

int placeByte(int b, const PrinterHandle& h) {
  // Whatever put it here (text, a held prefix, a pair's character), an
  // 8-bit control byte that the job leaves out takes no place.
  if (leaveOutSingleByteControl(b)) return b;
  PlacementState& placement = engine.pass.placement;
  if (b >= 0x20) {
    breakLineIfNeeded(b, h);
    const int width = placement.lineWidth + 1 + extraColumn();
    placement.lineWidth = static_cast<int16_t>(width < kMaxLineWidth ? width : kMaxLineWidth);
  }
  if (b == 0 && engine.pass.page.fieldMode)
    putFieldMarker(placement.lineWidth, h);
  else
    putLineByte(b, h);
  if (b == kReturn) placement.lineWidth = 0;
  return b;
}

int placeText(const PrinterHandle& h, const char* format, ...) {
  char scratch[kFormatScratchSize];
  va_list args;
  va_start(args, format);
  const int length = formatInto(scratch, format, args);
  va_end(args);
  for (int i = 0; i < length; ++i) placeByte(static_cast<unsigned char>(scratch[i]), h);
  return length;
}

void breakLineIfNeeded(int b, const PrinterHandle& h) {
  if (engine.pass.page.fieldMode || geometry.stepColumns == 0) return;
  if (!mustBreakBefore(b)) return;
  wrapLine(engine.pass.decoder.byteState != ByteState::single, h);
}

void breakLineBeforeCell(int b, const PrinterHandle& h) {
  if (engine.pass.page.fieldMode || geometry.stepColumns == 0) return;
  DecoderState& decoder = engine.pass.decoder;
  const ByteState byteState = decoder.byteState;
  decoder.byteState = ByteState::first;
  engine.pass.placement.pairSecondByte = 0;  // no kinsoku class
  const bool wrap = mustBreakBefore(b) != 0;
  decoder.byteState = byteState;
  if (wrap) wrapLine(false, h);
}

int mustBreakBefore(int b) {
  const ByteState byteState = engine.pass.decoder.byteState;
  if (byteState == ByteState::second) return 0;  // never between the two bytes of a character
  const int lineWidth = engine.pass.placement.lineWidth;
  // At the start of a line a break would only add an empty line: a step too
  // narrow for anything still takes one character per line.
  if (lineWidth == 0) return 0;
  int limit = geometry.stepColumns - (engine.pass.indentLeft + engine.pass.indentRight);
  if (byteState == ByteState::first) --limit;  // two columns needed
  if (settings.kinsoku) {
    // A closing mark may take one more cell, an opening mark one cell less;
    // a cell is two columns for a double-byte character.
    const int cell = byteState == ByteState::first ? 2 : 1;
    switch (kinsokuClass(byteState, static_cast<unsigned char>(b),
                         static_cast<unsigned char>(engine.pass.placement.pairSecondByte))) {
      case KinsokuClass::noLineStart: limit += cell; break;
      case KinsokuClass::noLineEnd: limit -= cell; break;
      case KinsokuClass::free: break;
    }
  }
  return lineWidth >= limit ? 1 : 0;
}

void lineFeed(const PrinterHandle& h) {
  DecorationState& marks = engine.pass.decoration;
  PlacementState& placement = engine.pass.placement;
  switch (marks.nextLineFeed) {
    case LineFeed::half:
      // Two of them make one line of the page.
      if (placement.halfLineFed) {
        placement.halfLineFed = false;
        --engine.pass.page.lineCount;
      } else {
        placement.halfLineFed = true;
      }
      printToLine(h, ESC "K");  // partial line forward
      break;
    case LineFeed::none:
      --engine.pass.page.lineCount;  // the next line overprints this one
      break;
    case LineFeed::full:
      putLineByte(kLineFeed, h);
      break;
  }
  marks.nextLineFeed = LineFeed::full;
}

void drawRuleSegment(int kind, int direction, int width, int style, const PrinterHandle& h) {
  putLineCommand(h, ruleStrokeCommand(kind, direction, width, style));
}
