// The LIPS job frame: job start with the complete page and font set-up, job
// end, and the absolute move to the text origin.
//
// Values come from `settings` and `geometry`. A job is: startJob, any number
// of pages, endJob. startJob leaves the printer in the single-byte set (G0)
// with JIS Roman or ASCII as settings.jisRoman says and new or old JIS kanji
// as settings.newJis says, counting in dots, at the text origin.
#pragma once

#include <cstdint>

#include "lips/commands.h"
#include "lips/printer_channel.h"

// Sends the job start and the page, font and spacing set-up and moves to
// the text origin.
void startJob(const PrinterHandle& h);

// Ejects the last page and ends the job; the printer is reset unless a form
// is being registered (overlay 1 or 2).
void endJob(const PrinterHandle& h);

// Moves to the top-left of the text area, dxDots dots to the right and dyMm
// millimetres down, with the first baseline in place.
void moveToTextOrigin(const PrinterHandle& h, int32_t dxDots, int32_t dyMm);

// The commands of lips/commands.h for the job's settings and resolution.
Command dotUnit();
Command emphasis(bool bold);
Command baseColor(int32_t colour);
