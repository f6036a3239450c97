// Lexer for LIPS printer jobs: bytes in, tokens out, one byte at a time.
//
// The printer reads a job as ISO 2022 / ISO 6429 bytes:
//
//   ESC I.. F              escape sequence: intermediates I 0x20-0x2F, final F 0x30-0x7E
//                          (ESC n is LS2, ESC K partial line down, ESC c full reset, ...)
//   ESC [ P.. I.. F        control sequence: parameter bytes P 0x30-0x3F (digits, ';', ':',
//                          a private marker '<' '=' '>' '?' first), intermediates, final
//                          F 0x40-0x7E; "ESC[?7;300 I" is marker '?', parameters 7 and
//                          300, intermediate blank, final 'I'
//   ESC P P.. I.. F data ST
//                          device control string: like a control sequence, then data
//                          bytes up to the string terminator ST (ESC \)
//   0x9B, 0x90, 0x9C       the 8-bit forms of ESC [, ESC P and ST; the other bytes
//                          0x80-0x9F are C1 controls, passed on as ESC F with F = b - 0x40
//   0x00-0x1F, 0x7F        C0 controls; inside a sequence they act at once and the
//                          sequence goes on (CAN and SUB cancel it)
//   0x20-0x7E, 0xA0-0xFF   graphic bytes; pairing them into kanji is the printer's work
//
// The lexer keeps its state between calls, so a job may arrive in pieces cut anywhere:
// the tokens are the same. It allocates nothing; parameters, intermediates, string data
// and the raw bytes kept for the log live in fixed buffers, and what does not fit is
// dropped with a flag set.
#pragma once

#include <cstddef>
#include <cstdint>

enum class TokenKind : uint8_t {
  graphic,          // one graphic byte, in `final`
  control,          // one C0 control byte, in `final`
  escape,           // ESC I.. F
  controlSequence,  // ESC [ ... F
  deviceControl,    // ESC P ... F data ST
};

constexpr int kMaxParams = 16;
constexpr int kMaxIntermediates = 4;
constexpr int kMaxStringData = 256;
constexpr int kMaxRawBytes = 64;
// A parameter value stops growing here, so that no digit string overflows.
constexpr int32_t kMaxParamValue = 99999999;

struct LipsToken {
  TokenKind kind = TokenKind::graphic;
  uint8_t final = 0;
  uint8_t privateMarker = 0;  // '<' '=' '>' '?' or 0
  uint8_t intermediateCount = 0;
  uint8_t intermediates[kMaxIntermediates] = {};
  uint8_t paramCount = 0;
  int32_t params[kMaxParams] = {};  // -1 where a parameter is left out
  // Set when the sequence broke the syntax (parameter bytes after intermediates,
  // too many parameters or intermediates) or was cut off by ESC, CAN, SUB, a graphic
  // byte it cannot hold, or the end of the job. The printer executes none of these.
  bool malformed = false;
  bool cutOff = false;
  uint16_t dataLength = 0;
  uint8_t data[kMaxStringData] = {};
  bool dataTruncated = false;
  // The bytes of the sequence as received (controls acted on inside it excluded).
  uint16_t rawLength = 0;
  uint8_t raw[kMaxRawBytes] = {};
  bool rawTruncated = false;

  // Parameter i, or `fallback` when it is missing or left out.
  int32_t param(int i, int32_t fallback) const {
    return (i < paramCount && params[i] >= 0) ? params[i] : fallback;
  }
  bool hasIntermediates(const char* expected) const;
};

enum class LexState : uint8_t {
  ground,
  escape,
  escapeIntermediate,
  sequenceEntry,         // after ESC [ or ESC P
  sequenceParam,
  sequenceIntermediate,
  sequenceIgnore,        // broken syntax: wait for the final byte
  string,                // device control string data
  stringEscape,          // ESC inside the data: ST or the end of the string
};

using TokenHandler = void (*)(void* context, const LipsToken& token);

struct LipsLexer {
  LexState state = LexState::ground;
  bool inDeviceControl = false;  // the sequence being read is ESC P, not ESC [
  bool paramStarted = false;     // a parameter byte of the current parameter was read
  bool eightBitControls = true;  // 0x80-0x9F are C1 controls, not graphic bytes
  LipsToken token;
  TokenHandler onToken = nullptr;
  void* context = nullptr;
};

// Feeds `count` bytes; complete tokens go to lexer.onToken as they end.
void lexerFeed(LipsLexer& lexer, const uint8_t* bytes, size_t count);
// Ends the input: a sequence still open goes out marked cutOff.
void lexerFinish(LipsLexer& lexer);

// The row of the byte table that lexes `byte` in `state`; exposed for tests.
struct LexRule;
const LexRule* findLexRule(LexState state, uint8_t byte);
