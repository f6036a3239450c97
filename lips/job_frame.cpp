// Nothing is sent between the commands of the frame.
#include "lips/job_frame.h"

#include "settings/geometry.h"
#include "settings/settings.h"

namespace {

int16_t jobDpi() { return geometry.dpi; }

// The font of the character set in use: pitch as a hundred times the
// characters per inch, size in dots, no bold, typeface.
void sendFont(const PrinterHandle& h, int32_t pitch) {
  printToPrinter(h, ESC "[?%d K", static_cast<int>(pitch));     // pitch (SHS)
  printToPrinter(h, ESC "[%d C", geometry.letterDots);          // character size (GSS)
  sendCommand(h, emphasis(false));                              // bold off
  printToPrinter(h, ESC "[%dy", settings.font);                 // typeface
}

// Forms kept in the printer: register one, or print with one or both.
void sendOverlay(const PrinterHandle& h) {
  switch (settings.overlay) {
    case 1: case 2: printToPrinter(h, ESC "[1;%1d;1&s", settings.overlay - 1); break;
    case 3: case 4: printToPrinter(h, ESC "[1;%1d&w", settings.overlay - 3); break;
    case 5: printToPrinter(h, ESC "[1;0;1&w"); break;
    default: break;
  }
}

}  // namespace

void startJob(const PrinterHandle& h) {
  const PrintSettings& s = settings;
  const PageGeometry& g = geometry;
  const int32_t dpi = jobDpi();
  const int size = g.letterDots;
  const int singlePitch = size / 2 + g.columnGapDots;  // dots per half-width cell

  printToPrinter(h, ESC "%%@");                                      // leave any other language
  printToPrinter(h, ESC "P%1d1;%d;1J" ST, s.lipsLevel, static_cast<int>(dpi));  // job start: level, dpi
  if (s.lipsLevel == 4) printToPrinter(h, ESC "[%1d\"p", s.colorPrint ? 1 : 0);  // colour mode
  printToPrinter(h, ESC "<");                                        // soft reset
  printToPrinter(h, ESC "[%1dq", s.feedMode);                        // paper supply
  printToPrinter(h, ESC "[?6 I");                                    // unit 1/100 mm
  printToPrinter(h, ESC "[%d", s.paperCode + (s.landscape ? 1 : 0));  // paper size code: + 1 for landscape
  if (s.paperCode == kPaperFree)                                     // free size: length, width in 1/100 mm
    printToPrinter(h, ";%ld;%ld", s.paperLengthMm * 100L, s.paperWidthMm * 100L);
  putPrinterByte('p', h);                                            // end of the paper size
  printToPrinter(h, ESC "(%c", s.jisRoman ? 'J' : 'B');              // G0: JIS Roman or ASCII
  printToPrinter(h, ESC ")I");                                       // G1: half-width katakana
  printToPrinter(h, ESC "$*,%1d", s.newJis ? 2 : 0);                 // G2: new or old JIS kanji
  printToPrinter(h, ESC "[?35l");
  sendCommand(h, dotUnit());                                           // unit dots
  sendFont(h, dpi * 200 / size);                                     // single-byte font
  printToPrinter(h, ESC "%c", kLs2Final);                            // LS2: kanji set in use
  sendFont(h, dpi * 100 / size);                                     // kanji font
  putPrinterByte(kShiftIn, h);                                       // SI: single-byte set in use
  printToPrinter(h, ESC "[%d S", writingDirection(s.vertical));      // writing direction (SPD)
  printToPrinter(h, ESC "[?29%c", s.vertical ? 'h' : 'l');           // vertical writing on or off
  sendCommand(h, dotUnit());                                           // unit dots
  printToPrinter(h, ESC "[%d;%d G", g.lineGapDots + size, singlePitch);      // spacing, single-byte (SPI)
  printToPrinter(h, ESC "%c", kLs2Final);                            // LS2
  printToPrinter(h, ESC "[%d;%d G", g.lineGapDots + size, 2 * singlePitch);  // spacing, kanji (SPI)
  putPrinterByte(kShiftIn, h);                                       // SI
  printToPrinter(h, ESC "[?23h");
  printToPrinter(h, ESC "[?25h");
  printToPrinter(h, ESC "[0%%u");
  printToPrinter(h, ESC "[%dv", s.copies);                           // copies
  if (s.lipsLevel == 4) {
    printToPrinter(h, ESC "[%1d#x", s.duplex ? 2 : 0);               // both sides or one
    printToPrinter(h, ESC "[%1d#w", s.landscape ? 2 : 0);            // orientation
    sendCommand(h, baseColor(s.baseColor));                          // text colour
  }
  sendOverlay(h);                                                    // form overlay
  moveToTextOrigin(h, 0, 0);
}

void endJob(const PrinterHandle& h) {
  putPrinterByte(kFormFeed, h);                   // eject the last page
  printToPrinter(h, ESC "P0J" ST);                // job end
  if (settings.overlay != 1 && settings.overlay != 2)
    printToPrinter(h, ESC "c");                   // full reset, unless a form is being registered
  printToPrinter(h, ESC "H");
}

Command dotUnit() { return dotUnitCommand(settings.lipsLevel, jobDpi()); }

Command emphasis(bool bold) { return emphasisCommand(settings.font, bold); }

Command baseColor(int32_t colour) { return baseColorCommand(settings.lipsLevel, colour); }

void moveToTextOrigin(const PrinterHandle& h, int32_t dxDots, int32_t dyMm) {
  const int size = geometry.letterDots;
  // The first baseline lies 63/300 inch below the top of the area.
  const int baseline = jobDpi() * 63 / 300;
  printToPrinter(h, ESC "[?6 I");                       // unit 1/100 mm
  printToPrinter(h, ESC "[11h");                        // positions in that unit
  printToPrinter(h, ESC "[%ld;%ldf",                    // absolute move, line first, 5 mm inside the margins
                 (settings.topMarginMm - 5L + dyMm) * 100, settings.leftMarginMm * 100L - 500);
  sendCommand(h, dotUnit());
  printToPrinter(h, ESC "[11h");
  printToPrinter(h, ESC "[%da", static_cast<int>(dxDots));  // right by dxDots
  sendCommand(h, dotUnit());
  printToPrinter(h, ESC "[11h");
  if (baseline > size)
    printToPrinter(h, ESC "[%dk", baseline - size);     // up to the baseline
  else
    printToPrinter(h, ESC "[%de", size - baseline);     // down to the baseline
  printToPrinter(h, ESC "[0;2t");
}
