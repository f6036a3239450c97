// Keyboard input: readKey and the key codes every screen compares against.
//
// A KeyCode is a typed byte as it is (control characters, ASCII, single-byte
// katakana, each byte of a Shift JIS character from the input method),
// except that BS (0x08) becomes KeyBackspace and DEL (0x7F) KeyDelete; or a
// named key from 0x101 up. Alt+A ... Alt+Z give 0xE1 ... 0xFA, the same
// values as Shift JIS lead bytes.
#pragma once

#include <array>
#include <cstdint>

#include "platform/control_bytes.h"
#include "platform/key_decoder.h"

using KeyCode = std::int16_t;

constexpr KeyCode KeyUnknown = 0x101;  // a special key not in kNamedKeys
constexpr KeyCode KeyDown = 0x102;
constexpr KeyCode KeyUp = 0x103;
constexpr KeyCode KeyLeft = 0x104;
constexpr KeyCode KeyRight = 0x105;
constexpr KeyCode KeyHome = 0x106;
constexpr KeyCode KeyBackspace = 0x107;
constexpr KeyCode KeyF1 = 0x109;       // F1 ... F10: KeyF1 + n - 1
constexpr KeyCode KeyShiftF1 = 0x113;  // Shift+F1 ... Shift+F10
constexpr KeyCode KeyDelete = 0x14A;
constexpr KeyCode KeyInsert = 0x14B;
constexpr KeyCode KeyPageDown = 0x152;
constexpr KeyCode KeyPageUp = 0x153;
constexpr KeyCode KeyEnd = 0x168;
constexpr KeyCode KeyF12 = 0x16B;

// Control characters the widgets act on.
constexpr KeyCode kKeyCtrlA = 0x01;
constexpr KeyCode kKeyCtrlB = 0x02;
constexpr KeyCode kKeyCtrlC = 0x03;
constexpr KeyCode kKeyCtrlD = 0x04;
constexpr KeyCode kKeyCtrlE = 0x05;
constexpr KeyCode kKeyCtrlF = 0x06;
constexpr KeyCode kKeyTab = kTab;
constexpr KeyCode kKeyCtrlK = 0x0B;
constexpr KeyCode kKeyCtrlL = 0x0C;
constexpr KeyCode kKeyEnter = kReturn;
constexpr KeyCode kKeyCtrlN = 0x0E;
constexpr KeyCode kKeyCtrlP = 0x10;
constexpr KeyCode kKeyCtrlR = 0x12;
constexpr KeyCode kKeyEscape = kEscape;

// A special key: its scan code after the 0 byte (platform/key_decoder.h), and
// its code.
struct NamedKey {
  std::uint8_t scanCode;
  KeyCode code;
};

constexpr auto kNamedKeys = [] {
  std::array<NamedKey, 32> keys{{
      {kScanCtrl2, 0x000},  // Ctrl+2 types the NUL character
      {kScanDown, KeyDown},
      {kScanUp, KeyUp},
      {kScanLeft, KeyLeft},
      {kScanRight, KeyRight},
      {kScanHome, KeyHome},
      {kScanDelete, KeyDelete},
      {kScanInsert, KeyInsert},
      {kScanPageDown, KeyPageDown},
      {kScanPageUp, KeyPageUp},
      {kScanEnd, KeyEnd},
      {kScanF12, KeyF12},
  }};
  for (int n = 0; n < 10; ++n) {
    keys[12 + n] = {static_cast<std::uint8_t>(kScanF1 + n), static_cast<KeyCode>(KeyF1 + n)};
    keys[22 + n] = {static_cast<std::uint8_t>(kScanShiftF1 + n), static_cast<KeyCode>(KeyShiftF1 + n)};
  }
  return keys;
}();

// Ctrl-B, Ctrl-F, Ctrl-N and Ctrl-P act as the arrow keys in every widget.
constexpr KeyCode arrowOfControlKey(KeyCode key) {
  return key == kKeyCtrlB   ? KeyLeft
         : key == kKeyCtrlF ? KeyRight
         : key == kKeyCtrlN ? KeyDown
         : key == kKeyCtrlP ? KeyUp
                            : key;
}

// Letters typed as answers or hot keys count in either case.
constexpr KeyCode foldLetterCase(KeyCode key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

// Waits for a keystroke and returns its code. A keyboard that is gone (the
// terminal hung up) ends the program through fatalScreenError.
KeyCode readKey();

// The code of a special key from its scan code: the named key, Alt+letter,
// or KeyUnknown.
KeyCode keyCodeOfScan(std::uint8_t scanCode);
