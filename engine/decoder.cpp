#include "engine/decoder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/jis.h"
#include "engine/line.h"
#include "engine/placement.h"
#include "engine/text_controls.h"
#include "engine/text_source.h"
#include "settings/settings.h"

namespace {

constexpr int kControlLimit = kFirstGraphic;

// What a decoder row sends into the line.
enum class Shift : uint8_t { none, ls2, si };

using ByteClass = bool (*)(unsigned char);
constexpr bool anyByte(unsigned char) { return true; }
constexpr bool isEucSs2(unsigned char c) { return c == kEucSs2; }
// 0xFD, 0xFE: EUC bytes that neither begin a Shift JIS character nor are a
// half-width katakana.
constexpr bool isEucOnlyByte(unsigned char c) {
  return isEucByte(c) && !isSjisLeadByte(c) && !isHalfWidthKatakana(c);
}
// 0x81..0x8D, 0x8F..0x9F: Shift JIS lead bytes that begin no EUC character.
constexpr bool isSjisOnlyLeadByte(unsigned char c) {
  return isSjisLeadByte(c) && !isEucByte(c) && !isEucSs2(c);
}

// A decided code: in byteState `state`, a byte of the class sends the shift
// and leaves byteState `next`. The first row that matches counts.
struct DecoderRow {
  ByteState state;
  ByteClass matches;
  Shift shift;
  ByteState next;
};

constexpr ByteState kSingle = ByteState::single;
constexpr ByteState kFirst = ByteState::first;
constexpr ByteState kSecond = ByteState::second;

constexpr DecoderRow kShiftJisRows[] = {
    {kSingle, isSjisLeadByte, Shift::ls2, kFirst},
    {kSingle, anyByte, Shift::none, kSingle},
    {kFirst, anyByte, Shift::none, kSecond},
    {kSecond, isSjisLeadByte, Shift::none, kFirst},  // the printer stays in double-byte mode
    {kSecond, anyByte, Shift::si, kSingle},
};

constexpr DecoderRow kEucRows[] = {
    {kSingle, isEucSs2, Shift::none, kFirst},  // a half-width katakana follows: one byte
    {kSingle, isEucByte, Shift::ls2, kFirst},
    {kSingle, anyByte, Shift::none, kSingle},
    {kFirst, anyByte, Shift::none, kSecond},
    {kSecond, isEucSs2, Shift::si, kFirst},
    {kSecond, isEucByte, Shift::none, kFirst},
    {kSecond, anyByte, Shift::si, kSingle},
};

// The undecided code: with the hint of kanjiCode, a byte of the class
// decides the code and is the first byte of a character (byteState 1). A
// byte that matches no row (ASCII, 0x80, 0xA0, half-width katakana, 0xFF)
// leaves the code undecided.
struct DecidingRow {
  InputCode hint;
  ByteClass matches;
  InputCode code;
  Shift shift;
};

constexpr DecidingRow kDecidingRows[] = {
    {InputCode::shiftJis, isSjisLeadByte, InputCode::shiftJis, Shift::ls2},
    {InputCode::shiftJis, isEucOnlyByte, InputCode::euc, Shift::ls2},
    {InputCode::euc, isEucSs2, InputCode::euc, Shift::none},
    {InputCode::euc, isEucByte, InputCode::euc, Shift::ls2},
    {InputCode::euc, isSjisOnlyLeadByte, InputCode::shiftJis, Shift::ls2},
};

void sendShift(Shift shift, const PrinterHandle& h) {
  if (shift == Shift::ls2) putLs2(h);
  if (shift == Shift::si) putSi(h);
}

// The rows of a decided code spread into one entry per byteState and byte,
// so that each byte is one lookup.
struct DecoderStep {
  Shift shift;
  ByteState next;
};
constexpr int kByteStates = 3;
using DecoderSteps = std::array<DecoderStep, kByteStates * 256>;

template <size_t N>
constexpr DecoderSteps spreadRows(const DecoderRow (&rows)[N]) {
  DecoderSteps steps{};
  for (int state = 0; state < kByteStates; ++state) {
    for (int c = 0; c < 256; ++c) {
      for (const DecoderRow& row : rows) {
        if (static_cast<int>(row.state) != state || !row.matches(static_cast<unsigned char>(c))) continue;
        steps[state * 256 + c] = {row.shift, row.next};
        break;
      }
    }
  }
  return steps;
}

constexpr DecoderSteps kShiftJisSteps = spreadRows(kShiftJisRows);
constexpr DecoderSteps kEucSteps = spreadRows(kEucRows);

int decodeBySteps(const DecoderSteps& steps, int b, const PrinterHandle& h) {
  DecoderState& decoder = engine.pass.decoder;
  const DecoderStep& step = steps[static_cast<int>(decoder.byteState) * 256 + (b & 0xFF)];
  decoder.byteState = step.next;
  sendShift(step.shift, h);
  return b;
}

// The bytes after ESC of one designation, and the set it announces.
struct DesignationRow {
  const char* after;
  int16_t value;
};

constexpr DesignationRow kKanjiDesignations[] = {
    {"$@", 0}, {"$B", 1}, {"$(@", 0}, {"$(B", 1}, {"$(O", 1}, {"&@" ESC "$B", 1},
};

constexpr DesignationRow kSingleByteDesignations[] = {
    {"(J", 1}, {"(H", 1}, {"(B", 0}, {"(I", -1},  // -1: katakana, no Roman set
};

constexpr size_t kLongestDesignation = 5;
static_assert(kLongestDesignation <= TextInput::kPushbackCapacity, "a failed match pushes back all it read");

// Reads the bytes after an ESC for as long as they continue one of the
// designations. Returns the designation they complete, or null after
// pushing back every byte read, the last one first, so that they are read
// again in their order.
template <size_t N>
const DesignationRow* matchDesignation(const DesignationRow (&table)[N]) {
  int read[kLongestDesignation];
  size_t count = 0;
  for (;;) {
    const int c = readTextByte();
    read[count++] = c;
    bool continues = false;
    for (const DesignationRow& d : table) {
      size_t i = 0;
      while (i < count && d.after[i] != '\0' && static_cast<unsigned char>(d.after[i]) == read[i]) ++i;
      if (i < count) continue;
      if (d.after[count] == '\0') return &d;
      continues = true;
    }
    if (!continues) break;
  }
  while (count > 0) pushBackTextByte(read[--count]);
  return nullptr;
}

// Drops the first byte of a double-byte character that a control byte cut
// short. Afterwards the printer is in double-byte mode between characters
// (byteState 2), or in single-byte mode after an EUC SS2, which sent no LS2.
void dropIncompleteCharacter() {
  DecoderState& decoder = engine.pass.decoder;
  ReaderState& reader = engine.pass.reader;
  const bool afterSs2 = decoder.detectedCode == InputCode::euc && reader.heldByte == kEucSs2;
  reader.heldByte = 0;
  decoder.byteState = afterSs2 ? ByteState::single : ByteState::second;
}

void setKanaSet(Designation designation) {
  uint8_t& shift = engine.pass.decoder.jisShift;
  if (designation == Designation::katakana)
    shift |= kKanaSet;
  else
    shift &= ~kKanaSet;
}

int decodeUndecided(int b, const PrinterHandle& h) {
  DecoderState& decoder = engine.pass.decoder;
  // SO, SI and the designations show a JIS text.
  if (b == kShiftOut || b == kShiftIn) {
    decoder.detectedCode = InputCode::jis;
    decoder.byteState = ByteState::single;
    decoder.jisShift = b == kShiftOut ? kKanaShift : 0;
    return kConsumed;
  }
  if (readKanjiDesignation(b)) {
    decoder.detectedCode = InputCode::jis;
    decoder.byteState = ByteState::second;
    decoder.jisShift = 0;
    syncPrinterKanjiSet(h);
    putLs2(h);
    return kConsumed;
  }
  if (const Designation designation = readSingleByteDesignation(b); designation != Designation::none) {
    decoder.detectedCode = InputCode::jis;
    decoder.byteState = ByteState::single;
    decoder.jisShift = designation == Designation::katakana ? kKanaSet : 0;
    syncPrinterRomanSet(h);
    return kConsumed;
  }
  const InputCode hint = textKanjiCode() == InputCode::euc ? InputCode::euc : InputCode::shiftJis;
  const auto c = static_cast<unsigned char>(b);
  for (const DecidingRow& row : kDecidingRows) {
    if (row.hint != hint || !row.matches(c)) continue;
    decoder.detectedCode = row.code;
    decoder.byteState = ByteState::first;
    sendShift(row.shift, h);
    break;
  }
  return b;
}

// JIS, single-byte mode (ByteState::single).
int decodeJisSingleByte(int b, const PrinterHandle& h) {
  DecoderState& decoder = engine.pass.decoder;
  switch (b) {
    case kShiftOut:
      decoder.jisShift |= kKanaShift;
      return kConsumed;
    case kShiftIn:
      // Back from katakana into a kanji run that SO interrupted.
      if (decoder.jisShift & kResumeKanji) {
        decoder.byteState = ByteState::second;
        putLs2(h);
      }
      decoder.jisShift &= ~(kKanaShift | kResumeKanji);
      return kConsumed;
    case kEscape:
      if (readKanjiDesignation(b)) {
        if (decoder.jisShift & kKanaShift) {
          decoder.jisShift |= kResumeKanji;  // kanji once the katakana shift ends
        } else {
          decoder.byteState = ByteState::second;
          syncPrinterKanjiSet(h);
          putLs2(h);
        }
        decoder.jisShift &= ~kKanaSet;
        return kConsumed;
      }
      if (const Designation designation = readSingleByteDesignation(b); designation != Designation::none) {
        decoder.jisShift &= ~kResumeKanji;
        setKanaSet(designation);
        syncPrinterRomanSet(h);
        return kConsumed;
      }
      break;
    default:
      break;
  }
  return mapJisKatakana(b);
}

// JIS, double-byte mode between two characters (byteState 2).
int decodeJisDoubleByte(int b, const PrinterHandle& h) {
  DecoderState& decoder = engine.pass.decoder;
  switch (b) {
    case kShiftOut:
      decoder.byteState = ByteState::single;
      decoder.jisShift |= kKanaShift | kResumeKanji;
      putSi(h);
      return kConsumed;
    case kShiftIn:
      decoder.jisShift &= ~(kKanaShift | kResumeKanji);
      return kConsumed;
    case kEscape:
      if (readKanjiDesignation(b)) {
        decoder.jisShift &= ~kKanaSet;
        syncPrinterKanjiSet(h);
        return kConsumed;
      }
      if (const Designation designation = readSingleByteDesignation(b); designation != Designation::none) {
        decoder.byteState = ByteState::single;
        setKanaSet(designation);
        syncPrinterRomanSet(h);
        putSi(h);
        return kConsumed;
      }
      break;
    default:
      break;
  }
  if (b < kControlLimit) {
    // Any other control byte, a line end above all, ends double-byte mode.
    decoder.byteState = ByteState::single;
    putSi(h);
    return b;
  }
  decoder.byteState = ByteState::first;  // the first byte of the next kanji
  return mapJisKatakana(b);
}

int decodeJis(int b, const PrinterHandle& h) {
  DecoderState& decoder = engine.pass.decoder;
  switch (decoder.byteState) {
    case ByteState::single:
      return decodeJisSingleByte(b, h);
    case ByteState::first:
      decoder.byteState = ByteState::second;
      return mapJisKatakana(b);
    case ByteState::second:
      return decodeJisDoubleByte(b, h);
  }
  return b;
}

}  // namespace

