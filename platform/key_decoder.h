// Terminal input bytes to keystroke bytes.
//
// The console layer reads the keyboard as a stream of keystroke bytes: an
// ordinary key is its byte; a special key (cursor, editing and function keys,
// Alt+letter) is a 0 byte followed by the key's scan code, the number the PC
// keyboard gives that key, so that every key reads as one fixed pair of bytes
// whichever terminal sent it. The terminal, in raw mode, sends its special
// keys as escape sequences and its text as UTF-8; KeyDecoder turns those
// bytes into the keystroke stream:
//
//   terminal bytes                         keystroke bytes
//   a printable or control byte            the byte
//   the terminal's erase byte (Backspace)  0x08
//   NUL (Ctrl+2, Ctrl+Space)               0, kScanCtrl2
//   ESC [ A ... ESC [ 24 ~, ESC O P ...    0, scan code of the key (with its
//     (cursor, editing, function keys,        Shift, Ctrl or Alt variant)
//     also with xterm modifier parameters)
//   ESC [ [ A ... ESC [ [ E (Linux console) 0, scan code of F1 ... F5
//   ESC letter (Alt+letter)                0, scan code of the letter key
//   ESC alone (nothing follows in time)    ESC
//   a UTF-8 character                      its Shift JIS bytes, one or two;
//                                          none and a bell when Shift JIS
//                                          has no such character
//
// Sequences it does not know are dropped. Bytes arrive one at a time through
// feed(); the owner calls timeout() when no byte followed within its wait, so
// that a lone ESC counts as the Escape key.
#pragma once

#include <array>
#include <cstdint>

#include "platform/control_bytes.h"

// Scan codes of the special keys.
constexpr std::uint8_t kScanCtrl2 = 0x03;
constexpr std::uint8_t kScanShiftTab = 0x0F;
constexpr std::uint8_t kScanUp = 0x48;
constexpr std::uint8_t kScanDown = 0x50;
constexpr std::uint8_t kScanLeft = 0x4B;
constexpr std::uint8_t kScanRight = 0x4D;
constexpr std::uint8_t kScanHome = 0x47;
constexpr std::uint8_t kScanEnd = 0x4F;
constexpr std::uint8_t kScanInsert = 0x52;
constexpr std::uint8_t kScanDelete = 0x53;
constexpr std::uint8_t kScanPageUp = 0x49;
constexpr std::uint8_t kScanPageDown = 0x51;
constexpr std::uint8_t kScanF1 = 0x3B;       // F1 ... F10: kScanF1 + n - 1
constexpr std::uint8_t kScanShiftF1 = 0x54;  // Shift+F1 ... Shift+F10
constexpr std::uint8_t kScanCtrlF1 = 0x5E;   // Ctrl+F1 ... Ctrl+F10
constexpr std::uint8_t kScanAltF1 = 0x68;    // Alt+F1 ... Alt+F10
constexpr std::uint8_t kScanF11 = 0x85;
constexpr std::uint8_t kScanF12 = 0x86;

// Scan codes of the letter keys A ... Z, for Alt+letter.
constexpr std::array<std::uint8_t, 26> kLetterScanCodes = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// How long a terminal may take between the bytes of one key's sequence, in
// milliseconds; after a lone ESC the decoder waits this long for more.
constexpr int kEscapeWaitMs = 100;

struct KeyDecoder {
  enum class State { Ground, Escape, Csi, CsiBracket, Ss3, Utf8 };
  static constexpr int kMaxParams = 4;
  static constexpr int kQueueSize = 256;  // keystroke bytes typed ahead

  State state = State::Ground;
  std::uint8_t eraseByte = kDelete;  // what the terminal's Backspace key sends

  // Sequence being read.
  std::array<int, kMaxParams> params{};
  int paramCount = 0;
  bool sawParamByte = false;
  bool privateSequence = false;  // private marker or intermediate byte: not a key
  char32_t utf8Value = 0;
  int utf8Needed = 0;
  int utf8Length = 0;

  // Keystroke bytes ready to take, and bells due for characters dropped.
  std::array<std::uint8_t, kQueueSize> queue{};
  int queueHead = 0;
  int queueCount = 0;
  int bells = 0;

  void feed(std::uint8_t byte);
  void timeout();
  // True while a sequence or character is incomplete: the owner should wait
  // at most kEscapeWaitMs for its next byte.
  bool waiting() const { return state != State::Ground; }
  bool hasKeystroke() const { return queueCount > 0; }
  // The next keystroke byte, or -1.
  int take();
  // Drops the keystrokes ready to take (not a sequence being read).
  void dropKeystrokes();

 private:
  void ground(std::uint8_t byte);
  void emit(std::uint8_t byte);
  void emitExtended(std::uint8_t scanCode);
  void dispatchCsi(std::uint8_t final);
  void dispatchSs3(std::uint8_t final);
  void startSequence(State next);
  void collectParam(std::uint8_t byte);
  void finishUtf8();
};
