// The settings record: every choice that shapes a print job.
//
// One process-wide instance, `settings`. Its member initialisers are the
// defaults; resetSettings() brings them back except for the field that
// outlives a reset (styleComment). Fields are signed 16-bit
// unless noted; AUTO in a numeric field means "derive it" (page geometry).
// Sizes are printer dots, margins millimetres, columns half-width cells.
#pragma once

#include <cstdint>

#include "platform/strings.h"

inline constexpr int16_t AUTO = -999;

// Paper size codes.
enum : int16_t {
  kPaperA3 = 12,
  kPaperA4 = 14,
  kPaperA5 = 16,
  kPaperHagaki = 18,  // postcard
  kPaperB4 = 24,
  kPaperB5 = 26,
  kPaperFree = 80,
};

// Typefaces: 80 plus a digit; the in-text command reaches 83..89 too.
enum : int16_t { kFontMincho = 80, kFontGothic = 81, kFontRoundGothic = 82 };

// Input kanji codes, numbered as the option language and the screens know
// them. UTF-8 and UTF-16 text is converted to Shift JIS before decoding;
// automatic, the default, decides the code per file from its bytes.
// Undecided is the decoder's state before the byte that tells (never a
// setting).
enum class InputCode : int16_t {
  undecided = 0,
  shiftJis = 1,
  jis = 2,
  euc = 3,
  utf8 = 4,
  automatic = 5,
  utf16 = 6,  // either byte order: its mark tells, else the text's zeros
};

// The forms of baseColor beyond a colour number 0..9.
inline constexpr int32_t kRgbColor = 0x1000000;   // + 0xRRGGBB
inline constexpr int32_t kGreyColor = 0x2000000;  // + per cent of grey, 0..100

struct PrintSettings {
  // Printer
  int16_t lipsLevel = 3;    // 2 LIPS II+, 3 LIPS III, 4 LIPS IV
  bool superFine = false;   // LIPS IV at 1200 dpi
  bool duplex = false;      // both sides (LIPS IV)
  bool colorPrint = false;  // colour printing (LIPS IV)
  // -1 none; 0..9 colour number; kGreyColor + p grey of p per cent;
  // kRgbColor + 0xRRGGBB an RGB colour.
  int32_t baseColor = -1;
  int16_t feedMode = 0;     // 0 auto, 1 manual, 2 lower, 3 upper cassette
  int16_t overlay = 0;      // 0 none, 1/2 register form, 3/4 print form, 5 both
  OwnedText printerName;    // "LPT1".."LPT9", or none for the local printer
  int16_t copies = 1;       // 1..999

  // Paper (always held in portrait; landscape swaps them in the geometry)
  int16_t paperCode = kPaperA4;
  int16_t paperWidthMm = 210;   // short edge; free size 100..297
  int16_t paperLengthMm = 297;  // long edge; free size 148..432
  bool landscape = false;

  // Characters and lines
  int16_t font = kFontMincho;
  bool vertical = false;         // vertical writing (tategaki), else horizontal
  int16_t letterSize = AUTO;     // dots, 10..420
  int16_t lineGap = AUTO;        // dots, -99..999
  int16_t columnGap = AUTO;      // dots added to each half-width cell, -99..999
  int16_t columnsPerLine = AUTO; // 0..372
  int16_t linesPerPage = AUTO;   // 0..263
  int16_t steps = 1;             // column blocks side by side, 1..4
  int16_t columnsPerStep = AUTO; // 0..200
  int16_t tabWidth = 8;          // columns, 0..80

  // Margins, mm
  int16_t topMarginMm = 10;      // 5..200
  int16_t bottomMarginMm = AUTO; // 6..200; AUTO counts as 6
  int16_t leftMarginMm = 10;     // 5..200
  int16_t rightMarginMm = AUTO;  // 6..200; AUTO counts as 6

  // Header and footer
  OwnedText headerFormat;        // none = no header
  OwnedText footerFormat;        // none = no footer
  int16_t headerMarginMm = 10;   // 0..99
  int16_t footerMarginMm = 10;   // 0..99
  bool zeroSuppress = false;     // a blank for a leading zero in dates and times
  bool kanjiNumerals = false;    // numbers as kanji in vertical writing
  bool fileNameUpper = false;
  bool fileNameLower = false;

  // Pages
  int16_t firstPageNumber = 1;   // -9..999
  int16_t rangeFirst = AUTO;     // first page to print, counted from 0
  int16_t rangeLast = AUTO;      // last page to print, counted from 0
  bool infoOnly = false;         // compose against the null device, report counts

  // Codes and markup
  InputCode kanjiCode = InputCode::automatic;
  bool newJis = true;            // kanji set announced: new JIS, else old JIS
  bool jisRoman = true;          // single-byte set announced: JIS Roman, else ASCII
  bool keisenJoin = false;       // draw box-drawing (keisen) characters as joined rules
  bool kinsoku = false;          // Japanese line-breaking rules
  int16_t commandPrefix = 0;     // byte that introduces markup; 0 none
  bool commandsEnabled = false;

  // Comment line of the last argument-list or style file; outlives
  // resetSettings.
  OwnedText styleComment;
};

extern PrintSettings settings;

// Stores every default except styleComment.
void resetSettings();