int decodeInputByte(int b, const PrinterHandle& h) {
  DecoderState& decoder = engine.pass.decoder;
  if (leaveOutControl(b)) return kConsumed;
  if (b < kControlLimit && decoder.byteState == ByteState::first) dropIncompleteCharacter();
  switch (decoder.detectedCode) {
    case InputCode::undecided:
      return decodeUndecided(b, h);
    case InputCode::jis:
      return decodeJis(b, h);
    case InputCode::euc:
      return decodeBySteps(kEucSteps, b, h);
    default:
      return decodeBySteps(kShiftJisSteps, b, h);
  }
}

bool readKanjiDesignation(int b) {
  if (b != kEscape) return false;
  const DesignationRow* d = matchDesignation(kKanjiDesignations);
  if (d == nullptr) return false;
  engine.job.textSets.newJisKanji = d->value != 0;
  return true;
}

Designation readSingleByteDesignation(int b) {
  if (b != kEscape) return Designation::none;
  const DesignationRow* d = matchDesignation(kSingleByteDesignations);
  if (d == nullptr) return Designation::none;
  if (d->value < 0) return Designation::katakana;
  engine.job.textSets.jisRoman = d->value != 0;
  return Designation::roman;
}

bool jisDesignationFollows() {
  const DesignationRow* d = matchDesignation(kKanjiDesignations);
  if (d == nullptr) d = matchDesignation(kSingleByteDesignations);
  if (d == nullptr) return false;
  for (size_t i = std::strlen(d->after); i > 0; --i)
    pushBackTextByte(static_cast<unsigned char>(d->after[i - 1]));
  return true;
}

void syncPrinterKanjiSet(const PrinterHandle& h) {
  JobState& job = engine.job;
  if (textKanjiCode() != InputCode::jis || job.printerSets.newJisKanji == job.textSets.newJisKanji) return;
  job.printerSets.newJisKanji = job.textSets.newJisKanji;
  printToLine(h, ESC "$*,%1d", job.printerSets.newJisKanji ? 2 : 0);
}

void syncPrinterRomanSet(const PrinterHandle& h) {
  JobState& job = engine.job;
  if (textKanjiCode() != InputCode::jis || job.printerSets.jisRoman == job.textSets.jisRoman) return;
  job.printerSets.jisRoman = job.textSets.jisRoman;
  printToLine(h, ESC "(%c", job.printerSets.jisRoman ? 'J' : 'B');
}

int mapJisKatakana(int b) {
  return engine.pass.decoder.jisShift != 0 && b >= 0x21 && b <= 0x7E ? b + 0x80 : b;
}
