// Command texts are printf formats; ESC is the byte 0x1B, LS2 (ESC n) and SI
// switch the printer to the double-byte and back to the single-byte set.
// Every command goes into the line, at its place among the text.
#include "engine/decoration.h"

#include "engine/jis.h"
#include "engine/line.h"
#include "engine/placement.h"
#include "engine/text_controls.h"
#include "engine/reader.h"
#include "lips/job_frame.h"
#include "settings/geometry.h"
#include "settings/settings.h"

namespace {

// The attribute switches a, x, i, o, p and q: one printer parameter each
// for on and for off, private ("ESC[?%dm") or not ("ESC[%dm"). In the order
// the line end switches them off.
struct Attribute {
  char letter;
  bool DecorationState::*state;
  bool isPrivate;
  int on;
  int off;
};
constexpr Attribute kAttributes[] = {
    {'i', &DecorationState::attributeI, true, 9, 29},
    {'a', &DecorationState::blink, false, 5, 25},
    {'x', &DecorationState::reverse, false, 7, 27},
    {'o', &DecorationState::attributeO, true, 7, 27},
    {'p', &DecorationState::attributeP, true, 5, 25},
    {'q', &DecorationState::attributeQ, true, 6, 26},
};

// The size switches: the character scale when on, height and width in per
// cent; off is kScaleNormal both ways.
constexpr int kScaleNormal = 100;
struct Scale {
  char letter;
  bool DecorationState::*state;
  int height;
  int width;
};
constexpr Scale kScales[] = {
    {'w', &DecorationState::wide, 100, 200},
    {'l', &DecorationState::tall, 200, 100},
    {'b', &DecorationState::doubleSize, 200, 200},
    {'s', &DecorationState::halfSize, 50, 100},
    {'t', &DecorationState::raised, 50, 100},
};

// Underline parameters: double, single, none.
constexpr int kDoubleUnderline = 21;
constexpr int kUnderline = 4;
constexpr int kNoUnderline = 24;

void toggle(bool& state) { state = !state; }

void sendAttribute(const Attribute& a, bool on, const PrinterHandle& h) {
  const int parameter = on ? a.on : a.off;
  if (a.isPrivate)
    printToLine(h, ESC "[?%dm", parameter);
  else
    printToLine(h, ESC "[%dm", parameter);
}

// One command for both underlines: double wins over single.
void sendUnderline(const PrinterHandle& h) {
  const DecorationState& d = engine.pass.decoration;
  printToLine(h, ESC "[%dm", d.doubleUnderline ? kDoubleUnderline : d.underline ? kUnderline : kNoUnderline);
}

// Bold on or off for the single-byte and the double-byte set.
void sendBold(bool bold, const PrinterHandle& h) { putLineCommandForBothSets(h, emphasis(bold)); }

// Up by half a character size for t, or back down by as much, in dots.
void moveRaised(bool up, const PrinterHandle& h) {
  putLineCommand(h, dotUnit());
  printToLine(h, ESC "[11h");
  printToLine(h, ESC "[%d%c", geometry.letterDots / 2, up ? 'k' : 'e');
}

// Horizontal pairs (vertical writing): the characters of one full-width
// cell set across the line, count of them ("ESC[%d;%d$q" with the count and
// the character size in dots), between a switch to horizontal writing and
// the switch back ("ESC[%d S ", blank included).
void beginCell(int count, const PrinterHandle& h) {
  printToLine(h, ESC "[%d S", kWritingAcrossInVertical);
  printToLine(h, ESC "[%d;%d$q", count, geometry.letterDots);
}
void endCell(const PrinterHandle& h) { printToLine(h, ESC "[%d S ", writingDirection(settings.vertical)); }

// Places a character of a cell without a wrap test of its own: the cell was
// tested as a whole (breakLineBeforeCell). A line never wraps before a
// second byte (ByteState::second).
void placeInCell(int c, const PrinterHandle& h) {
  DecoderState& decoder = engine.pass.decoder;
  const ByteState byteState = decoder.byteState;
  decoder.byteState = ByteState::second;
  placeByte(c, h);
  decoder.byteState = byteState;
}

// Two single-byte characters side by side in one cell: two columns.
void setPair(int first, int second, const PrinterHandle& h) {
  breakLineBeforeCell(first, h);
  beginCell(2, h);
  placeInCell(first, h);
  placeInCell(second, h);
  endCell(h);
}

// One single-byte character alone in a full-width cell: two columns.
void setAlone(int c, const PrinterHandle& h) {
  breakLineBeforeCell(c, h);
  beginCell(1, h);
  placeInCell(c, h);
  int16_t& lineWidth = engine.pass.placement.lineWidth;
  if (lineWidth < INT16_MAX) ++lineWidth;
  endCell(h);
}

}  // namespace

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
  DecorationState& d = engine.pass.decoration;
  for (const Attribute& a : kAttributes) {
    if (a.letter != letter) continue;
    toggle(d.*a.state);
    sendAttribute(a, d.*a.state, h);
    return true;
  }
  for (const Scale& s : kScales) {
    if (s.letter != letter) continue;
    bool& state = d.*s.state;
    toggle(state);
    if (state)
      setCharScale(s.height, s.width, h);
    else
      setCharScale(kScaleNormal, kScaleNormal, h);
    if (letter == 't') moveRaised(state, h);
    return true;
  }
  switch (letter) {
    case 'u':
      toggle(d.underline);
      sendUnderline(h);
      return true;
    case 'd':
      toggle(d.doubleUnderline);
      sendUnderline(h);
      return true;
    case 'f':
      toggle(d.bold);
      sendBold(d.bold, h);
      return true;
    case 'c':
      d.centerLine = true;
      return true;
    case 'r':
      d.rightAlignLine = true;
      return true;
    case 'h':
      d.nextLineFeed = LineFeed::half;
      return true;
    case 'z':
      d.nextLineFeed = LineFeed::none;
      return true;
    case 'k':
      if (settings.vertical) d.horizontalPairPending = true;
      return true;
    default:
      return false;
  }
}

