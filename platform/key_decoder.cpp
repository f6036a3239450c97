#include "platform/key_decoder.h"

#include "platform/control_bytes.h"
#include "platform/sjis_text.h"
#include "platform/utf8.h"

namespace {

// One special key of the terminal and its scan codes plain and with Shift,
// Ctrl or Alt held. The cursor and editing keys have no Shift scan code of
// their own: with Shift they read as without.
struct SpecialKey {
  std::uint8_t plain, shift, ctrl, alt;
};

constexpr SpecialKey kUp{kScanUp, kScanUp, 0x8D, 0x98};
constexpr SpecialKey kDown{kScanDown, kScanDown, 0x91, 0xA0};
constexpr SpecialKey kLeft{kScanLeft, kScanLeft, 0x73, 0x9B};
constexpr SpecialKey kRight{kScanRight, kScanRight, 0x74, 0x9D};
constexpr SpecialKey kHome{kScanHome, kScanHome, 0x77, 0x97};
constexpr SpecialKey kEnd{kScanEnd, kScanEnd, 0x75, 0x9F};
constexpr SpecialKey kInsert{kScanInsert, kScanInsert, 0x92, 0xA2};
constexpr SpecialKey kDeleteKey{kScanDelete, kScanDelete, 0x93, 0xA3};
constexpr SpecialKey kPageUp{kScanPageUp, kScanPageUp, 0x84, 0x99};
constexpr SpecialKey kPageDown{kScanPageDown, kScanPageDown, 0x76, 0xA1};
constexpr SpecialKey kF11{kScanF11, 0x87, 0x89, 0x8B};
constexpr SpecialKey kF12{kScanF12, 0x88, 0x8A, 0x8C};

constexpr SpecialKey functionKey(int n) {  // F1 ... F10
  return n == 11   ? kF11
         : n == 12 ? kF12
                   : SpecialKey{static_cast<std::uint8_t>(kScanF1 + n - 1),
                                static_cast<std::uint8_t>(kScanShiftF1 + n - 1),
                                static_cast<std::uint8_t>(kScanCtrlF1 + n - 1),
                                static_cast<std::uint8_t>(kScanAltF1 + n - 1)};
}

// Keys by the final byte of ESC [ ... or ESC O ...
struct FinalKey {
  std::uint8_t final;
  SpecialKey key;
};
constexpr FinalKey kFinalKeys[] = {
    {'A', kUp},           {'B', kDown},         {'C', kRight},        {'D', kLeft},
    {'H', kHome},         {'F', kEnd},          {'P', functionKey(1)}, {'Q', functionKey(2)},
    {'R', functionKey(3)}, {'S', functionKey(4)},
};

// Keys by the number of ESC [ n ~ (xterm, VT220, rxvt, the Linux console).
struct TildeKey {
  int number;
  SpecialKey key;
};
constexpr TildeKey kTildeKeys[] = {
    {1, kHome},            {2, kInsert},          {3, kDeleteKey},       {4, kEnd},
    {5, kPageUp},          {6, kPageDown},        {7, kHome},            {8, kEnd},
    {11, functionKey(1)},  {12, functionKey(2)},  {13, functionKey(3)},  {14, functionKey(4)},
    {15, functionKey(5)},  {17, functionKey(6)},  {18, functionKey(7)},  {19, functionKey(8)},
    {20, functionKey(9)},  {21, functionKey(10)}, {23, functionKey(11)}, {24, functionKey(12)},
};

// The xterm modifier parameter is 1 + (1 Shift, 2 Alt, 4 Ctrl); a key with
// several modifiers takes the scan code of one, Alt before Ctrl before Shift.
constexpr std::uint8_t scanWithModifier(const SpecialKey& key, int modifier) {
  const int bits = modifier > 1 ? modifier - 1 : 0;
  if (bits & 2) return key.alt;
  if (bits & 4) return key.ctrl;
  if (bits & 1) return key.shift;
  return key.plain;
}

constexpr bool isLetter(std::uint8_t b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }
constexpr bool isFinalByte(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }
constexpr bool isParamByte(std::uint8_t b) { return b >= 0x30 && b <= 0x3F; }
constexpr bool isIntermediateByte(std::uint8_t b) { return b >= 0x20 && b <= 0x2F; }

constexpr int kMaxParamValue = 9999;

}  // namespace

void KeyDecoder::feed(std::uint8_t byte) {
  // Bytes that act in every state: ESC starts a new sequence (a lone ESC
  // before it was the Escape key); CAN and SUB cancel a sequence.
  if (byte == kEscape) {
    if (state == State::Escape) emit(kEscape);
    if (state == State::Utf8) ++bells;
    state = State::Escape;
    return;
  }
  if ((byte == kCancel || byte == kCtrlZ) && state != State::Ground) {
    if (state == State::Utf8) ++bells;
    state = State::Ground;
    return;
  }
  switch (state) {
    case State::Ground:
      ground(byte);
      break;
    case State::Escape:
      if (byte == '[') {
        startSequence(State::Csi);
      } else if (byte == 'O') {
        startSequence(State::Ss3);
      } else if (isLetter(byte)) {
        state = State::Ground;
        emitExtended(kLetterScanCodes[(byte | 0x20) - 'a']);
      } else {
        state = State::Ground;
        emit(kEscape);
        ground(byte);
      }
      break;
    case State::Csi:
      if (byte == '[' && !sawParamByte && !privateSequence) {
        state = State::CsiBracket;
      } else if (isParamByte(byte)) {
        collectParam(byte);
      } else if (isIntermediateByte(byte)) {
        privateSequence = true;
      } else if (isFinalByte(byte)) {
        state = State::Ground;
        dispatchCsi(byte);
      } else {
        state = State::Ground;
        ground(byte);
      }
      break;
    case State::Ss3:
      if (byte >= '0' && byte <= '9') {
        collectParam(byte);
      } else if (isFinalByte(byte)) {
        state = State::Ground;
        dispatchSs3(byte);
      } else {
        state = State::Ground;
        ground(byte);
      }
      break;
    case State::CsiBracket:
      state = State::Ground;
      if (byte >= 'A' && byte <= 'E') emitExtended(functionKey(byte - 'A' + 1).plain);
      break;
    case State::Utf8:
      if (!isUtf8Continuation(byte)) {
        ++bells;
        state = State::Ground;
        ground(byte);
        break;
      }
      utf8Value = (utf8Value << 6) | (byte & 0x3F);
      if (--utf8Needed == 0) {
        state = State::Ground;
        finishUtf8();
      }
      break;
  }
}

