// What the settings screens keep from one screen run to the next, for the
// whole run of the program, beside the settings themselves.
#pragma once

#include <cstdint>

// A printer or file name on the print screen: at most 16 bytes, a NUL, and
// one byte to spare.
inline constexpr int kOutputNameSize = 18;
inline constexpr int kOutputNameMaxBytes = 16;

// Where the print screen sends the job: the values of outputDestination.
inline constexpr int16_t kOutputToPrinter = 0;
inline constexpr int16_t kOutputToFile = 1;
inline constexpr int16_t kOutputCheckOnly = 2;

// The base colours beyond the colour numbers 0..7: the values of
// baseColorChoice.
inline constexpr int16_t kGreyChoice = 8;
inline constexpr int16_t kRgbChoice = 9;

struct SettingsScreenState {
  // Print screen.
  int16_t outputDestination = kOutputToPrinter;
  int16_t appendOutput = 0;       // file output: 0 overwrite, 1 append
  int16_t printerChoice = 0;      // 0 the local printer, 1..9 LPT1..LPT9
  char outputPrinterName[kOutputNameSize] = "";  // the printer name shown
  char outputFileName[kOutputNameSize] = "";

  // Options screen: the base colour as its fields show it.
  int16_t baseColorChoice = 0;  // colour number 0..7, kGreyChoice or kRgbChoice
  int16_t greyPercent = 100;    // 0..100
  int16_t rgbRed = 0;           // 0..255 each
  int16_t rgbGreen = 0;
  int16_t rgbBlue = 0;
};

extern SettingsScreenState screenState;
