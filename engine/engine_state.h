// The state of the text engine while it composes a job, grouped by how long
// it lives:
//
//   JobState        the whole job: what the printer holds, the total page
//                   count of the counting pass, what is said at the end.
//                   Made fresh by beginJob (job.h).
//   InputFileState  the file being printed, as headers and footers show it.
//                   Set for each file by setInputFile (input_file.h).
//   PassState       one pass over one file's text: decoder, reader,
//                   placement, page counters, line buffer, decorations,
//                   open commands and held bytes. Cleared with `= {}` at the
//                   start of every pass, so that nothing of one file, pass or
//                   print run reaches the next.
//
// One process-wide instance, `engine`. Numbers are signed 16-bit unless
// noted. Columns are half-width cells: a double-byte character takes two.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "engine/unicode_input.h"
#include "platform/text_stream.h"
#include "platform/utf16.h"
#include "settings/settings.h"

// Where the decoder stands in a double-byte character.
enum class ByteState : uint8_t {
  single,  // single-byte mode, or between characters
  first,   // the first byte of a double-byte character (or an EUC SS2) was read
  second,  // the second byte was read, or a JIS kanji-in has begun double-byte mode
};

// The character sets of JIS: which kanji set and which single-byte set.
struct CharacterSets {
  bool newJisKanji = true;  // new JIS (JIS X 0208-1983) kanji, else old JIS
  bool jisRoman = true;     // JIS Roman single bytes, else ASCII
};

// What becomes of the control bytes and escape sequences a text holds
// (text_controls.h).
enum class TextControls : uint8_t {
  obey,  // sent to the printer as the text holds them
  text,  // left out; counted in PassState::controlsLeftOut
};

// Characters of a file that printed as the geta mark 〓 (the printer has no
// code for them: what code page 932 lacks, and its user-defined characters).
struct GetaNote {
  std::string file;  // as the front end names it
  long characters = 0;
};

// Facts of the whole job.
struct JobState {
  // The sets the text announced last, and those designated at the printer:
  // both begin as the job start designates them and go on from file to file.
  CharacterSets textSets;
  CharacterSets printerSets;
  int16_t totalPages = 0;  // pageIndex reached by the last counting pass
  std::vector<GetaNote> getaNotes;
  TextControls textControls = TextControls::obey;  // as the front end began the job
};

// The file being printed, as headers and footers show it (%f, %F, %s, %t).
// Names are as long as the system makes them.
struct InputFileState {
  std::string inputFileName;   // name part of the path, or "( STDIN )"
  std::string inputDirectory;  // absolute directory; empty for standard input
  FileStatus inputFileStatus;  // size in bytes, modification time
  // The code the file is in when settings.kanjiCode is auto (decided from
  // its bytes, kept for the file), and the byte order of a UTF-16 text.
  InputCode decidedCode = InputCode::shiftJis;
  ByteOrder byteOrder = ByteOrder::bigEndian;
  // Another code read the file about as well as the one decided.
  bool closeDecision = false;
};

// Bits of DecoderState::jisShift, used while a JIS text is decoded.
enum : uint8_t {
  kKanaSet = 1,      // ESC ( I has designated half-width katakana
  kKanaShift = 2,    // SO has shifted to katakana
  kResumeKanji = 4,  // double-byte mode resumes at the next SI
};

// Kanji code decoding of the input.
struct DecoderState {
  InputCode detectedCode = InputCode::undecided;  // Shift JIS, JIS or EUC once decided
  ByteState byteState = ByteState::single;
  uint8_t jisShift = 0;  // kKanaSet | kKanaShift | kResumeKanji
};

// The text reader and its in-text commands.
struct ReaderState {
  static constexpr int kArgumentSize = 80;  // 79 characters and a NUL
  // Values of commandLetter besides a letter.
  static constexpr int16_t kNoCommand = 0;
  static constexpr int16_t kCommandBrace = -1;  // the prefix and '{' read, no letter yet

  int16_t previousByte = 0;  // the input byte handled before the current one
  // A byte held back by the composer: the prefix, the first byte of a
  // double-byte character, a '%' of a field line, the first character of a
  // horizontal pair. 0 = none.
  int16_t heldByte = 0;
  // The in-text command being read: kNoCommand, kCommandBrace, or its
  // letter while its argument is collected.
  int16_t commandLetter = kNoCommand;
  char commandArgument[kArgumentSize] = {};
  int16_t commandArgumentLength = 0;
  // While a header or footer line is rendered: the next byte of its format
  // text, where lookahead (escape sequences, comments) reads instead of the
  // input file. Null otherwise.
  const unsigned char* fieldText = nullptr;
};

