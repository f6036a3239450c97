#include "engine/reader.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/decoder.h"
#include "engine/decoration.h"
#include "engine/field_directives.h"
#include "engine/line.h"
#include "engine/placement.h"
#include "engine/text_source.h"
#include "lips/job_frame.h"
#include "platform/utf8.h"
#include "settings/geometry.h"
#include "settings/options.h"
#include "settings/settings.h"

namespace {

constexpr char kCommandLetters[] = "zgjcftTkoCWJ+- ";

// The characters a command argument may hold: a character from first to
// last, for the letters listed, at the positions given.
enum class Where : uint8_t { anywhere, firstOnly, notFirst };
struct ArgumentRule {
  const char* letters;
  char first;
  char last;
  Where where;
};

constexpr ArgumentRule kArgumentRules[] = {
    {"zcftTC", '0', '9', Where::anywhere},
    {"gjkoWJ", '0', '9', Where::firstOnly},  // a single digit
    {"T", ',', ',', Where::notFirst},
    {"zcftT", '-', '-', Where::firstOnly},
    {"C", '#', '#', Where::firstOnly},
    {"C", '%', '%', Where::firstOnly},
    {"C", 'a', 'f', Where::anywhere},
    {"C", 'A', 'F', Where::anywhere},
    {" ", ' ', ' ', Where::anywhere},
};

bool isCommandLetter(int c) { return c > 0 && c < 0x80 && std::strchr(kCommandLetters, c) != nullptr; }

// True while the held byte is the prefix: a first byte of a JIS character
// that happens to be the same byte is held in double-byte mode only.
bool prefixIsHeld() {
  const ReaderState& reader = engine.pass.reader;
  return reader.heldByte != 0 && reader.heldByte == settings.commandPrefix && engine.pass.decoder.byteState != ByteState::second;
}

// Places the markup of the open command as text and closes it.
void abandonTextCommand(const PrinterHandle& h) {
  ReaderState& reader = engine.pass.reader;
  const int letter = reader.commandLetter;
  reader.commandLetter = ReaderState::kNoCommand;
  reader.heldByte = 0;
  if (letter == ReaderState::kCommandBrace)
    placeText(h, "%c{", settings.commandPrefix);
  else
    placeText(h, "%c{%c%s", settings.commandPrefix, letter, reader.commandArgument);
}

// The composer's first step, while an in-text command is open. Returns true
// when b belongs to the command.
bool collectCommandByte(int b, const PrinterHandle& h) {
  ReaderState& reader = engine.pass.reader;
  if (b == '}') {
    const int letter = reader.commandLetter;
    reader.commandLetter = ReaderState::kNoCommand;
    if (letter == ReaderState::kCommandBrace)
      placeText(h, "%c{}", settings.commandPrefix);  // no letter: text
    else
      runTextCommand(letter, h);
    return true;
  }
  if (reader.commandLetter == ReaderState::kCommandBrace) {
    if (!isCommandLetter(b)) {
      abandonTextCommand(h);
      return false;
    }
    reader.commandLetter = static_cast<int16_t>(b);
    reader.commandArgumentLength = 0;
    reader.commandArgument[0] = '\0';
    return true;
  }
  const int length = reader.commandArgumentLength;
  if (length >= ReaderState::kArgumentSize - 1 || !argumentAccepts(reader.commandLetter, b, length)) {
    abandonTextCommand(h);
    return false;
  }
  reader.commandArgument[length] = static_cast<char>(b);
  reader.commandArgument[length + 1] = '\0';
  reader.commandArgumentLength = static_cast<int16_t>(length + 1);
  return true;
}

// The held byte at a line end or at the end of the text: the one character
// of a pending horizontal pair, or text (a prefix before a line end prints).
void releaseHeldByte(const PrinterHandle& h) {
  ReaderState& reader = engine.pass.reader;
  const int held = reader.heldByte;
  if (held == 0) return;
  reader.heldByte = 0;
  if (engine.pass.decoration.horizontalPairPending)
    finishHorizontalPair(held, h);
  else
    placeByte(held, h);
}

// The composer's line-end step: CR, LF or FF with a prefix character set.
void composeLineEnd(int b, const PrinterHandle& h) {
  engine.pass.decoder.byteState = ByteState::single;
  releaseHeldByte(h);
  endDecorationsAtLineEnd(h);
  if (engine.pass.placement.lineWidth == 0 && engine.pass.line.lineBufferCount > 0) {
    // A line of commands only: they go out without a line end of their own.
    // A form feed still ends the page after them.
    flushLine(h);
    if (b != kFormFeed) return;
  }
  if (b == kLineFeed) {
    lineFeed(h);
    return;
  }
  placeComposedByte(b, h);
}

// A tab: spaces up to the next multiple of tabWidth, counted from the start
// of the line as composed (after a wrap, from the start of the new line).
// At least one space; with tabWidth 0 one space. Where no stop can come the
// spaces are bounded: on a line that wraps, when the tab's own spaces have
// wrapped twice (a step narrower than the tab); on one that does not (a
// header or footer line, a step of no columns), after two tab widths (a
// doubled space from an odd column never meets an even stop).
void expandTab(const PrinterHandle& h) {
  const int width = settings.tabWidth;
  const PlacementState& placement = engine.pass.placement;
  const uint16_t wrapsBefore = placement.wraps;
  const bool lineWraps = !engine.pass.page.fieldMode && geometry.stepColumns != 0;
  // On a wrapping line columns grow with every space but for those an open
  // command takes in (79 at the most): the count is only a guard.
  const int most = lineWraps ? 2 * (width + geometry.stepColumns) + 100 : 2 * width;
  composeByte(' ', h);
  if (width <= 0) return;
  for (int spaces = 1; spaces < most && placement.lineWidth % width != 0 &&
                       static_cast<uint16_t>(placement.wraps - wrapsBefore) < 2;
       ++spaces)
    composeByte(' ', h);
}

// Line spacing and character pitch (single-byte set, or the double-byte set
// at twice the pitch), in dots.
void sendSpacing(const PrinterHandle& h, int pitchFactor) {
  const PageGeometry& g = geometry;
  printToLine(h, ESC "[%d;%d G", g.letterDots + g.lineGapDots, pitchFactor * (g.letterDots / 2 + g.columnGapDots));
}

// After a change of the line gap or the character gap.
void sendSpacingSequence(const PrinterHandle& h) {
  computePageGeometry();
  putLineCommand(h, dotUnit());
  sendSpacing(h, 1);
  putLs2(h);
  sendSpacing(h, 2);
  putSi(h);
}

// After a change of the character size: pitch, size and spacing of both
// sets, at the resolution the job was set up with.
void sendSizeSequence(const PrinterHandle& h) {
  const int32_t dpi = geometry.dpi;
  computePageGeometry();
  const int size = geometry.letterDots;
  putLineCommand(h, dotUnit());
  printToLine(h, ESC "[?%d K", static_cast<int>(dpi * 100 * 2 / size));
  printToLine(h, ESC "[%d C", size);
  sendSpacing(h, 1);
  putLs2(h);
  printToLine(h, ESC "[?%d K", static_cast<int>(dpi * 100 / size));
  printToLine(h, ESC "[%d C", size);
  sendSpacing(h, 2);
  putSi(h);
  // The line advance makes room for the larger characters (not in a header
  // or footer line, where lineMaxSize is -1).
  int16_t& lineMaxSize = engine.pass.page.lineMaxSize;
  if (lineMaxSize >= 0 && lineMaxSize < size) lineMaxSize = static_cast<int16_t>(size);
}

// After a change of the typeface: bold as the decoration has it, and the
// typeface, for the single-byte and the double-byte set.
void sendTypeface(const PrinterHandle& h) {
  const Command weight = emphasis(engine.pass.decoration.bold);
  putLineCommandForBothSets(h, formatCommand("%s" ESC "[%dy", weight.text, settings.font));
}

// "left" or "left,right" in columns, decimal with an optional minus.
void setIndents(const char* argument) {
  engine.pass.indentLeft = atoi16(argument);
  if (const char* comma = std::strchr(argument, ',')) engine.pass.indentRight = atoi16(comma + 1);
}

}  // namespace

