// What the settings screens keep from one screen run to the next, for the
// whole run of the program, beside the settings themselves.
#pragma once

#include <cstdint>

// A printer or file name on the print screen: at most 16 bytes, a NUL, and
// one byte to spare.
inline constexpr int kOutputNameSize = 18;
inline constexpr int kOutputNameMaxBytes = 16;

struct SettingsScreenState {
  // Print screen.
  int16_t outputDestination = 0;  // 0 printer, 1 file, 2 output check only
  int16_t appendOutput = 0;       // file output: 0 overwrite, 1 append
  int16_t printerChoice = 0;      // 0 the local printer, 1..9 LPT1..LPT9
  char outputPrinterName[kOutputNameSize] = "";  // the printer name shown
  char outputFileName[kOutputNameSize] = "";

  // Options screen: the base colour as its fields show it.
  int16_t baseColorChoice = 0;  // colour number 0..7, 8 grey, 9 RGB
  int16_t greyPercent = 100;    // 0..100
  int16_t rgbRed = 0;           // 0..255 each
  int16_t rgbGreen = 0;
  int16_t rgbBlue = 0;
};

extern SettingsScreenState screenState;
