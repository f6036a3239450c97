// The numeric limits of the settings: the one table that the option parser,
// the in-text commands and the settings screens clamp and check against.
// Units as in PrintSettings: dots, millimetres, columns, lines, pages.
#pragma once

#include <cstdint>

struct NumericRange {
  int16_t low;
  int16_t high;

  constexpr int16_t clamp(int16_t value) const { return value < low ? low : value > high ? high : value; }
  constexpr bool contains(int value) const { return value >= low && value <= high; }
};

inline constexpr NumericRange kLetterSizeRange{10, 420};       // dots
inline constexpr NumericRange kLineGapRange{-99, 999};         // dots
inline constexpr NumericRange kColumnGapRange{-99, 999};       // dots
inline constexpr NumericRange kColumnsPerLineRange{0, 372};    // columns
inline constexpr NumericRange kLinesPerPageRange{0, 263};      // lines
inline constexpr NumericRange kStepsRange{1, 4};               // steps
inline constexpr NumericRange kColumnsPerStepRange{0, 200};    // columns
inline constexpr NumericRange kTabWidthRange{0, 80};           // columns
inline constexpr NumericRange kTopMarginRange{5, 200};         // mm
inline constexpr NumericRange kBottomMarginRange{6, 200};      // mm
inline constexpr NumericRange kLeftMarginRange{5, 200};        // mm
inline constexpr NumericRange kRightMarginRange{6, 200};       // mm
inline constexpr NumericRange kFieldMarginRange{0, 99};        // mm, header and footer
inline constexpr NumericRange kPaperWidthRange{100, 297};      // mm, free size
inline constexpr NumericRange kPaperLengthRange{148, 432};     // mm, free size
inline constexpr NumericRange kCopiesRange{1, 999};
inline constexpr NumericRange kFirstPageNumberRange{-9, 999};
inline constexpr NumericRange kOverlayRange{0, 5};             // outside it: none
// Pages to print as the user counts them, from 1; stored counted from 0.
inline constexpr NumericRange kPageRange{1, 999};