bool argumentAccepts(int letter, int c, int position) {
  if (letter <= 0 || letter >= 0x80) return false;
  for (const ArgumentRule& rule : kArgumentRules) {
    if (c < rule.first || c > rule.last || std::strchr(rule.letters, letter) == nullptr) continue;
    if (rule.where == Where::firstOnly && position != 0) continue;
    if (rule.where == Where::notFirst && position == 0) continue;
    return true;
  }
  return false;
}

void feedInputByte(int byte, const PrinterHandle& h) {
  const int b = decodeInputByte(byte, h);
  switch (b) {
    case kConsumed:
      return;
    case kTab:
      expandTab(h);
      return;
    case kLineFeed:
      // Text-mode input has no carriage returns: every line end becomes CR,
      // the line counted, LF.
      if (engine.pass.reader.previousByte != kReturn) composeByte(kReturn, h);
      ++engine.pass.page.lineCount;
      composeByte(kLineFeed, h);
      return;
    case kFormFeed:
      ++engine.pass.page.lineCount;
      composeByte(kFormFeed, h);
      return;
    default:
      composeByte(b, h);
      return;
  }
}

void composeByte(int b, const PrinterHandle& h) {
  if (engine.pass.reader.commandLetter != ReaderState::kNoCommand && collectCommandByte(b, h)) return;
  if (engine.pass.page.fieldMode) {
    b = composeFieldByte(b, h);
    if (b == kConsumed) return;
  }
  const int prefix = settings.commandPrefix;
  if (prefix == 0) {
    placeComposedByte(b, h);
    return;
  }
  if (isLineEndByte(b)) {
    composeLineEnd(b, h);
    return;
  }
  if (prefixIsHeld()) {
    engine.pass.reader.heldByte = 0;
    b = applyDecoration(b, h);
    if (b == kConsumed) return;
  } else if (engine.pass.decoder.byteState == ByteState::single && b == prefix) {
    // A byte equal to the prefix inside a double-byte character is none.
    setHeldPairCharacterAlone(h);  // the prefix takes the held byte's place
    engine.pass.reader.heldByte = static_cast<int16_t>(b);
    return;
  } else if (engine.pass.decoration.horizontalPairPending) {
    b = composeHorizontalPair(b, h);
    if (b == kConsumed) return;
  }
  placeComposedByte(b, h);
}

