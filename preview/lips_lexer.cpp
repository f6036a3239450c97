#include "preview/lips_lexer.h"

#include <cstring>

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kCan = 0x18;
constexpr uint8_t kSub = 0x1A;
constexpr uint8_t kCsi8 = 0x9B;
constexpr uint8_t kDcs8 = 0x90;
constexpr uint8_t kSt8 = 0x9C;

constexpr bool isC0Control(uint8_t b) { return b < 0x20; }
constexpr bool isC1Control(uint8_t b) { return b >= 0x80 && b <= 0x9F; }
constexpr bool isCancel(uint8_t b) { return b == kCan || b == kSub; }

enum class LexAction : uint8_t {
  graphic,             // a graphic byte in ground state
  control,             // DEL in ground state
  ignore,              // drop the byte
  collect,             // an intermediate byte
  startControlSequence,
  startDeviceControl,
  dispatchEscape,      // the final byte of ESC I.. F
  param,               // a digit, ';' or ':'
  privateMarker,       // '<' '=' '>' '?' right after ESC [ or ESC P
  malformed,           // a byte out of order: the sequence is read to its end and dropped
  dispatchSequence,    // the final byte of a control sequence, or of a device control's head
  stringData,
  cutAndReprocess,     // a byte that cannot belong to the sequence: end it, read the byte anew
};

}  // namespace

struct LexRule {
  LexState state;
  uint8_t first;
  uint8_t last;
  LexAction action;
  LexState next;
};

