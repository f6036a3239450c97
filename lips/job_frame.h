// The LIPS job frame: job start with the complete page and font set-up, job
// end, and the small commands the rest of the system reuses.
//
// Values come from `settings` and `geometry`; dpi is dpiTable[lipsLevel].
// A job is: startJob, any number of pages, endJob. startJob leaves the
// printer in the single-byte set (G0), counting in dots, at the text origin.
// Where a function takes viaLine, true sends through the line road (in order
// with buffered text) and false by the direct road.
#pragma once

#include <cstdint>

#include "lips/printer_channel.h"

// Sends the job start and the page, font and spacing set-up, seeds the
// character sets of engine.decoder and moves to the text origin.
void startJob(const PrinterHandle& h);

// Ejects the last page and ends the job; the printer is reset unless a form
// is being registered (overlay 1 or 2).
void endJob(const PrinterHandle& h);

// Makes positions and sizes count in printer dots.
void selectDotUnit(const PrinterHandle& h, bool viaLine);

// Bold on or off for the character set in use, in the typeface's own terms.
void setEmphasis(const PrinterHandle& h, bool viaLine, int bold);

// The colour of the text (LIPS IV only): a colour number 0..0xFFFFFF, a grey
// (0x2000000 + per cent) or an RGB colour (0x1000000 + 0xRRGGBB); a negative
// colour sends nothing.
void setBaseColor(const PrinterHandle& h, bool viaLine, int32_t colour);

// Moves to the top-left of the text area, dxDots dots to the right and dyMm
// millimetres down, with the first baseline in place.
void moveToTextOrigin(const PrinterHandle& h, int32_t dxDots, int32_t dyMm);