void setCharScale(int heightPercent, int widthPercent, const PrinterHandle& h) {
  int first = heightPercent;
  int second = widthPercent;
  if (settings.vertical) {
    first = widthPercent;
    second = heightPercent;
  }
  putLineCommandForBothSets(h, formatCommand(ESC "[%d;%d B", first, second));
}

void endDecorationsAtLineEnd(const PrinterHandle& h) {
  DecorationState& d = engine.pass.decoration;
  if (d.wide || d.tall || d.doubleSize || d.raised || d.halfSize) setCharScale(kScaleNormal, kScaleNormal, h);
  if (d.raised) moveRaised(false, h);
  if (d.underline || d.doubleUnderline) printToLine(h, ESC "[%dm", kNoUnderline);
  if (d.bold) sendBold(0, h);
  for (const Attribute& a : kAttributes)
    if (d.*a.state) sendAttribute(a, false, h);

  d.underline = d.doubleUnderline = d.bold = false;
  d.blink = d.reverse = d.attributeI = d.attributeO = d.attributeP = d.attributeQ = false;
  d.wide = d.tall = d.doubleSize = d.halfSize = d.raised = false;
  d.horizontalPairPending = false;
  engine.pass.reader.commandLetter = ReaderState::kNoCommand;
}

DecorationState decorationTogglesOf(const DecorationState& d) {
  DecorationState toggles = d;
  toggles.centerLine = toggles.rightAlignLine = false;
  toggles.nextLineFeed = LineFeed::full;
  toggles.horizontalPairPending = false;
  return toggles;
}

void returnToDecorations(const DecorationState& keep, const PrinterHandle& h) {
  if (decorationTogglesOf(keep) == DecorationState{}) {
    endDecorationsAtLineEnd(h);
    return;
  }
  // Each toggle that differs is switched once more, in the order of the
  // line end: the sizes, the underlines, bold, the attributes.
  DecorationState& d = engine.pass.decoration;
  for (const Scale& s : kScales)
    if (d.*s.state != keep.*s.state) runDecoration(s.letter, h);
  if (d.underline != keep.underline) runDecoration('u', h);
  if (d.doubleUnderline != keep.doubleUnderline) runDecoration('d', h);
  if (d.bold != keep.bold) runDecoration('f', h);
  for (const Attribute& a : kAttributes)
    if (d.*a.state != keep.*a.state) runDecoration(a.letter, h);
  engine.pass.reader.commandLetter = ReaderState::kNoCommand;
}

int composeHorizontalPair(int b, const PrinterHandle& h) {
  ReaderState& reader = engine.pass.reader;
  DecoderState& decoder = engine.pass.decoder;
  DecorationState& d = engine.pass.decoration;
  const bool doubleByte = decoder.byteState == ByteState::first;
  // An 8-bit control byte that the job leaves out is no character of a pair.
  if (!doubleByte && leaveOutSingleByteControl(b)) return kConsumed;
  if (reader.heldByte == 0) {
    // A double-byte character fills its cell already. (A NUL cannot be
    // held: a held byte of 0 is none.)
    if (doubleByte || b == 0) {
      d.horizontalPairPending = false;
      return b;
    }
    reader.heldByte = static_cast<int16_t>(b);
    return kConsumed;
  }
  const int held = reader.heldByte;
  reader.heldByte = 0;
  d.horizontalPairPending = false;
  if (!doubleByte) {
    setPair(held, b, h);
    return kConsumed;
  }
  // b begins a double-byte character: the held one goes alone into a cell
  // of its own, in single-byte mode, before the LS2 that the decoder has
  // just sent for b (none before an EUC half-width katakana). Should that
  // LS2 have gone out with a full line already, SI undoes it.
  const bool shifted = !(decoder.detectedCode == InputCode::euc && b == kEucSs2);
  if (shifted && !takeBackLs2()) putSi(h);
  decoder.byteState = ByteState::single;
  setAlone(held, h);
  decoder.byteState = ByteState::first;
  if (shifted) putLs2(h);
  return b;
}

void finishHorizontalPair(int held, const PrinterHandle& h) {
  engine.pass.decoration.horizontalPairPending = false;
  setAlone(held, h);
}

void setHeldPairCharacterAlone(const PrinterHandle& h) {
  ReaderState& reader = engine.pass.reader;
  const int held = reader.heldByte;
  // The prefix itself is never a pair's character: it is held as the prefix.
  if (!engine.pass.decoration.horizontalPairPending || held == 0 || held == settings.commandPrefix) return;
  reader.heldByte = 0;
  finishHorizontalPair(held, h);
}