// A byte outside any sequence.
void KeyDecoder::ground(std::uint8_t byte) {
  if (byte == 0) {
    emitExtended(kScanCtrl2);
  } else if (byte == eraseByte) {
    emit(kBackspace);
  } else if (byte < 0x80) {
    emit(byte);
  } else if (utf8SequenceLength(byte) > 1) {
    state = State::Utf8;
    utf8Length = utf8SequenceLength(byte);
    utf8Needed = utf8Length - 1;
    utf8Value = utf8LeadBits(byte, utf8Length);
  } else {
    ++bells;  // not UTF-8
  }
}

void KeyDecoder::timeout() {
  switch (state) {
    case State::Escape:
      emit(kEscape);
      break;
    case State::Csi:
      if (!sawParamByte && !privateSequence) {
        emit(kEscape);
        emit('[');
      }
      break;
    case State::Ss3:
      if (!sawParamByte) emitExtended(kLetterScanCodes['o' - 'a']);
      break;
    case State::Utf8:
      ++bells;
      break;
    case State::Ground:
    case State::CsiBracket:
      break;
  }
  state = State::Ground;
}

int KeyDecoder::take() {
  if (queueCount == 0) return -1;
  const int byte = queue[queueHead];
  queueHead = (queueHead + 1) % kQueueSize;
  --queueCount;
  return byte;
}

void KeyDecoder::dropKeystrokes() {
  queueHead = 0;
  queueCount = 0;
}

// A full queue drops the keystroke and asks for a bell.
void KeyDecoder::emit(std::uint8_t byte) {
  if (queueCount == kQueueSize) {
    ++bells;
    return;
  }
  queue[(queueHead + queueCount) % kQueueSize] = byte;
  ++queueCount;
}

void KeyDecoder::emitExtended(std::uint8_t scanCode) {
  if (queueCount > kQueueSize - 2) {
    ++bells;
    return;
  }
  emit(0);
  emit(scanCode);
}

void KeyDecoder::startSequence(State next) {
  state = next;
  params.fill(0);
  paramCount = 0;
  sawParamByte = false;
  privateSequence = false;
}

void KeyDecoder::collectParam(std::uint8_t byte) {
  if (!sawParamByte) paramCount = 1;
  sawParamByte = true;
  if (byte >= '0' && byte <= '9') {
    int& p = params[paramCount - 1];
    p = p * 10 + (byte - '0');
    if (p > kMaxParamValue) p = kMaxParamValue;
  } else if (byte == ';') {
    if (paramCount < kMaxParams) ++paramCount;
  } else {
    privateSequence = true;  // "<", "=", ">", "?": reports, not keys
  }
}

void KeyDecoder::dispatchCsi(std::uint8_t final) {
  if (privateSequence) return;
  const int modifier = paramCount >= 2 ? params[1] : 1;
  if (final == '~') {
    for (const TildeKey& k : kTildeKeys) {
      if (k.number == params[0]) emitExtended(scanWithModifier(k.key, modifier));
    }
    return;
  }
  if (final == 'Z') {
    emitExtended(kScanShiftTab);
    return;
  }
  for (const FinalKey& k : kFinalKeys) {
    if (k.final == final) emitExtended(scanWithModifier(k.key, modifier));
  }
}

// ESC O: cursor and F1 ... F4 keys in application mode, with an optional
// modifier digit; the keypad in application mode sends its characters.
void KeyDecoder::dispatchSs3(std::uint8_t final) {
  if (final == 'M') {
    emit(kReturn);
    return;
  }
  if (final >= 'j' && final <= 'y') {  // keypad * + , - . / 0 ... 9
    emit(final - 0x40);
    return;
  }
  if (final == 'X') {  // keypad =
    emit('=');
    return;
  }
  const int modifier = paramCount >= 1 ? params[0] : 1;
  for (const FinalKey& k : kFinalKeys) {
    if (k.final == final) emitExtended(scanWithModifier(k.key, modifier));
  }
}

void KeyDecoder::finishUtf8() {
  if (!isUtf8Scalar(utf8Value, utf8Length)) {
    ++bells;
    return;
  }
  std::uint8_t bytes[2];
  const int n = sjisFromCodePoint(utf8Value, bytes);
  if (n == 0 || queueCount > kQueueSize - n) {
    ++bells;
    return;
  }
  for (int i = 0; i < n; ++i) emit(bytes[i]);
}