// Placement of bytes into the line.
struct PlacementState {
  int16_t lineWidth = 0;       // columns used by the line so far
  int16_t pairSecondByte = 0;  // JIS cell byte of the double-byte character being placed
  bool halfLineFed = false;    // after an odd number of half line feeds
  uint16_t wraps = 0;          // lines wrapped in the pass so far (wrapping around)
};

// Where the line goes on the paper.
struct PageState {
  bool fieldMode = false;    // while a header or footer line is rendered
  int16_t lineCount = 0;     // lines completed in the current step
  int16_t stepIndex = 0;     // step on the page, from 0
  int16_t pageIndex = 0;     // page of the pass, from 0, printed or not
  bool pageEnabled = true;   // pageIndex lies in the range to print
  int16_t lineBaseSize = 0;  // character size in dots when the line began
  // Largest character size in dots used in the line; -1 while a header or
  // footer line is rendered, so that size changes in it do not count.
  int16_t lineMaxSize = 0;
};

// The line under construction (see line.h).
struct LineState {
  static constexpr int kSize = 512;  // a full line is flushed at this count
  // A field marker is written whole after a count of at most kSize - 1, so
  // its two value bytes may pass kSize.
  static constexpr int kMarkerValueBytes = 2;

  unsigned char lineBuffer[kSize + kMarkerValueBytes] = {};
  int16_t lineBufferCount = 0;
  // While the buffer holds the rest of a line whose start went out when the
  // buffer filled: that rest is neither indented nor moved down again.
  bool continuesLine = false;
};

// What the line feed of the next line end does.
enum class LineFeed : uint8_t {
  full,
  half,  // half a line: two of them make one line of the page
  none,  // the next line overprints this one
};

// The in-text decorations (prefix + letter). Toggles last until the line
// end at the latest; the marks apply to the current line (centre,
// right-align), the next line feed (half or none) or the next one or two
// characters (a horizontal pair in vertical writing).
struct DecorationState {
  bool underline = false;        // u
  bool doubleUnderline = false;  // d
  bool bold = false;             // f
  bool blink = false;            // a
  bool reverse = false;          // x
  bool attributeI = false;       // i: printer attribute ?9 / ?29
  bool attributeO = false;       // o: printer attribute ?7 / ?27
  bool attributeP = false;       // p: printer attribute ?5 / ?25
  bool attributeQ = false;       // q: printer attribute ?6 / ?26
  bool wide = false;             // w
  bool tall = false;             // l
  bool doubleSize = false;       // b
  bool halfSize = false;         // s
  bool raised = false;           // t: half size, moved up half a character
  bool centerLine = false;       // c
  bool rightAlignLine = false;   // r
  LineFeed nextLineFeed = LineFeed::full;  // h half, z none
  bool horizontalPairPending = false;      // k

  bool operator==(const DecorationState&) const = default;
};

// The settings that in-text commands may change, as the pass found them;
// put back at its end.
struct TextSettings {
  bool vertical = false;
  int16_t font = 0;
  int16_t letterSize = 0;
  int16_t lineGap = 0;
  int16_t columnGap = 0;
  int16_t tabWidth = 0;
  bool keisenJoin = false;
  bool commandsEnabled = false;
  bool kinsoku = false;
};

struct PassState {
  DecoderState decoder;
  ReaderState reader;
  PlacementState placement;
  PageState page;
  LineState line;
  DecorationState decoration;
  int16_t indentLeft = 0;   // columns, set by an in-text command
  int16_t indentRight = 0;  // columns
  bool unicode = false;     // the text goes through the UTF-8 and UTF-16 layer:
  UnicodeInput unicodeInput;
  // Control bytes and escape sequences of the text left out (text_controls.h),
  // a sequence counting once.
  long controlsLeftOut = 0;
  std::tm printTime = {};   // local time when the pass began
  TextSettings savedTextSettings;
};

struct EngineState {
  JobState job;
  InputFileState file;
  PassState pass;
};

extern EngineState engine;
