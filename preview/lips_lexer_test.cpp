#include "preview/lips_lexer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/notation.h"

namespace {

// One token as text: kind, private marker, parameters ('-' for one left out),
// intermediates, final byte, and flags; tokens joined with " | ".
std::string dumpToken(const LipsToken& t) {
  auto shown = [](uint8_t b) {
    if (b > 0x20 && b < 0x7F) return std::string(1, static_cast<char>(b));
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", b);
    return std::string(hex);
  };
  std::string out;
  switch (t.kind) {
    case TokenKind::graphic: return shown(t.final);
    case TokenKind::control: return "ctl " + shown(t.final);
    case TokenKind::escape: out = "esc"; break;
    case TokenKind::controlSequence: out = "csi"; break;
    case TokenKind::deviceControl: out = "dcs"; break;
  }
  out += ' ';
  if (t.privateMarker) out += static_cast<char>(t.privateMarker);
  for (int i = 0; i < t.paramCount; ++i) {
    if (i) out += ',';
    out += t.params[i] < 0 ? "-" : std::to_string(t.params[i]);
  }
  out += ' ';
  for (int i = 0; i < t.intermediateCount; ++i) out += t.intermediates[i] == ' ' ? "SP" : shown(t.intermediates[i]);
  out += ' ';
  out += t.final ? shown(t.final) : "?";
  if (t.kind == TokenKind::deviceControl) out += " [" + std::string(t.data, t.data + t.dataLength) + "]";
  if (t.malformed) out += " malformed";
  if (t.cutOff) out += " cut";
  return out;
}

struct Collected {
  std::vector<std::string> tokens;
  std::string joined() const {
    std::string s;
    for (size_t i = 0; i < tokens.size(); ++i) s += (i ? " | " : "") + tokens[i];
    return s;
  }
};

void collect(void* context, const LipsToken& t) {
  static_cast<Collected*>(context)->tokens.push_back(dumpToken(t));
}

// Lexes `bytes` cut into pieces at the given offsets.
std::string lexInPieces(const std::string& bytes, const std::vector<size_t>& cuts, bool eightBit = true) {
  Collected out;
  LipsLexer lexer;
  lexer.onToken = collect;
  lexer.context = &out;
  lexer.eightBitControls = eightBit;
  size_t from = 0;
  for (size_t cut : cuts) {
    lexerFeed(lexer, reinterpret_cast<const uint8_t*>(bytes.data()) + from, cut - from);
    from = cut;
  }
  lexerFeed(lexer, reinterpret_cast<const uint8_t*>(bytes.data()) + from, bytes.size() - from);
  lexerFinish(lexer);
  return out.joined();
}

std::string lex(const std::string& bytes, bool eightBit = true) { return lexInPieces(bytes, {}, eightBit); }

std::string lexByteByByte(const std::string& bytes) {
  std::vector<size_t> cuts;
  for (size_t i = 1; i < bytes.size(); ++i) cuts.push_back(i);
  return lexInPieces(bytes, cuts);
}

struct Case {
  const char* name;
  std::vector<std::string> job;
  const char* expect;
};

const Case kCommandForms[] = {
    {"graphic and controls", {"aB", "CR", "LF", "FF", "SI", "NUL"},
     "a | B | ctl \\x0D | ctl \\x0A | ctl \\x0C | ctl \\x0F | ctl \\x00"},
    {"8-bit graphic bytes", {"\xB1\xDF"}, "\\xB1 | \\xDF"},
    {"locking shift 2", {"LS2", "0!"}, "esc   n | 0 | !"},
    {"designations", {"ESC(J", "ESC)I", "ESC$*,2"}, "esc  ( J | esc  ) I | esc  $*, 2"},
    {"plain escapes", {"ESC<", "ESC%@", "ESC K", "ESC c", "ESC H"},
     "esc   < | esc  % @ | esc   K | esc   c | esc   H"},
    {"size unit", {"ESC[?6 I", "ESC[7 I", "ESC[?7;600 I"}, "csi ?6 SP I | csi 7 SP I | csi ?7,600 SP I"},
    {"moves", {"ESC[500;500f", "ESC[0a", "ESC[23k", "ESC[e"}, "csi 500,500  f | csi 0  a | csi 23  k | csi   e"},
    {"left out parameters", {"ESC[;5f", "ESC[3;f"}, "csi -,5  f | csi 3,-  f"},
    {"spacing and pitch", {"ESC[48;22 G", "ESC[?1500 K", "ESC[40 C"},
     "csi 48,22 SP G | csi ?1500 SP K | csi 40 SP C"},
    {"colour", {"ESC[?0;0;1000;501;0%p", "ESC[0;1%p", "ESC[1\"p"},
     "csi ?0,0,1000,501,0 % p | csi 0,1 % p | csi 1 \" p"},
    {"pair and strokes", {"ESC[2;40$q", "ESC[2;0;4{", "ESC[5}"}, "csi 2,40 $ q | csi 2,0,4  { | csi 5  }"},
    {"direction with the blank after it", {"ESC[4 S "}, "csi 4 SP S | \\x20"},
    {"device control string", {"ESC P31;300;1J", "ST"}, "dcs 31,300,1  J []"},
    {"device control data", {"ESC P2yname", "ST"}, "dcs 2  y [name]"},
    {"8-bit introducers", {"\x9B" "7 I", "\x90" "0J", "\x9C", "\x8B"}, "csi 7 SP I | dcs 0  J [] | esc   K"},
    {"control inside a sequence acts and the sequence goes on", {"ESC[12", "CR", "3a"}, "ctl \\x0D | csi 123  a"},
    {"ESC cuts an open sequence", {"ESC[12", "ESC c"}, "csi 12  ? cut | esc   c"},
    {"CAN cancels an open sequence", {"ESC[12\x18" "a"}, "csi 12  ? cut | ctl \\x18 | a"},
    {"parameter byte after an intermediate", {"ESC[1 2x", "b"}, "csi 1 SP x malformed | b"},
    {"private marker in the middle", {"ESC[1?2x"}, "csi 1  x malformed"},
    {"graphic 8-bit byte cuts a sequence", {"ESC[1\xB1"}, "csi 1  ? cut | \\xB1"},
    {"escape then 8-bit byte", {"ESC\xB1"}, "esc   ? cut | \\xB1"},
    {"end of job inside a sequence", {"ESC[12;3"}, "csi 12,3  ? cut"},
    {"end of job inside a string", {"ESC P0J"}, "dcs 0  J [] cut"},
    {"string ended by another escape", {"ESC P0Jab", "ESC c"}, "dcs 0  J [ab] cut | esc   c"},
    {"huge parameter is clamped", {"ESC[123456789012a"}, "csi 99999999  a"},
};

TEST(LipsLexer, CommandForms) {
  for (const Case& c : kCommandForms) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expect, lex(bytesOf(c.job)));
  }
}

