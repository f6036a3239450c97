#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keystroke bytes as text: an extended key as "<scan>" in hex, ESC as
// "<esc>", other bytes as they are; then "!" for each bell.
std::string notation(KeyDecoder& decoder) {
  std::string out;
  char buffer[8];
  for (int b = decoder.take(); b >= 0; b = decoder.take()) {
    if (b == 0) {
      std::snprintf(buffer, sizeof buffer, "<%02X>", decoder.take());
      out += buffer;
    } else if (b == 0x1B) {
      out += "<esc>";
    } else {
      out += static_cast<char>(b);
    }
  }
  out.append(decoder.bells, '!');
  decoder.bells = 0;
  return out;
}

std::string decodeWhole(const std::string& input) {
  KeyDecoder decoder;
  for (char c : input) decoder.feed(static_cast<std::uint8_t>(c));
  decoder.timeout();
  return notation(decoder);
}

struct Case {
  const char* name;
  std::string input;
  std::string expect;
};

const Case kCases[] = {
    {"plain text", "ab\r", "ab\r"},
    {"backspace key sends the erase byte", "\x7f", "\x08"},
    {"ctrl-h", "\x08", "\x08"},
    {"ctrl-2 types NUL", std::string(1, '\0'), "<03>"},
    {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", "<48><50><4D><4B>"},
    {"application cursor keys", "\x1bOA\x1bOD", "<48><4B>"},
    {"home and end", "\x1b[H\x1b[F\x1b[1~\x1b[4~\x1bOH", "<47><4F><47><4F><47>"},
    {"editing keys", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", "<52><53><49><51>"},
    {"F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", "<3B><3C><3D><3E>"},
    {"F5-F12", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
     "<3F><40><41><42><43><44><85><86>"},
    {"shift F1 and F5, xterm", "\x1b[1;2P\x1b[15;2~", "<54><58>"},
    {"shift F10", "\x1b[21;2~", "<5D>"},
    {"shift F3 with SS3 modifier", "\x1bO2R", "<56>"},
    {"shift arrow is the arrow", "\x1b[1;2D", "<4B>"},
    {"ctrl arrow", "\x1b[1;5C", "<74>"},
    {"alt F1", "\x1b[1;3P", "<68>"},
    {"Linux console F1-F5", "\x1b[[A\x1b[[E", "<3B><3F>"},
    {"alt letters", "\x1b" "a\x1bZ", "<1E><2C>"},
    {"shift tab", "\x1b[Z", "<0F>"},
    {"keypad in application mode", "\x1bOM\x1bOk\x1bOp", "\r+0"},
    {"lone ESC", "\x1b", "<esc>"},
    {"ESC ESC", "\x1b\x1b", "<esc><esc>"},
    {"ESC before a digit", "\x1b" "1", "<esc>1"},
    {"ESC [ alone", "\x1b[", "<esc>["},
    {"alt O alone", "\x1bO", "<18>"},
    {"unknown sequences are dropped", "\x1b[?1;2c\x1b[200~x\x1b[I", "x"},
    {"a new ESC ends a sequence", "\x1b[1\x1b[A", "<48>"},
    {"kanji to Shift JIS", "\xe6\xbc\xa2\xe5\xad\x97", "\x8a\xbf\x8e\x9a"},
    {"half-width katakana is one byte", "\xef\xbd\xb1", "\xb1"},
    {"wave dash", "\xe3\x80\x9c", "\x81\x60"},
    {"emoji rings the bell", "a\xf0\x9f\x98\x80" "b", "ab!"},
    {"character outside Shift JIS", "\xc3\xa9", "!"},
    {"broken UTF-8", "\xe6\xbc" "a\xff", "a!!"},
    {"cut off UTF-8", "\xe6\xbc", "!"},
};

TEST(KeyDecoder, SequencesAndCharacters) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expect, decodeWhole(c.input));
  }
}

// Bytes may arrive in any pieces; only a pause (timeout) ends a sequence.
TEST(KeyDecoder, SplitAnywhereGivesTheSameKeys) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (std::size_t cut = 1; cut < c.input.size(); ++cut) {
      KeyDecoder decoder;
      std::string got;
      for (std::size_t i = 0; i < c.input.size(); ++i) {
        decoder.feed(static_cast<std::uint8_t>(c.input[i]));
        if (i + 1 == cut) got += notation(decoder);
      }
      decoder.timeout();
      got += notation(decoder);
      // Bells of the first piece come before the keys of the second.
      std::string sorted = got;
      std::erase(sorted, '!');
      sorted.append(std::count(got.begin(), got.end(), '!'), '!');
      EXPECT_EQ(c.expect, sorted) << "cut after " << cut;
    }
  }
}

TEST(KeyDecoder, WaitsOnlyInsideASequence) {
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.waiting());
  decoder.feed(0x1B);
  EXPECT_TRUE(decoder.waiting());
  EXPECT_FALSE(decoder.hasKeystroke());
  decoder.feed('[');
  decoder.feed('A');
  EXPECT_FALSE(decoder.waiting());
  EXPECT_EQ("<48>", notation(decoder));
}

TEST(KeyDecoder, EraseByteFollowsTheTerminal) {
  KeyDecoder decoder;
  decoder.eraseByte = 0x08;
  decoder.feed(0x7F);
  decoder.feed(0x08);
  EXPECT_EQ("\x7f\x08", notation(decoder));
}

TEST(KeyDecoder, FullQueueDropsAndRings) {
  KeyDecoder decoder;
  for (int i = 0; i < KeyDecoder::kQueueSize + 3; ++i) decoder.feed('x');
  EXPECT_EQ(3, decoder.bells);
  EXPECT_EQ(KeyDecoder::kQueueSize, decoder.queueCount);
}

TEST(KeyDecoder, DroppingKeystrokesKeepsASequenceBeingRead) {
  KeyDecoder decoder;
  decoder.feed('a');
  decoder.feed(0x1B);
  decoder.feed('[');
  decoder.dropKeystrokes();
  decoder.feed('B');
  EXPECT_EQ("<50>", notation(decoder));
}

}  // namespace
