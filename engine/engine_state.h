// The state of the text engine while it composes a job.
//
// One process-wide instance, `engine`, grouped by the stage that owns each
// field. Member initialisers are the values at program start; a pass over
// a file resets exactly the fields it lists (printFile), never the whole.
// Numbers are signed 16-bit unless noted. Columns are half-width cells: a
// double-byte character takes two.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/text_stream.h"

// The file being printed, as headers and footers show it (%f, %F, %s, %t);
// set per file by setInputFile. Names are as long as the system makes them.
struct InputFileState {
  std::string inputFileName;   // name part of the path, or "( STDIN )"
  std::string inputDirectory;  // absolute directory; empty for standard input
  FileStatus inputFileStatus;  // size in bytes, modification time
  // The code the file is in when settings.kanjiCode is auto: decided from
  // its first bytes, kept for the file (kCodeShiftJis .. kCodeUtf8).
  int16_t decidedCode = 1;
  // True while the text goes through the UTF-8 layer (set for each pass).
  bool utf8 = false;
};

// Bits of DecoderState::jisShift, used while a JIS text is decoded.
enum : int16_t {
  kKanaSet = 1,      // ESC ( I has designated half-width katakana
  kKanaShift = 2,    // SO has shifted to katakana
  kResumeKanji = 4,  // double-byte mode resumes at the next SI
};

// Kanji code decoding of the input and the character sets at the printer.
struct DecoderState {
  int16_t detectedCode = 0;  // 0 undecided, else kCodeShiftJis, kCodeJis, kCodeEuc
  // 0 single byte; 1 first byte of a double-byte character (or an EUC SS2)
  // read; 2 second byte read, or a JIS kanji-in has begun double-byte mode.
  int16_t byteState = 0;
  int16_t jisShift = 0;         // kKanaSet | kKanaShift | kResumeKanji
  int16_t inputKanjiSet = 1;    // announced by the text: 1 new JIS, 0 old JIS
  int16_t inputRomanSet = 1;    // announced by the text: 1 JIS Roman, 0 ASCII
  int16_t printerKanjiSet = 1;  // designated at the printer, as above
  int16_t printerRomanSet = 1;  // designated at the printer, as above
};

// The text reader and its in-text commands.
struct ReaderState {
  static constexpr int kArgumentSize = 80;  // 79 characters and a NUL

  int16_t previousByte = 0;  // the input byte handled before the current one
  // A byte held back by the composer: the prefix, the first byte of a
  // double-byte character, a '%' of a field line, the first character of a
  // horizontal pair. 0 = none.
  int16_t heldByte = 0;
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
  int16_t halfLineState = 0;   // 1 after an odd number of half line feeds
  // False: every byte goes through the stages, none through the plain run
  // (for tests that hold the two side by side).
  bool plainRuns = true;
};

// Where the line goes on the paper.
struct PageState {
  int16_t fieldMode = 0;     // 1 while a header or footer line is rendered
  int16_t lineCount = 0;     // lines completed in the current step
  int16_t stepIndex = 0;     // step on the page, from 0
  int16_t pageIndex = 0;     // page of the pass, from 0, printed or not
  int16_t pageEnabled = 1;   // 1 when pageIndex lies in the range to print
  int16_t lineBaseSize = 0;  // character size in dots when the line began
  // Largest character size in dots used in the line; -1 while a header or
  // footer line is rendered, so that size changes in it do not count.
  int16_t lineMaxSize = 0;
};

// The line under construction. A header or footer line carries field
// markers of three bytes: NUL, then the line width before the marker as
// width % 255 and width / 255.
struct LineState {
  static constexpr int kSize = 512;  // a full line is flushed at this count
  // A field marker is written whole after a count of at most kSize - 1, so
  // its two value bytes may pass kSize.
  static constexpr int kMarkerValueBytes = 2;

  unsigned char lineBuffer[kSize + kMarkerValueBytes] = {};
  int16_t lineBufferCount = 0;
  // 1 while the buffer holds the rest of a line whose start went out when
  // the buffer filled: that rest is neither indented nor moved down again.
  int16_t continuesLine = 0;
};

// The settings that in-text commands may change, as a pass found them.
struct TextSettings {
  int16_t vertical = 0;
  int16_t font = 0;
  int16_t letterSize = 0;
  int16_t lineGap = 0;
  int16_t columnGap = 0;
  int16_t tabWidth = 0;
  int16_t keisenJoin = 0;
  int16_t commandsEnabled = 0;
  int16_t kinsoku = 0;
  int16_t textCommandW = 0;
  int16_t textCommandJ = 0;
};

// Facts of the whole job.
struct JobState {
  int16_t totalPages = 0;  // pageIndex reached by the last counting pass
  std::tm printTime = {};  // local time when the printing pass began
  TextSettings savedTextSettings;  // put back at the end of each pass
};

struct EngineState {
  InputFileState file;
  DecoderState decoder;
  ReaderState reader;
  PlacementState placement;
  PageState page;
  LineState line;
  JobState job;
};

extern EngineState engine;