void runTextCommand(int letter, const PrinterHandle& h) {
  PrintSettings& s = settings;
  const char* argument = engine.pass.reader.commandArgument;
  if (!s.commandsEnabled && letter != '+') {
    placeText(h, "%c{%c%s}", s.commandPrefix, letter, argument);
    return;
  }
  // The one-digit commands do nothing without their digit.
  const bool hasDigit = argument[0] >= '0' && argument[0] <= '9';
  const auto digit = static_cast<int16_t>(argument[0] - '0');
  const bool empty = argument[0] == '\0';
  switch (letter) {
    case ' ':  // a remark
      return;
    case '-':
      s.commandsEnabled = false;
      return;
    case '+':
      s.commandsEnabled = true;
      return;
    case 'o':
      if (hasDigit) s.kinsoku = digit != 0;
      return;
    case 'k':
      if (hasDigit) s.keisenJoin = digit != 0;
      return;
    case 'W':  // taken and kept by older versions, which never used them
    case 'J':
      return;
    case 'j':
      if (!hasDigit) return;
      s.vertical = digit != 0;
      printToLine(h, ESC "[%d S", writingDirection(s.vertical));
      printToLine(h, ESC "[?29%c", s.vertical ? 'h' : 'l');
      return;
    case 'g':
      if (!hasDigit) return;
      s.font = static_cast<int16_t>(kFontMincho + digit);
      sendTypeface(h);
      return;
    case 't':
      s.tabWidth = empty ? 8 : parseClampedNumber(argument, kTabWidthRange);
      return;
    case 'T':
      setIndents(argument);
      return;
    case 'C': {
      int32_t colour = parseColor(argument);
      if (colour < 0) colour = s.baseColor >= 0 ? s.baseColor : 0;
      putLineCommand(h, baseColor(colour));
      return;
    }
    // An empty size or gap gives the automatic value back.
    case 'z':
      s.letterSize = empty ? AUTO : parseClampedNumber(argument, kLetterSizeRange);
      sendSizeSequence(h);
      return;
    case 'f':
      s.lineGap = empty ? AUTO : parseClampedNumber(argument, kLineGapRange);
      sendSpacingSequence(h);
      return;
    case 'c':
      s.columnGap = empty ? AUTO : parseClampedNumber(argument, kColumnGapRange);
      sendSpacingSequence(h);
      return;
    default:
      return;
  }
}

