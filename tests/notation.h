// Printer bytes in readable command notation, for golden-byte tests.
//
// bytesOf({...}) turns a list of pieces into bytes. A piece that is exactly
// LS2 (ESC n), SI, ST (ESC \), CR, LF, FF or NUL becomes that control. Any
// other piece is sent as written, except that each ESC in it becomes 0x1B and
// one blank right after it is dropped ("ESC P31;300;1J", "ESC[7 I"). Printed
// text that spells one of the words is split across pieces ("S", "I").
//
// notationOf(bytes) cuts bytes into the same pieces, one command or control
// or run of text each, and joins them with " | ", so that a failed comparison
// reads as commands. Compare both sides through it:
//   EXPECT_EQ(notationOf(bytesOf({"LS2", "0!", "SI"})), notationOf(output));
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

std::string bytesOf(std::initializer_list<std::string> pieces);
std::string bytesOf(const std::vector<std::string>& pieces);
std::string notationOf(const std::string& bytes);