namespace {

// Bytes 0x20-0xFF by state; C0 controls, ESC, CAN, SUB and the C1 controls are
// handled before this table, in every state alike. The first matching row wins.
constexpr LexRule kLexRules[] = {
    {LexState::ground, 0x20, 0x7E, LexAction::graphic, LexState::ground},
    {LexState::ground, 0x7F, 0x7F, LexAction::control, LexState::ground},
    {LexState::ground, 0x80, 0xFF, LexAction::graphic, LexState::ground},

    {LexState::escape, 0x20, 0x2F, LexAction::collect, LexState::escapeIntermediate},
    {LexState::escape, '[', '[', LexAction::startControlSequence, LexState::sequenceEntry},
    {LexState::escape, 'P', 'P', LexAction::startDeviceControl, LexState::sequenceEntry},
    {LexState::escape, 0x30, 0x7E, LexAction::dispatchEscape, LexState::ground},
    {LexState::escape, 0x7F, 0x7F, LexAction::ignore, LexState::escape},
    {LexState::escape, 0x80, 0xFF, LexAction::cutAndReprocess, LexState::ground},

    {LexState::escapeIntermediate, 0x20, 0x2F, LexAction::collect, LexState::escapeIntermediate},
    {LexState::escapeIntermediate, 0x30, 0x7E, LexAction::dispatchEscape, LexState::ground},
    {LexState::escapeIntermediate, 0x7F, 0x7F, LexAction::ignore, LexState::escapeIntermediate},
    {LexState::escapeIntermediate, 0x80, 0xFF, LexAction::cutAndReprocess, LexState::ground},

    {LexState::sequenceEntry, 0x30, 0x3B, LexAction::param, LexState::sequenceParam},
    {LexState::sequenceEntry, 0x3C, 0x3F, LexAction::privateMarker, LexState::sequenceParam},
    {LexState::sequenceEntry, 0x20, 0x2F, LexAction::collect, LexState::sequenceIntermediate},
    {LexState::sequenceEntry, 0x40, 0x7E, LexAction::dispatchSequence, LexState::ground},
    {LexState::sequenceEntry, 0x7F, 0x7F, LexAction::ignore, LexState::sequenceEntry},
    {LexState::sequenceEntry, 0x80, 0xFF, LexAction::cutAndReprocess, LexState::ground},

    {LexState::sequenceParam, 0x30, 0x3B, LexAction::param, LexState::sequenceParam},
    {LexState::sequenceParam, 0x3C, 0x3F, LexAction::malformed, LexState::sequenceIgnore},
    {LexState::sequenceParam, 0x20, 0x2F, LexAction::collect, LexState::sequenceIntermediate},
    {LexState::sequenceParam, 0x40, 0x7E, LexAction::dispatchSequence, LexState::ground},
    {LexState::sequenceParam, 0x7F, 0x7F, LexAction::ignore, LexState::sequenceParam},
    {LexState::sequenceParam, 0x80, 0xFF, LexAction::cutAndReprocess, LexState::ground},

    {LexState::sequenceIntermediate, 0x20, 0x2F, LexAction::collect, LexState::sequenceIntermediate},
    {LexState::sequenceIntermediate, 0x30, 0x3F, LexAction::malformed, LexState::sequenceIgnore},
    {LexState::sequenceIntermediate, 0x40, 0x7E, LexAction::dispatchSequence, LexState::ground},
    {LexState::sequenceIntermediate, 0x7F, 0x7F, LexAction::ignore, LexState::sequenceIntermediate},
    {LexState::sequenceIntermediate, 0x80, 0xFF, LexAction::cutAndReprocess, LexState::ground},

    {LexState::sequenceIgnore, 0x20, 0x3F, LexAction::ignore, LexState::sequenceIgnore},
    {LexState::sequenceIgnore, 0x40, 0x7E, LexAction::dispatchSequence, LexState::ground},
    {LexState::sequenceIgnore, 0x7F, 0x7F, LexAction::ignore, LexState::sequenceIgnore},
    {LexState::sequenceIgnore, 0x80, 0xFF, LexAction::cutAndReprocess, LexState::ground},

    {LexState::string, 0x00, 0xFF, LexAction::stringData, LexState::string},
};

void emit(LipsLexer& lexer) {
  if (lexer.onToken) lexer.onToken(lexer.context, lexer.token);
}

void emitSingle(LipsLexer& lexer, TokenKind kind, uint8_t byte) {
  LipsToken& t = lexer.token;
  t = {};
  t.kind = kind;
  t.final = byte;
  t.raw[0] = byte;
  t.rawLength = 1;
  emit(lexer);
}

// Appends to a fixed buffer; false when it is full and the byte is dropped.
template <typename Count>
bool appendBounded(uint8_t* buffer, Count& count, int capacity, uint8_t byte) {
  if (count >= capacity) return false;
  buffer[count++] = byte;
  return true;
}

void keepRaw(LipsToken& t, uint8_t byte) {
  if (!appendBounded(t.raw, t.rawLength, kMaxRawBytes, byte)) t.rawTruncated = true;
}

// Starts a new sequence at its introducer (ESC, or an 8-bit CSI or DCS).
void begin(LipsLexer& lexer, TokenKind kind, uint8_t introducer) {
  lexer.token = {};
  lexer.token.kind = kind;
  lexer.inDeviceControl = (kind == TokenKind::deviceControl);
  lexer.paramStarted = false;
  keepRaw(lexer.token, introducer);
}

// Sends the open sequence as cut off, if one is open.
void cutOpenSequence(LipsLexer& lexer) {
  if (lexer.state == LexState::ground) return;
  lexer.token.cutOff = true;
  emit(lexer);
  lexer.state = LexState::ground;
}

void addParamByte(LipsLexer& lexer, uint8_t byte) {
  LipsToken& t = lexer.token;
  if (t.paramCount == 0) {
    t.paramCount = 1;
    t.params[0] = -1;
  }
  if (byte == ';' || byte == ':') {
    if (t.paramCount < kMaxParams) {
      t.params[t.paramCount++] = -1;
    } else {
      t.malformed = true;
    }
    return;
  }
  int32_t& p = t.params[t.paramCount - 1];
  int32_t value = (p < 0 ? 0 : p) * 10 + (byte - '0');
  p = value > kMaxParamValue ? kMaxParamValue : value;
}

void lexByte(LipsLexer& lexer, uint8_t byte);

// Runs one row's action; the state moves to the row's next state unless the
// action says otherwise.
void apply(LipsLexer& lexer, const LexRule& rule, uint8_t byte) {
  LipsToken& t = lexer.token;
  LexState next = rule.next;
  switch (rule.action) {
    case LexAction::graphic:
      emitSingle(lexer, TokenKind::graphic, byte);
      break;
    case LexAction::control:
      emitSingle(lexer, TokenKind::control, byte);
      break;
    case LexAction::ignore:
      break;
    case LexAction::collect:
      keepRaw(t, byte);
      if (!appendBounded(t.intermediates, t.intermediateCount, kMaxIntermediates, byte)) t.malformed = true;
      break;
    case LexAction::startControlSequence:
      keepRaw(t, byte);
      t.kind = TokenKind::controlSequence;
      break;
    case LexAction::startDeviceControl:
      keepRaw(t, byte);
      t.kind = TokenKind::deviceControl;
      lexer.inDeviceControl = true;
      break;
    case LexAction::dispatchEscape:
      keepRaw(t, byte);
      t.final = byte;
      emit(lexer);
      break;
    case LexAction::param:
      keepRaw(t, byte);
      addParamByte(lexer, byte);
      break;
    case LexAction::privateMarker:
      keepRaw(t, byte);
      t.privateMarker = byte;
      break;
    case LexAction::malformed:
      keepRaw(t, byte);
      t.malformed = true;
      break;
    case LexAction::dispatchSequence:
      keepRaw(t, byte);
      t.final = byte;
      if (lexer.inDeviceControl) {
        next = LexState::string;
      } else {
        emit(lexer);
      }
      break;
    case LexAction::stringData:
      keepRaw(t, byte);
      if (!appendBounded(t.data, t.dataLength, kMaxStringData, byte)) t.dataTruncated = true;
      break;
    case LexAction::cutAndReprocess:
      cutOpenSequence(lexer);
      lexByte(lexer, byte);
      return;
  }
  lexer.state = next;
}

// Ends a device control string; `terminated` is false when something other
// than ST ended it.
void endString(LipsLexer& lexer, bool terminated) {
  lexer.token.cutOff = !terminated;
  emit(lexer);
  lexer.state = LexState::ground;
}

// A C1 control in its 8-bit form, in any state but string data.
void c1Control(LipsLexer& lexer, uint8_t byte) {
  cutOpenSequence(lexer);
  if (byte == kCsi8) {
    begin(lexer, TokenKind::controlSequence, byte);
    lexer.state = LexState::sequenceEntry;
  } else if (byte == kDcs8) {
    begin(lexer, TokenKind::deviceControl, byte);
    lexer.state = LexState::sequenceEntry;
  } else {
    // The same function as ESC F with F = byte - 0x40 (0x8B is ESC K).
    begin(lexer, TokenKind::escape, byte);
    lexer.token.final = static_cast<uint8_t>(byte - 0x40);
    emit(lexer);
    lexer.state = LexState::ground;
  }
}

void lexByte(LipsLexer& lexer, uint8_t byte) {
  // Inside device control data everything is data except what ends the string.
  if (lexer.state == LexState::stringEscape) {
    if (byte == '\\') {
      keepRaw(lexer.token, byte);
      endString(lexer, true);
      return;
    }
    endString(lexer, false);
    begin(lexer, TokenKind::escape, kEsc);
    lexer.state = LexState::escape;
    // Falls through to read the byte after ESC.
  } else if (lexer.state == LexState::string) {
    if (byte == kEsc) {
      keepRaw(lexer.token, byte);
      lexer.state = LexState::stringEscape;
      return;
    }
    if (lexer.eightBitControls && byte == kSt8) {
      keepRaw(lexer.token, byte);
      endString(lexer, true);
      return;
    }
    if (isCancel(byte)) {
      endString(lexer, false);
      emitSingle(lexer, TokenKind::control, byte);
      return;
    }
  }

  // Bytes that act in every other state.
  if (lexer.state != LexState::string) {
    if (byte == kEsc) {
      cutOpenSequence(lexer);
      begin(lexer, TokenKind::escape, byte);
      lexer.state = LexState::escape;
      return;
    }
    if (isCancel(byte)) {
      cutOpenSequence(lexer);
      emitSingle(lexer, TokenKind::control, byte);
      return;
    }
    if (isC0Control(byte)) {
      // Acts at once; an open sequence goes on after it. The token being built
      // is kept aside meanwhile.
      if (lexer.state == LexState::ground) {
        emitSingle(lexer, TokenKind::control, byte);
      } else {
        LipsToken open = lexer.token;
        emitSingle(lexer, TokenKind::control, byte);
        lexer.token = open;
      }
      return;
    }
    if (lexer.eightBitControls && isC1Control(byte)) {
      c1Control(lexer, byte);
      return;
    }
  }

  const LexRule* rule = findLexRule(lexer.state, byte);
  if (rule) apply(lexer, *rule, byte);
}

}  // namespace

bool LipsToken::hasIntermediates(const char* expected) const {
  size_t n = std::strlen(expected);
  return n == intermediateCount && std::memcmp(intermediates, expected, n) == 0;
}

const LexRule* findLexRule(LexState state, uint8_t byte) {
  for (const LexRule& r : kLexRules)
    if (r.state == state && byte >= r.first && byte <= r.last) return &r;
  return nullptr;
}

void lexerFeed(LipsLexer& lexer, const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) lexByte(lexer, bytes[i]);
}

void lexerFinish(LipsLexer& lexer) {
  if (lexer.state == LexState::string || lexer.state == LexState::stringEscape) {
    endString(lexer, false);
    return;
  }
  cutOpenSequence(lexer);
}
