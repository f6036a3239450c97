// Command texts are printf formats; ESC is the byte 0x1B, ST the two bytes
// ESC backslash. Nothing is sent between commands.
#include "lips/job_frame.h"

#include "settings/geometry.h"
#include "settings/settings.h"

#define ST ESC "\\"

namespace {

constexpr int kShiftIn = 0x0F;  // SI: back to the single-byte set (G0)

int16_t jobDpi() { return dpiTable[settings.lipsLevel]; }

void send(const PrinterHandle& h, bool viaLine, const char* format, ...) __attribute__((format(printf, 3, 4)));
void send(const PrinterHandle& h, bool viaLine, const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (viaLine)
    vprintToLine(h, format, args);
  else
    vprintToPrinter(h, format, args);
  va_end(args);
}

// The font of the character set in use: pitch as a hundred times the
// characters per inch, size in dots, no bold, typeface.
void sendFont(const PrinterHandle& h, int32_t pitch) {
  printToPrinter(h, ESC "[?%d K", static_cast<int>(pitch));     // pitch (SHS)
  printToPrinter(h, ESC "[%d C", geometry.letterDots);          // character size (GSS)
  setEmphasis(h, false, 0);                                     // bold off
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
  DecoderState& decoder = engine.decoder;

  printToPrinter(h, ESC "%%@");                                      // leave any other language
  printToPrinter(h, ESC "P%1d1;%d;1J" ST, s.lipsLevel, static_cast<int>(dpi));  // job start: level, dpi
  if (s.lipsLevel == 4) printToPrinter(h, ESC "[%1d\"p", s.colorPrint);  // colour mode
  printToPrinter(h, ESC "<");                                        // soft reset
  printToPrinter(h, ESC "[%1dq", s.feedMode);                        // paper supply
  printToPrinter(h, ESC "[?6 I");                                    // unit 1/100 mm
  printToPrinter(h, ESC "[%d", s.paperCode + s.landscape);           // paper size code
  if (s.paperCode == kPaperFree)                                     // free size: length, width in 1/100 mm
    printToPrinter(h, ";%ld;%ld", s.paperLengthMm * 100L, s.paperWidthMm * 100L);
  putPrinterByte('p', h);                                            // end of the paper size
  decoder.inputRomanSet = decoder.printerRomanSet = s.jisRoman;
  printToPrinter(h, ESC "(%c", s.jisRoman ? 'J' : 'B');              // G0: JIS Roman or ASCII
  printToPrinter(h, ESC ")I");                                       // G1: half-width katakana
  decoder.inputKanjiSet = decoder.printerKanjiSet = s.newJis;
  printToPrinter(h, ESC "$*,%1d", s.newJis ? 2 : 0);                 // G2: new or old JIS kanji
  printToPrinter(h, ESC "[?35l");
  selectDotUnit(h, false);                                           // unit dots
  sendFont(h, dpi * 200 / size);                                     // single-byte font
  printToPrinter(h, ESC "n");                                        // LS2: kanji set in use
  sendFont(h, dpi * 100 / size);                                     // kanji font
  putPrinterByte(kShiftIn, h);                                       // SI: single-byte set in use
  printToPrinter(h, ESC "[%d S", s.vertical);                        // writing direction (SPD)
  printToPrinter(h, ESC "[?29%c", s.vertical ? 'h' : 'l');           // vertical writing on or off
  selectDotUnit(h, false);                                           // unit dots
  printToPrinter(h, ESC "[%d;%d G", g.lineGapDots + size, singlePitch);      // spacing, single-byte (SPI)
  printToPrinter(h, ESC "n");                                        // LS2
  printToPrinter(h, ESC "[%d;%d G", g.lineGapDots + size, 2 * singlePitch);  // spacing, kanji (SPI)
  putPrinterByte(kShiftIn, h);                                       // SI
  printToPrinter(h, ESC "[?23h");
  printToPrinter(h, ESC "[?25h");
  printToPrinter(h, ESC "[0%%u");
  printToPrinter(h, ESC "[%dv", s.copies);                           // copies
  if (s.lipsLevel == 4) {
    printToPrinter(h, ESC "[%1d#x", s.duplex ? 2 : 0);               // both sides or one
    printToPrinter(h, ESC "[%1d#w", s.landscape == 1 ? 2 : 0);       // orientation
    setBaseColor(h, false, s.baseColor);                             // text colour
  }
  sendOverlay(h);                                                    // form overlay
  moveToTextOrigin(h, 0, 0);
  engine.page.lineBaseSize = engine.page.lineMaxSize = g.letterDots;
}

void endJob(const PrinterHandle& h) {
  putPrinterByte('\f', h);                        // eject the last page
  printToPrinter(h, ESC "P0J" ST);                // job end
  if (settings.overlay != 1 && settings.overlay != 2)
    printToPrinter(h, ESC "c");                   // full reset, unless a form is being registered
  printToPrinter(h, ESC "H");
}

void selectDotUnit(const PrinterHandle& h, bool viaLine) {
  if (settings.lipsLevel < 4)
    send(h, viaLine, ESC "[7 I");
  else
    send(h, viaLine, ESC "[?7;%d I", jobDpi());
}

void setEmphasis(const PrinterHandle& h, bool viaLine, int bold) {
  // Round-Gothic is drawn bold by its own weight parameters.
  const char* weight = settings.font == kFontRoundGothic ? (bold ? "2" : "2;2;2") : (bold ? "1" : "22");
  send(h, viaLine, ESC "[%sm", weight);
}

void setBaseColor(const PrinterHandle& h, bool viaLine, int32_t colour) {
  if (settings.lipsLevel != 4 || colour < 0) return;
  if (colour <= 0xFFFFFF) {
    send(h, viaLine, ESC "[0;%d%%p", static_cast<int>(colour));
  } else if (colour & 0x2000000) {
    // Grey in tenths of a per cent.
    send(h, viaLine, ESC "[?0;2;%d0%%p", static_cast<int>(colour & 0xFF));
  } else {
    // RGB, each part in thousandths.
    auto part = [colour](int shift) { return static_cast<int>(((colour >> shift) & 0xFF) * 1000 / 255); };
    send(h, viaLine, ESC "[?0;0;%d;%d;%d%%p", part(16), part(8), part(0));
  }
}

void moveToTextOrigin(const PrinterHandle& h, int32_t dxDots, int32_t dyMm) {
  const int size = geometry.letterDots;
  // The first baseline lies 63/300 inch below the top of the area.
  const int baseline = jobDpi() * 63 / 300;
  printToPrinter(h, ESC "[?6 I");                       // unit 1/100 mm
  printToPrinter(h, ESC "[11h");                        // positions in that unit
  printToPrinter(h, ESC "[%ld;%ldf",                    // absolute move, line first, 5 mm inside the margins
                 (settings.topMarginMm - 5L + dyMm) * 100, settings.leftMarginMm * 100L - 500);
  selectDotUnit(h, false);
  printToPrinter(h, ESC "[11h");
  printToPrinter(h, ESC "[%da", static_cast<int>(dxDots));  // right by dxDots
  selectDotUnit(h, false);
  printToPrinter(h, ESC "[11h");
  if (baseline > size)
    printToPrinter(h, ESC "[%dk", baseline - size);     // up to the baseline
  else
    printToPrinter(h, ESC "[%de", size - baseline);     // down to the baseline
  printToPrinter(h, ESC "[0;2t");
}
