// The ASCII control bytes that the terminal, the keyboard and the screen act
// on, each named once.
#pragma once

#include <cstdint>

inline constexpr std::uint8_t kBel = 0x07;  // bell
inline constexpr std::uint8_t kBs = 0x08;   // backspace
inline constexpr std::uint8_t kTab = 0x09;  // horizontal tab
inline constexpr std::uint8_t kLf = 0x0A;   // line feed
inline constexpr std::uint8_t kCr = 0x0D;   // carriage return
inline constexpr std::uint8_t kCan = 0x18;  // cancels an escape sequence
inline constexpr std::uint8_t kSub = 0x1A;  // cancels an escape sequence
inline constexpr std::uint8_t kEsc = 0x1B;  // escape
inline constexpr std::uint8_t kDel = 0x7F;  // delete
