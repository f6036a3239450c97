#include "engine/text_controls.h"

#include "engine/decoder.h"
#include "engine/engine_state.h"
#include "engine/placement.h"
#include "engine/text_source.h"
#include "platform/control_bytes.h"

namespace {

// Where the reading of an escape sequence stands after ESC.
enum class SequenceState : uint8_t {
  escape,               // ESC read
  escapeIntermediate,   // ESC and intermediate bytes
  controlParameter,     // ESC [ and parameter bytes
  controlIntermediate,  // ESC [ ... and intermediate bytes
  string,               // inside a command or character string
  stringEscape,         // ESC inside a string: ST when '\' follows
};

enum class SequenceAction : uint8_t {
  take,         // the byte belongs to the sequence, which goes on
  finish,       // the byte ends the sequence
  giveBackEscape,  // the ESC read in a string begins a sequence of its own
};

struct SequenceRow {
  SequenceState state;
  unsigned char first;
  unsigned char last;
  SequenceAction action;
  SequenceState next;
};

using S = SequenceState;
using A = SequenceAction;

// The first row of the state that covers the byte counts; a byte no row
// covers is no part of the sequence, which ends before it.
constexpr SequenceRow kSequenceRows[] = {
    {S::escape, 0x20, 0x2F, A::take, S::escapeIntermediate},
    {S::escape, '[', '[', A::take, S::controlParameter},
    {S::escape, 'P', 'P', A::take, S::string},  // DCS
    {S::escape, 'X', 'X', A::take, S::string},  // SOS
    {S::escape, ']', ']', A::take, S::string},  // OSC
    {S::escape, '^', '_', A::take, S::string},  // PM, APC
    {S::escape, 0x30, 0x7E, A::finish, S::escape},
    {S::escapeIntermediate, 0x20, 0x2F, A::take, S::escapeIntermediate},
    {S::escapeIntermediate, 0x30, 0x7E, A::finish, S::escape},
    {S::controlParameter, 0x30, 0x3F, A::take, S::controlParameter},
    {S::controlParameter, 0x20, 0x2F, A::take, S::controlIntermediate},
    {S::controlParameter, 0x40, 0x7E, A::finish, S::escape},
    {S::controlIntermediate, 0x20, 0x2F, A::take, S::controlIntermediate},
    {S::controlIntermediate, 0x40, 0x7E, A::finish, S::escape},
    {S::string, 0x07, 0x07, A::finish, S::escape},  // BEL ends an OSC, as terminals take it
    {S::string, kCancel, kCancel, A::finish, S::escape},  // CAN cancels the string
    {S::string, kEscape, kEscape, A::take, S::stringEscape},
    {S::string, 0x00, 0xFF, A::take, S::string},
    {S::stringEscape, '\\', '\\', A::finish, S::escape},  // ST
    {S::stringEscape, 0x00, 0xFF, A::giveBackEscape, S::escape},
};

const SequenceRow* findRow(SequenceState state, int c) {
  for (const SequenceRow& row : kSequenceRows)
    if (row.state == state && c >= row.first && c <= row.last) return &row;
  return nullptr;
}

// Reads the rest of the sequence that began with the ESC just read.
void skipEscapeSequence() {
  SequenceState state = SequenceState::escape;
  for (;;) {
    const int c = readTextByte();
    if (c == kEndOfText) return;
    const SequenceRow* row = findRow(state, c);
    if (row == nullptr) {
      pushBackTextByte(c);
      return;
    }
    switch (row->action) {
      case SequenceAction::take:
        state = row->next;
        break;
      case SequenceAction::finish:
        return;
      case SequenceAction::giveBackEscape:
        pushBackTextByte(c);
        pushBackTextByte(kEscape);
        return;
    }
  }
}

// True while the decoder takes shifts and designations: the code is
// undecided or JIS.
bool decoderTakesJisControls() {
  const InputCode code = engine.pass.decoder.detectedCode;
  return code == InputCode::undecided || code == InputCode::jis;
}

constexpr bool isLayoutControl(int b) { return b == kTab || b == kLineFeed || b == kFormFeed || b == kReturn; }

bool countLeftOut() {
  ++engine.pass.controlsLeftOut;
  return true;
}

}  // namespace

bool leaveOutControlByte(int b) {
  if (isLayoutControl(b)) return false;
  if (b == kShiftOut || b == kShiftIn) return !decoderTakesJisControls() && countLeftOut();
  if (b == kEscape) {
    if (decoderTakesJisControls() && jisDesignationFollows()) return false;
    skipEscapeSequence();
    return countLeftOut();
  }
  // DEL as the second byte of a double-byte character makes that character
  // the geta mark, as any byte that is no second byte does.
  if (b == kDelete && engine.pass.decoder.byteState == ByteState::first) return false;
  return countLeftOut();
}
