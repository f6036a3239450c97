// Page geometry: everything the layout needs to know about the printable
// area, derived from the settings and never edited directly.
//
// Integer arithmetic throughout: divisions truncate toward zero, products
// that can pass 16 bits are formed in 32 bits. Sizes are printer dots at the
// resolution of the LIPS level; a count of -1 means that nothing fits.
#pragma once

#include <cstdint>

#include "settings/settings.h"

struct PageGeometry {
  int16_t dpi = 300;            // the resolution of the LIPS level, dots per inch
  int16_t letterDots = 0;       // character height and full width
  int16_t lineGapDots = 0;      // gap between lines
  int16_t columnGapDots = 0;    // gap added to every half-width cell
  int16_t printWidthDots = 0;   // width of the text area
  int16_t printLengthDots = 0;  // length of the text area, header and footer included
  int16_t fitColumns = 0;       // half-width columns that fit across
  int16_t lineColumns = 0;      // fitColumns capped by columnsPerLine
  int16_t fitStepColumns = 0;   // columns of one step before the columnsPerStep cap
  int16_t stepColumns = 0;      // columns of one step: the width line breaking uses
  int16_t fitLines = 0;         // lines that fit, header and footer deducted
  int16_t pageLines = 0;        // fitLines capped by linesPerPage

  // Shown by the interactive settings screens only (computeDisplayGeometry).
  int16_t autoLetterDots = 0;
  int16_t autoLineGapDots = 0;
  int16_t autoColumnGapDots = 0;
  int16_t stepGapMm = 0;        // 32767 with one step
  int16_t printWidthMm = 0;
  int16_t printLengthMm = 0;
  int16_t fullWidthGapMm = 0;   // gap between two full-width characters
  int16_t lineGapMm = 0;
  int16_t rightMarginShownMm = 0;
  int16_t bottomMarginShownMm = 0;
};

extern PageGeometry geometry;

// The resolution of a LIPS level in dots per inch: 240 at LIPS II+, 300 at
// LIPS III, 600 at LIPS IV (1200 with superFine); -1 for no level.
int16_t dpiOf(int16_t lipsLevel, int16_t superFine);

// Fills paperWidthMm and paperLengthMm from paperCode for the fixed sizes;
// any other code (free size) leaves them as they are.
void setPaperDimensions(PrintSettings& s);
void setPaperDimensions();

// The page geometry of s. previous supplies what a one-step layout leaves
// unchanged (fitStepColumns) and the display values.
PageGeometry derivePageGeometry(const PrintSettings& s, const PageGeometry& previous);

// Recomputes `geometry` from `settings`.
void computePageGeometry();

// Millimetres of dots at the current resolution, rounded half away from zero.
int16_t dotsToMm(int32_t dots);

// For the settings screens: fixes the paper dimensions, recomputes the
// geometry and derives the millimetre figures the screens show.
void computeDisplayGeometry();
