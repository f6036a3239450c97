// The C0 control bytes the system gives a meaning to, named once: in text
// read from files, in the printer's language, and at the terminal.
#pragma once

inline constexpr unsigned char kBell = 0x07;       // BEL
inline constexpr unsigned char kBackspace = 0x08;  // BS
inline constexpr unsigned char kTab = 0x09;        // HT
inline constexpr unsigned char kLineFeed = 0x0A;   // LF
inline constexpr unsigned char kFormFeed = 0x0C;   // FF
inline constexpr unsigned char kReturn = 0x0D;     // CR
inline constexpr unsigned char kShiftOut = 0x0E;   // SO: JIS half-width katakana
inline constexpr unsigned char kShiftIn = 0x0F;    // SI: back to the single-byte set
inline constexpr unsigned char kCancel = 0x18;     // CAN
inline constexpr unsigned char kCtrlZ = 0x1A;      // SUB: ends a text stream's text
inline constexpr unsigned char kEscape = 0x1B;     // ESC
// Bytes below this one are controls; 0x20 is the blank.
inline constexpr unsigned char kFirstGraphic = 0x20;
inline constexpr unsigned char kDelete = 0x7F;     // DEL