TEST(LipsLexer, ByteSplitInputGivesTheSameTokens) {
  std::mt19937 random(20240);
  for (const Case& c : kCommandForms) {
    SCOPED_TRACE(c.name);
    const std::string bytes = bytesOf(c.job);
    EXPECT_EQ(c.expect, lexByteByByte(bytes));
    for (int round = 0; round < 20 && bytes.size() > 1; ++round) {
      std::vector<size_t> cuts;
      for (size_t i = 1; i < bytes.size(); ++i)
        if (random() % 3 == 0) cuts.push_back(i);
      EXPECT_EQ(c.expect, lexInPieces(bytes, cuts));
    }
  }
}

TEST(LipsLexer, WithoutEightBitControlsC1BytesAreGraphic) {
  EXPECT_EQ("\\x9B | 7", lex("\x9B" "7", false));
  EXPECT_EQ("\\x8B", lex("\x8B", false));
}

TEST(LipsLexer, FixedBuffersDropWhatDoesNotFit) {
  std::string many = "ESC[";
  for (int i = 0; i < kMaxParams + 3; ++i) many += "1;";
  many += "1m";
  EXPECT_NE(std::string::npos, lex(bytesOf({many})).find("malformed"));

  std::string longData(kMaxStringData + 10, 'x');
  Collected out;
  LipsLexer lexer;
  lexer.context = &out;
  lexer.onToken = [](void* context, const LipsToken& t) {
    static_cast<Collected*>(context)->tokens.push_back(std::to_string(t.dataLength) + (t.dataTruncated ? " truncated" : "") +
                                                       (t.rawTruncated ? " raw truncated" : ""));
  };
  const std::string job = bytesOf({"ESC P2y" + longData, "ST"});
  lexerFeed(lexer, reinterpret_cast<const uint8_t*>(job.data()), job.size());
  EXPECT_EQ(std::to_string(kMaxStringData) + " truncated raw truncated", out.joined());
}

// The table covers every byte of every state that reaches it.
TEST(LipsLexer, EveryByteHasARule) {
  const LexState states[] = {LexState::ground,        LexState::escape,       LexState::escapeIntermediate,
                             LexState::sequenceEntry, LexState::sequenceParam, LexState::sequenceIntermediate,
                             LexState::sequenceIgnore, LexState::string};
  for (LexState state : states)
    for (int b = 0x20; b <= 0xFF; ++b) EXPECT_NE(nullptr, findLexRule(state, static_cast<uint8_t>(b))) << b;
}

}  // namespace