void openTextCommand() { engine.pass.reader.commandLetter = ReaderState::kCommandBrace; }

void skipComment() {
  for (int c = readTextByte(); c != kEndOfText && c != kLineFeed; c = readTextByte()) {
  }
}

namespace {

// The end of a text or of a format text before the decorations end: an open
// command and a held prefix print as text, a held pair character is set.
void finishMarkup(const PrinterHandle& h) {
  DecoderState& decoder = engine.pass.decoder;
  // A first byte that the text cut off is no character.
  if (decoder.byteState == ByteState::first) engine.pass.reader.heldByte = 0;
  if (engine.pass.reader.commandLetter != ReaderState::kNoCommand) abandonTextCommand(h);
  releaseHeldByte(h);
  // The switches go out in single-byte mode, as at a line end.
  if (decoder.byteState != ByteState::single) {
    putSi(h);
    decoder.byteState = ByteState::single;
  }
}

}  // namespace

void finishComposing(const PrinterHandle& h) {
  if (settings.commandPrefix == 0) return;
  finishMarkup(h);
  endDecorationsAtLineEnd(h);
}

void readFieldText(const char* text, const PrinterHandle& h) {
  ReaderState& reader = engine.pass.reader;
  // A header may come at a wrap in the middle of a line: the field line is
  // drawn with the text's decorations still on at the printer, and its
  // columns count as theirs; the marks of the text's line are not the field
  // line's.
  const DecorationState textMarks = engine.pass.decoration;
  engine.pass.decoration = decorationTogglesOf(textMarks);
  const unsigned char* const outer = reader.fieldText;
  // A format text has a code of its own: valid UTF-8 with characters beyond
  // ASCII is UTF-8 (as typed on a terminal of today) whatever the file's
  // code; any other text is in the code of the file. UTF-8 reaches the
  // decoder as the printer's Shift JIS, and is read as Shift JIS for the
  // length of the line without deciding the file's code.
  DecoderState& decoder = engine.pass.decoder;
  const InputCode fileCode = decoder.detectedCode;
  const bool ownUtf8 = isUtf8BeyondAscii(text);
  std::string converted;
  if (ownUtf8 || engine.pass.unicode) {
    converted = sjisFromUtf8(text, SjisTarget::printer);
    text = converted.c_str();
  }
  if (ownUtf8) decoder.detectedCode = InputCode::shiftJis;
  reader.fieldText = reinterpret_cast<const unsigned char*>(text);
  for (int c = readTextByte(); c != kEndOfText; c = readTextByte()) {
    feedInputByte(c, h);
    reader.previousByte = static_cast<int16_t>(c);
  }
  reader.fieldText = outer;
  // The end of the format text is the end of a text: markup left open
  // prints as text (a command still open would take in the text that
  // follows the header), and decorations switched in the field line end
  // with it rather than run on into the text: the printer is back at the
  // text's decorations. (The line does not pass the composer's line-end
  // step: its carriage return is put directly.) A '%' still held is
  // dropped: in a field line '%' is never the prefix.
  if (reader.heldByte == '%') reader.heldByte = 0;
  if (settings.commandPrefix != 0) {
    finishMarkup(h);
    returnToDecorations(textMarks, h);
  }
  engine.pass.decoration = textMarks;
  if (ownUtf8) decoder.detectedCode = fileCode;
}
