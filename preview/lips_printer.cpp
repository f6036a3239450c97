#include "preview/lips_printer.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "preview/jis_table.h"

// Legend of the commands the printer model understands (CSI is ESC [):
//
//   CSI ? 6 SP I / CSI 7 SP I / CSI ? 7;D SP I   size unit: 1/100 mm, dots, 1/D inch
//   CSI 11 h / l                 positions in the size unit (else in characters)
//   CSI c p, CSI 80;L;W p        paper by code (odd code: landscape); free size
//   CSI y;x f                    absolute move: 5 mm + x across, 5 mm + y down and
//                                63/300 inch more down to the first baseline
//   CSI n a / j / e / k          move right, left, down, up (0 moves nothing)
//   CSI 0;2 t                    left and top margin at the current point
//   CR LF FF, ESC K / ESC L      return, line feed, new page; half line down / up
//   CSI S SP C                   character size           } each kept per character
//   CSI ? N SP K                 pitch: 100 * dpi / N dots } set: single-byte sets
//   CSI L;P SP G                 line spacing, advance     } while SI is in force,
//   CSI n y                      typeface 80, 81, 82       } the double-byte set
//   CSI ... m                    emphasis, underline, ...  } after LS2
//   CSI H;W SP B                 scale height and width, percent
//   ESC ( J / B, ESC ) I, ESC $ * , 2 / 0   designations; LS2 (ESC n), SO, SI; the
//                                old JIS kanji set (0) draws its codes as the
//                                1983 set holds those characters
//   CSI n SP S, CSI ? 29 h / l   writing direction 0, 4 (vertical), 7 (pair)
//   CSI n;S $ q                  a pair of n characters in a cell of size S
//   CSI w;s;k {, CSI d }         rule stroke setting, stroke in direction d
//   CSI 0;n % p, CSI ? 0;2;g % p, CSI ? 0;0;r;g;b % p   colour
//   ESC P n;dpi;1 J ... ST       job start (n = level * 10 + 1), ESC P 0 J ST job end
//
// Commands for the paper path and the job (copies, duplex, paper supply,
// overlays, the fixed set-up commands) are listed in the log and draw nothing.

namespace {

constexpr double kMmPerInch = 25.4;
constexpr char32_t kGetaMark = 0x3013;   // 〓, shown for a code with no character

constexpr bool isGlByte(uint8_t b) { return b >= 0x21 && b <= 0x7E; }
constexpr bool isKatakanaByte(uint8_t b) { return b >= 0xA1 && b <= 0xDF; }

struct Paper {
  int code;  // portrait code; the landscape one is code + 1
  const char* name;
  double widthMm;
  double lengthMm;
};

constexpr Paper kPapers[] = {
    {12, "A3", 297, 420},         {14, "A4", 210, 297},        {16, "A5", 148, 210},
    {18, "Hagaki", 100, 148},     {24, "B4", 257, 364},        {26, "B5", 182, 257},
    {28, "B6", 128, 182},         {30, "Letter", 215.9, 279.4}, {32, "Legal", 215.9, 355.6},
    {34, "Ledger", 279.4, 431.8}, {40, "Executive", 184.15, 266.7}, {50, "Envelope You4", 105, 235},
};
constexpr int kFreePaperCode = 80;

constexpr InkColor kColorNumbers[] = {
    {0, 0, 0},       {1000, 0, 0},    {0, 1000, 0},    {1000, 1000, 0},
    {0, 0, 1000},    {1000, 0, 1000}, {0, 1000, 1000}, {1000, 1000, 1000},
};

double mmToDots(const PrinterState& s, double mm) { return mm * s.dpi / kMmPerInch; }
double homeLeft(const PrinterState& s) { return mmToDots(s, kPrintableInsetMm); }
// The first baseline lies 63/300 inch below the top of the printable area.
double homeTop(const PrinterState& s) {
  return mmToDots(s, kPrintableInsetMm) + static_cast<double>(s.dpi * 63 / 300);
}

PreviewPage& openPage(LipsPrinter& p) { return p.job.pages.back(); }

CharFont& currentFont(PrinterState& s) { return s.fonts[s.shift == Shift::g2 ? 1 : 0]; }

void newPage(LipsPrinter& p) {
  PreviewPage page;
  page.dpi = p.state.dpi;
  page.widthDots = p.state.paperAcross;
  page.heightDots = p.state.paperDown;
  page.paperName = p.state.paperName;
  p.job.pages.push_back(std::move(page));
}

DisplayItem itemAtPoint(const LipsPrinter& p, ItemKind kind) {
  DisplayItem item;
  item.kind = kind;
  item.x = p.state.x;
  item.y = p.state.y;
  return item;
}

void addItem(LipsPrinter& p, DisplayItem item) {
  PreviewPage& page = openPage(p);
  if (item.kind == ItemKind::glyph || item.kind == ItemKind::rule) {
    page.sizeFixed = true;
    if (item.vertical) page.vertical = true;
  }
  if (item.kind == ItemKind::glyph) ++p.job.glyphCount;
  if (item.kind == ItemKind::skip) ++p.job.skippedCount;
  page.items.push_back(std::move(item));
}

void logToken(LipsPrinter& p, ItemKind kind, const LipsToken& t, const char* words) {
  DisplayItem item = itemAtPoint(p, kind);
  item.text = notationOfToken(t);
  if (words && *words) {
    item.text += ' ';
    item.text += words;
  }
  addItem(p, std::move(item));
}

void note(LipsPrinter& p, const std::string& words) {
  DisplayItem item = itemAtPoint(p, ItemKind::note);
  item.text = words;
  addItem(p, std::move(item));
}

bool hasDrawing(const PreviewPage& page) {
  for (const DisplayItem& item : page.items)
    if (item.kind == ItemKind::glyph || item.kind == ItemKind::rule) return true;
  return false;
}

// Hands a finished page to the sink, which takes it off the job.
void sendToSink(LipsPrinter& p) {
  if (!p.pageSink) return;
  p.pageSink(p.sinkContext, openPage(p));
  p.job.pages.pop_back();
}

// Ends the open page and opens the next at the top and left margins.
void ejectPage(LipsPrinter& p) {
  PreviewPage& page = openPage(p);
  page.number = ++p.job.ejectedCount;
  page.ejected = true;
  sendToSink(p);
  newPage(p);
  p.state.x = p.state.leftMargin;
  p.state.y = p.state.topMargin;
}

// A page takes the paper and resolution in force until something is drawn on it.
void refreshOpenPage(LipsPrinter& p) {
  if (p.job.pages.empty()) return;
  PreviewPage& page = openPage(p);
  if (page.sizeFixed) return;
  page.widthDots = p.state.paperAcross;
  page.heightDots = p.state.paperDown;
  page.paperName = p.state.paperName;
  page.dpi = p.state.dpi;
}

void setPaper(LipsPrinter& p, const char* name, double acrossMm, double downMm) {
  PrinterState& s = p.state;
  s.paperName = name;
  s.paperAcross = mmToDots(s, acrossMm);
  s.paperDown = mmToDots(s, downMm);
  refreshOpenPage(p);
}

// The printer as it stands after a reset or a job start at `dpi`: fonts scaled
// from their 300-dpi defaults, the point at the top-left of the printable area.
void resetPrinter(LipsPrinter& p, int dpi, int level) {
  PrinterState& s = p.state;
  std::string paperName = s.paperName;
  double across = s.paperAcross * dpi / s.dpi;
  double down = s.paperDown * dpi / s.dpi;
  s = {};
  s.dpi = dpi;
  s.lipsLevel = level;
  s.paperName = paperName;
  s.paperAcross = across;
  s.paperDown = down;
  for (CharFont& f : s.fonts) {
    f.size = f.size * dpi / 300;
    f.advance = f.advance * dpi / 300;
    f.lineSpacing = f.lineSpacing * dpi / 300;
  }
  s.fonts[1].advance *= 2;
  s.leftMargin = s.x = homeLeft(s);
  s.topMargin = s.y = homeTop(s);
  refreshOpenPage(p);
}

// ---- Characters ----------------------------------------------------------

bool writingVertically(const PrinterState& s) { return s.direction == 4 || s.direction == 7; }

DisplayItem glyphItem(LipsPrinter& p, CharFont& f, CharSet set, uint16_t code, char32_t unicode) {
  PrinterState& s = p.state;
  DisplayItem item = itemAtPoint(p, ItemKind::glyph);
  item.size = f.size;
  item.advance = f.advance * (p.options.scaleAdvance ? f.scaleWidth / 100.0 : 1.0);
  item.charSet = set;
  item.code = code;
  item.unicode = unicode;
  item.typeface = f.typeface;
  item.face = (f.typeface >= 80 && f.typeface <= 82) ? f.typeface : 80;
  item.bold = f.bold;
  item.scaleHeight = f.scaleHeight;
  item.scaleWidth = f.scaleWidth;
  item.attributes = s.attributes;
  item.color = s.color;
  item.verticalWriting = writingVertically(s);
  if (f.roundEmphasis != (item.face == 82) && !f.emphasisNoted) {
    f.emphasisNoted = true;
    note(p, f.roundEmphasis ? "Round-Gothic emphasis form under another typeface"
                            : "Mincho/Gothic emphasis form under Round-Gothic");
  }
  return item;
}

// Rule arms of a full-width cell at the current point, centred where a
// full-width character would be, with arms of half the pitch across and half
// the line spacing down so that neighbouring cells join.
DisplayItem ruleItem(const LipsPrinter& p, int kind, int direction, double width, int style) {
  const CharFont& f = p.state.fonts[1];
  DisplayItem item = itemAtPoint(p, ItemKind::rule);
  item.x = p.state.x + f.size / 2;
  item.y = p.state.y - f.size / 2;
  item.size = width;
  item.ruleKind = static_cast<uint8_t>(kind);
  item.ruleDirection = static_cast<uint8_t>(direction);
  item.ruleStyle = static_cast<uint8_t>(style);
  item.armAcross = f.advance * f.scaleWidth / 100.0 / 2;
  item.armDown = f.lineSpacing / 2;
  item.color = p.state.color;
  return item;
}

// A row-12 rule code: no font has it; its arms are drawn as strokes.
void addKeisenArms(LipsPrinter& p, const KeisenShape& shape) {
  static constexpr uint8_t kArmDirections[] = {kDirectionUp, kDirectionLeft, kDirectionRight,
                                               kDirectionDown};
  for (int i = 0; i < 4; ++i) {
    bool thin = shape.arms & (1 << i);
    bool thick = shape.arms & (1 << (i + 4));
    if (!thin && !thick) continue;
    addItem(p, ruleItem(p, kRuleArm, kArmDirections[i], keisenArmWidth(!thin, p.state.dpi), shape.style));
  }
}

void placeKanji(LipsPrinter& p, uint8_t row, uint8_t cell) {
  PrinterState& s = p.state;
  CharFont& f = s.fonts[1];
  uint16_t code = static_cast<uint16_t>(row << 8 | cell);
  char32_t unicode = 0;
  KeisenShape shape;
  bool drawnFromShape = isRow12Keisen(row, cell) && keisenShapeOf(row, cell, shape);
  if (!drawnFromShape) {
    uint16_t shown = s.g2 == CharSet::kanjiOld ? newJisOfOldJis(code) : code;
    unicode = jisToUnicode(static_cast<uint8_t>(shown >> 8), static_cast<uint8_t>(shown & 0xFF));
    if (!unicode) {
      char words[64];
      std::snprintf(words, sizeof words, "no character for JIS %04X: shown as U+3013", code);
      note(p, words);
      unicode = kGetaMark;
    }
  }
  if (drawnFromShape) addKeisenArms(p, shape);
  DisplayItem item = glyphItem(p, f, s.g2, code, unicode);
  item.fullWidth = true;
  item.vertical = writingVertically(s) && !isBoxDrawing(unicode) && !drawnFromShape;
  s.x += item.advance;
  addItem(p, std::move(item));
}

// The point after a horizontal pair's cell: one full-width pitch past its start.
void closePairCell(PrinterState& s) {
  const CharFont& f = s.fonts[1];
  s.x = s.pair.cellStart + f.advance * f.scaleWidth / 100.0;
}

// Places a character of a horizontal pair: the first of each cell starts it at
// the point, the last moves the point past it.
void takePairShare(PrinterState& s, DisplayItem& item) {
  int index = s.pair.placed % s.pair.count;
  if (index == 0) s.pair.cellStart = s.x;
  item.x = s.pair.cellStart;
  item.pairIndex = static_cast<uint8_t>(index);
  item.pairCount = static_cast<uint8_t>(s.pair.count);
  item.pairCell = s.pair.cell;
  ++s.pair.placed;
  if (s.pair.placed % s.pair.count == 0) closePairCell(s);
  item.advance = s.x - item.x;
}

// A single-byte character: in a horizontal pair it takes its share of the
// pair's cell, otherwise its own advance.
void placeSingle(LipsPrinter& p, CharSet set, uint16_t code, char32_t unicode) {
  PrinterState& s = p.state;
  CharFont& f = s.fonts[0];
  DisplayItem item = glyphItem(p, f, set, code, unicode);
  if (s.pair.active) {
    takePairShare(s, item);
    item.vertical = true;
  } else {
    s.x += item.advance;
  }
  addItem(p, std::move(item));
}

void placeSpace(LipsPrinter& p, const LipsToken& t) {
  PrinterState& s = p.state;
  const CharFont& f = s.fonts[0];
  DisplayItem item = itemAtPoint(p, ItemKind::space);
  item.size = f.size;
  item.advance = f.advance * (p.options.scaleAdvance ? f.scaleWidth / 100.0 : 1.0);
  item.code = t.final;
  item.charSet = s.g0;
  if (s.pair.active) {
    takePairShare(s, item);  // a blank inside a pair takes its share like a character
  } else {
    s.x += item.advance;
  }
  addItem(p, std::move(item));
}

char32_t singleByteUnicode(CharSet set, uint8_t b) {
  if (set == CharSet::katakana) return (b >= 0x21 && b <= 0x5F) ? 0xFF61 + (b - 0x21) : 0;
  if (set == CharSet::jisRoman) {
    if (b == 0x5C) return 0x00A5;  // YEN SIGN
    if (b == 0x7E) return 0x203E;  // OVERLINE
  }
  return b;
}

void placeUnknownByte(LipsPrinter& p, uint8_t b) {
  char words[64];
  std::snprintf(words, sizeof words, "no character for byte %02X: shown as U+3013", b);
  note(p, words);
  placeSingle(p, CharSet::unknown, b, kGetaMark);
}

void placeGraphic(LipsPrinter& p, const LipsToken& t) {
  PrinterState& s = p.state;
  uint8_t b = t.final;
  if (s.shift == Shift::g2 && isGlByte(b)) {
    // Double-byte set: bytes pair into row and cell; commands may stand between pairs.
    if (!s.pendingRow) {
      s.pendingRow = b;
      return;
    }
    uint8_t row = s.pendingRow;
    s.pendingRow = 0;
    placeKanji(p, row, b);
    return;
  }
  if (b == 0x20) {
    placeSpace(p, t);
    return;
  }
  if (isGlByte(b)) {
    CharSet set = s.shift == Shift::g1 ? s.g1 : s.g0;
    char32_t unicode = (set == CharSet::unknown) ? 0 : singleByteUnicode(set, b);
    if (!unicode) {
      placeUnknownByte(p, b);
      return;
    }
    placeSingle(p, set, b, unicode);
    return;
  }
  if (isKatakanaByte(b) && s.g1 == CharSet::katakana) {
    placeSingle(p, CharSet::katakana, b, singleByteUnicode(CharSet::katakana, b & 0x7F));
    return;
  }
  placeUnknownByte(p, b);
}

// ---- Controls ------------------------------------------------------------

void shiftTo(LipsPrinter& p, Shift shift) {
  if (p.state.pendingRow) {
    char words[64];
    std::snprintf(words, sizeof words, "row byte %02X without its cell byte dropped", p.state.pendingRow);
    note(p, words);
    p.state.pendingRow = 0;
  }
  p.state.shift = shift;
}

void control(LipsPrinter& p, const LipsToken& t) {
  PrinterState& s = p.state;
  switch (t.final) {
    case '\r':
      s.x = p.options.marginReturn ? s.leftMargin : homeLeft(s);
      logToken(p, ItemKind::command, t, "return");
      return;
    case '\n':
      s.y += currentFont(s).lineSpacing;
      logToken(p, ItemKind::command, t, "line feed");
      return;
    case '\f':
      logToken(p, ItemKind::command, t, "new page");
      ejectPage(p);
      return;
    case 0x0F:
      shiftTo(p, Shift::g0);
      logToken(p, ItemKind::command, t, "single-byte set");
      return;
    case 0x0E:
      shiftTo(p, Shift::g1);
      logToken(p, ItemKind::command, t, "katakana set");
      return;
    case 0x08:
      s.x -= currentFont(s).advance;
      logToken(p, ItemKind::command, t, "back space");
      return;
    default:
      logToken(p, ItemKind::skip, t, "control not supported");
      return;
  }
}

// ---- Commands ------------------------------------------------------------

// A handler returns the kind of log entry its command makes: command, margin,
// or skip for parameters it does not support.
using CommandHandler = ItemKind (*)(LipsPrinter&, const LipsToken&);

ItemKind doneIf(bool understood) { return understood ? ItemKind::command : ItemKind::skip; }

// Moves count in the size unit after ESC[11h, otherwise in characters and lines.
double acrossUnit(const PrinterState& s) {
  return s.positionsInUnits ? s.unitDots : s.fonts[s.shift == Shift::g2 ? 1 : 0].advance;
}
double downUnit(const PrinterState& s) {
  return s.positionsInUnits ? s.unitDots : s.fonts[s.shift == Shift::g2 ? 1 : 0].lineSpacing;
}

ItemKind selectSizeUnit(LipsPrinter& p, const LipsToken& t) {
  PrinterState& s = p.state;
  int n = t.param(0, 0);
  if (t.privateMarker == '?') {
    if (n == 6) {
      s.unitDots = s.dpi / 2540.0;  // 1/100 mm
      return ItemKind::command;
    }
    int per = t.param(1, 0);
    if (n == 7 && per > 0) {
      s.unitDots = static_cast<double>(s.dpi) / per;  // 1/per inch
      return ItemKind::command;
    }
    return ItemKind::skip;
  }
  // The standard size units 1-8 of control sequences, in millimetres (7, dots, is above).
  static constexpr double kUnitMm[] = {0, 1, 25.4 / 720, 0.03759, 0.0254, 25.4 / 1200, 0.001, 0, 0.03514};
  if (n == 7) {
    s.unitDots = 1;
    return ItemKind::command;
  }
  if (n >= 1 && n <= 8 && kUnitMm[n] > 0) {
    s.unitDots = mmToDots(s, kUnitMm[n]);
    return ItemKind::command;
  }
  return ItemKind::skip;
}

bool setMode(LipsPrinter& p, const LipsToken& t, bool on) {
  PrinterState& s = p.state;
  if (t.paramCount == 0) return false;
  for (int i = 0; i < t.paramCount; ++i) {
    int n = t.param(i, -1);
    if (t.privateMarker == '?') {
      if (n == 29) {
        s.verticalMode = on;
      } else if (n != 23 && n != 25 && n != 35) {
        return false;  // 23, 25, 35: fixed set-up modes that draw nothing
      }
    } else if (n == 11) {
      s.positionsInUnits = on;
    } else {
      return false;
    }
  }
  return true;
}
ItemKind setModeOn(LipsPrinter& p, const LipsToken& t) { return doneIf(setMode(p, t, true)); }
ItemKind setModeOff(LipsPrinter& p, const LipsToken& t) { return doneIf(setMode(p, t, false)); }

ItemKind paperSize(LipsPrinter& p, const LipsToken& t) {
  int code = t.param(0, -1);
  bool landscape = code % 2 == 1;
  int portraitCode = code - (landscape ? 1 : 0);
  if (portraitCode == kFreePaperCode) {
    // Free size: the two lengths in the size unit; the longer is the paper's
    // length, which runs across in landscape.
    double a = t.param(1, 0) * p.state.unitDots;
    double b = t.param(2, 0) * p.state.unitDots;
    if (a <= 0 || b <= 0) return ItemKind::skip;
    double length = a > b ? a : b;
    double width = a > b ? b : a;
    double toMm = kMmPerInch / p.state.dpi;
    setPaper(p, landscape ? "free size landscape" : "free size", (landscape ? length : width) * toMm,
             (landscape ? width : length) * toMm);
    return ItemKind::command;
  }
  for (const Paper& paper : kPapers) {
    if (paper.code != portraitCode) continue;
    std::string name = paper.name;
    if (landscape) name += " landscape";
    setPaper(p, name.c_str(), landscape ? paper.lengthMm : paper.widthMm,
             landscape ? paper.widthMm : paper.lengthMm);
    return ItemKind::command;
  }
  return ItemKind::skip;
}

ItemKind absoluteMove(LipsPrinter& p, const LipsToken& t) {
  PrinterState& s = p.state;
  s.y = homeTop(s) + t.param(0, 0) * downUnit(s);
  s.x = homeLeft(s) + t.param(1, 0) * acrossUnit(s);
  return ItemKind::command;
}

ItemKind absoluteAcross(LipsPrinter& p, const LipsToken& t) {
  p.state.x = homeLeft(p.state) + t.param(0, 0) * acrossUnit(p.state);
  return ItemKind::command;
}

ItemKind absoluteDown(LipsPrinter& p, const LipsToken& t) {
  p.state.y = homeTop(p.state) + t.param(0, 0) * downUnit(p.state);
  return ItemKind::command;
}

// Relative moves; a parameter of 0 moves nothing, a missing one moves one unit.
ItemKind moveRight(LipsPrinter& p, const LipsToken& t) {
  p.state.x += t.param(0, 1) * acrossUnit(p.state);
  return ItemKind::command;
}
ItemKind moveLeft(LipsPrinter& p, const LipsToken& t) {
  p.state.x -= t.param(0, 1) * acrossUnit(p.state);
  return ItemKind::command;
}
ItemKind moveDown(LipsPrinter& p, const LipsToken& t) {
  p.state.y += t.param(0, 1) * downUnit(p.state);
  return ItemKind::command;
}
ItemKind moveUp(LipsPrinter& p, const LipsToken& t) {
  p.state.y -= t.param(0, 1) * downUnit(p.state);
  return ItemKind::command;
}

ItemKind setMargins(LipsPrinter& p, const LipsToken& t) {
  PrinterState& s = p.state;
  int a = t.param(0, -1);
  int b = t.param(1, -1);
  if (a == 0 && b == 2) {
    s.leftMargin = s.x;
    s.topMargin = s.y;
    return ItemKind::margin;
  }
  return doneIf(a == 1 && b == 3);  // right and bottom margin: nothing to draw
}

ItemKind characterSize(LipsPrinter& p, const LipsToken& t) {
  double size = t.param(0, 0) * p.state.unitDots;
  if (size <= 0) return ItemKind::skip;
  currentFont(p.state).size = size;
  return ItemKind::command;
}

ItemKind pitch(LipsPrinter& p, const LipsToken& t) {
  int n = t.param(0, 0);
  if (t.privateMarker != '?' || n <= 0) return ItemKind::skip;
  currentFont(p.state).advance = 100.0 * p.state.dpi / n;
  return ItemKind::command;
}

ItemKind spacing(LipsPrinter& p, const LipsToken& t) {
  CharFont& f = currentFont(p.state);
  int line = t.param(0, -1);
  int advance = t.param(1, -1);
  if (line < 0 && advance < 0) return ItemKind::skip;
  if (line >= 0) f.lineSpacing = line * p.state.unitDots;
  if (advance >= 0) f.advance = advance * p.state.unitDots;
  return ItemKind::command;
}

ItemKind typeface(LipsPrinter& p, const LipsToken& t) {
  int n = t.param(0, -1);
  if (n < 80 || n > 89) return ItemKind::skip;
  currentFont(p.state).typeface = static_cast<int16_t>(n);
  currentFont(p.state).emphasisNoted = false;
  if (n > 82) note(p, "typeface " + std::to_string(n) + " drawn as Mincho");
  return ItemKind::command;
}

bool paramsAre(const LipsToken& t, std::initializer_list<int> expected) {
  if (t.paramCount != expected.size()) return false;
  int i = 0;
  for (int e : expected)
    if (t.param(i++, -1) != e) return false;
  return true;
}

ItemKind graphicRendition(LipsPrinter& p, const LipsToken& t) {
  PrinterState& s = p.state;
  CharFont& f = currentFont(s);
  if (t.privateMarker == '?') {
    static constexpr struct { int on, off; uint16_t bit; } kPrivate[] = {
        {5, 25, kAttrPrivate5}, {6, 26, kAttrPrivate6}, {7, 27, kAttrPrivate7}, {9, 29, kAttrPrivate9}};
    bool known = t.paramCount > 0;
    for (int i = 0; i < t.paramCount; ++i) {
      int n = t.param(i, -1);
      bool found = false;
      for (const auto& a : kPrivate) {
        if (n == a.on) s.attributes |= a.bit;
        if (n == a.off) s.attributes &= static_cast<uint16_t>(~a.bit);
        found = found || n == a.on || n == a.off;
      }
      known = known && found;
    }
    return doneIf(known);
  }
  f.emphasisNoted = false;
  // The Round-Gothic emphasis forms read as whole parameter lists.
  if (paramsAre(t, {2})) {
    f.bold = true;
    f.roundEmphasis = true;
    return ItemKind::command;
  }
  if (paramsAre(t, {2, 2, 2})) {
    f.bold = false;
    f.roundEmphasis = true;
    return ItemKind::command;
  }
  bool known = true;
  int count = t.paramCount ? t.paramCount : 1;
  for (int i = 0; i < count; ++i) {
    switch (t.param(i, 0)) {
      case 0: s.attributes = 0; f.bold = false; f.roundEmphasis = false; break;
      case 1: f.bold = true; f.roundEmphasis = false; break;
      case 22: f.bold = false; f.roundEmphasis = false; break;
      case 4: s.attributes = (s.attributes & ~kAttrDoubleUnderline) | kAttrUnderline; break;
      case 21: s.attributes = (s.attributes & ~kAttrUnderline) | kAttrDoubleUnderline; break;
      case 24: s.attributes &= static_cast<uint16_t>(~(kAttrUnderline | kAttrDoubleUnderline)); break;
      case 5: s.attributes |= kAttrBlink; break;
      case 25: s.attributes &= static_cast<uint16_t>(~kAttrBlink); break;
      case 7: s.attributes |= kAttrNegative; break;
      case 27: s.attributes &= static_cast<uint16_t>(~kAttrNegative); break;
      default: known = false; break;
    }
  }
  return doneIf(known);
}

ItemKind scale(LipsPrinter& p, const LipsToken& t) {
  int height = t.param(0, 100);
  int width = t.param(1, 100);
  if (height <= 0 || width <= 0 || height > 1000 || width > 1000) return ItemKind::skip;
  CharFont& f = currentFont(p.state);
  f.scaleHeight = static_cast<int16_t>(height);
  f.scaleWidth = static_cast<int16_t>(width);
  return ItemKind::command;
}

ItemKind direction(LipsPrinter& p, const LipsToken& t) {
  PrinterState& s = p.state;
  int n = t.param(0, 0);
  if (n != 0 && n != 4 && n != 7) return ItemKind::skip;
  if (n == 7) {
    s.pair.active = true;
    s.pair.placed = 0;
  } else if (s.pair.active) {
    if (s.pair.placed % s.pair.count != 0) closePairCell(s);
    s.pair.active = false;
    s.absorbBlank = (n == 4) && p.options.absorbPairBlank;
  }
  s.direction = n;
  return ItemKind::command;
}

ItemKind pairSetting(LipsPrinter& p, const LipsToken& t) {
  int count = t.param(0, 2);
  double cell = t.param(1, 0) * p.state.unitDots;
  if (count < 1 || count > 2) return ItemKind::skip;
  p.state.pair.count = count;
  p.state.pair.cell = cell > 0 ? cell : p.state.fonts[1].size;
  p.state.pair.placed = 0;
  return ItemKind::command;
}

ItemKind strokeSetting(LipsPrinter& p, const LipsToken& t) {
  int width = t.param(0, 2);
  int style = t.param(1, 0);
  int kind = t.param(2, 1);
  if (width <= 0 || style > 2 || (kind != kRuleVerticalThrough && kind != kRuleHorizontalThrough && kind != kRuleArm))
    return ItemKind::skip;
  p.state.strokeWidth = width;
  p.state.strokeStyle = style;
  p.state.strokeKind = kind;
  return ItemKind::command;
}

ItemKind stroke(LipsPrinter& p, const LipsToken& t) {
  int d = t.param(0, -1);
  if (d != kDirectionUp && d != kDirectionLeft && d != kDirectionRight && d != kDirectionDown) return ItemKind::skip;
  const PrinterState& s = p.state;
  addItem(p, ruleItem(p, s.strokeKind, d, s.strokeWidth, s.strokeStyle));
  return ItemKind::command;
}

ItemKind colorNumber(LipsPrinter& p, const LipsToken& t) {
  int n = t.param(1, -1);
  if (t.param(0, 0) != 0 || n < 0 || n >= static_cast<int>(std::size(kColorNumbers))) return ItemKind::skip;
  p.state.color = kColorNumbers[n];
  return ItemKind::command;
}

int16_t thousandths(int v) { return static_cast<int16_t>(v < 0 ? 0 : v > 1000 ? 1000 : v); }

ItemKind colorValue(LipsPrinter& p, const LipsToken& t) {
  if (t.privateMarker != '?' || t.param(0, 0) != 0) return ItemKind::skip;
  int space = t.param(1, -1);
  if (space == 2 && t.paramCount == 3) {
    // Grey as tenths of a per cent of ink: 1000 is black.
    int16_t level = thousandths(1000 - t.param(2, 0));
    p.state.color = {level, level, level};
    return ItemKind::command;
  }
  if (space == 0 && t.paramCount == 5) {
    p.state.color = {thousandths(t.param(2, 0)), thousandths(t.param(3, 0)), thousandths(t.param(4, 0))};
    return ItemKind::command;
  }
  return ItemKind::skip;
}

ItemKind designate(LipsPrinter& p, const LipsToken& t) {
  PrinterState& s = p.state;
  if (t.hasIntermediates("(")) {
    if (t.final == 'J' || t.final == 'H') s.g0 = CharSet::jisRoman;
    else if (t.final == 'B') s.g0 = CharSet::ascii;
    else if (t.final == 'I') s.g0 = CharSet::katakana;
    else return ItemKind::skip;
    return ItemKind::command;
  }
  if (t.hasIntermediates(")")) {
    if (t.final != 'I') return ItemKind::skip;
    s.g1 = CharSet::katakana;
    return ItemKind::command;
  }
  if (t.hasIntermediates("$*,")) {
    if (t.final == '2') s.g2 = CharSet::kanjiNew;
    else if (t.final == '0') s.g2 = CharSet::kanjiOld;
    else return ItemKind::skip;
    return ItemKind::command;
  }
  return ItemKind::skip;
}

ItemKind lockingShift2(LipsPrinter& p, const LipsToken&) {
  shiftTo(p, Shift::g2);
  return ItemKind::command;
}

ItemKind halfLineDown(LipsPrinter& p, const LipsToken&) {
  p.state.y += currentFont(p.state).lineSpacing / 2;
  return ItemKind::command;
}
ItemKind halfLineUp(LipsPrinter& p, const LipsToken&) {
  p.state.y -= currentFont(p.state).lineSpacing / 2;
  return ItemKind::command;
}
ItemKind lineUp(LipsPrinter& p, const LipsToken&) {
  p.state.y -= currentFont(p.state).lineSpacing;
  return ItemKind::command;
}

// Anything drawn on the open page is printed before the printer resets.
void ejectIfDrawn(LipsPrinter& p) {
  if (hasDrawing(openPage(p))) {
    note(p, "page ejected without a form feed");
    ejectPage(p);
  }
}

ItemKind fullReset(LipsPrinter& p, const LipsToken&) {
  ejectIfDrawn(p);
  resetPrinter(p, p.state.dpi, p.state.lipsLevel);
  return ItemKind::command;
}

ItemKind deviceControl(LipsPrinter& p, const LipsToken& t) {
  int first = t.param(0, 0);
  if (first == 0) {  // job end
    ejectIfDrawn(p);
    p.job.ended = p.job.started;
    return ItemKind::command;
  }
  int dpi = t.param(1, 300);
  if (first < 10 || dpi < 60 || dpi > 2400) return ItemKind::skip;
  ejectIfDrawn(p);
  resetPrinter(p, dpi, first / 10);
  p.job.started = true;
  p.job.ended = false;
  return ItemKind::command;
}

ItemKind understood(LipsPrinter&, const LipsToken&) { return ItemKind::command; }

struct CommandRule {
  TokenKind kind;
  uint8_t marker;
  const char* intermediates;
  uint8_t final;
  CommandHandler handler;
  const char* words;
};

constexpr TokenKind kCs = TokenKind::controlSequence;
constexpr TokenKind kEsc = TokenKind::escape;

// Every command the printer model knows, by marker, intermediates and final
// byte. A handler returns false for parameters it does not support.
constexpr CommandRule kCommands[] = {
    {kCs, 0, " ", 'I', selectSizeUnit, "size unit"},
    {kCs, '?', " ", 'I', selectSizeUnit, "size unit"},
    {kCs, 0, "", 'h', setModeOn, "set mode"},
    {kCs, '?', "", 'h', setModeOn, "set mode"},
    {kCs, 0, "", 'l', setModeOff, "reset mode"},
    {kCs, '?', "", 'l', setModeOff, "reset mode"},
    {kCs, 0, "", 'p', paperSize, "paper size"},
    {kCs, 0, "", 'f', absoluteMove, "absolute move"},
    {kCs, 0, "", 'H', absoluteMove, "absolute move"},
    {kCs, 0, "", '`', absoluteAcross, "absolute move across"},
    {kCs, 0, "", 'd', absoluteDown, "absolute move down"},
    {kCs, 0, "", 'a', moveRight, "move right"},
    {kCs, 0, "", 'j', moveLeft, "move left"},
    {kCs, 0, "", 'e', moveDown, "move down"},
    {kCs, 0, "", 'k', moveUp, "move up"},
    {kCs, 0, "", 't', setMargins, "margins"},
    {kCs, 0, " ", 'C', characterSize, "character size"},
    {kCs, '?', " ", 'K', pitch, "pitch"},
    {kCs, 0, " ", 'G', spacing, "line spacing and advance"},
    {kCs, 0, "", 'y', typeface, "typeface"},
    {kCs, 0, "", 'm', graphicRendition, "attributes"},
    {kCs, '?', "", 'm', graphicRendition, "attributes"},
    {kCs, 0, " ", 'B', scale, "scale"},
    {kCs, 0, " ", 'S', direction, "writing direction"},
    {kCs, 0, "$", 'q', pairSetting, "horizontal pair"},
    {kCs, 0, "", '{', strokeSetting, "rule stroke setting"},
    {kCs, 0, "", '}', stroke, "rule stroke"},
    {kCs, 0, "%", 'p', colorNumber, "colour"},
    {kCs, '?', "%", 'p', colorValue, "colour"},
    {kCs, 0, "\"", 'p', understood, "colour mode"},
    {kCs, 0, "", 'q', understood, "paper supply"},
    {kCs, 0, "", 'v', understood, "copies"},
    {kCs, 0, "#", 'x', understood, "duplex"},
    {kCs, 0, "#", 'w', understood, "binding"},
    {kCs, 0, "&", 's', understood, "register overlay"},
    {kCs, 0, "&", 'w', understood, "print overlay"},
    {kCs, 0, "%", 'u', understood, "set-up"},
    {kEsc, 0, "(", 0, designate, "designate G0"},
    {kEsc, 0, ")", 0, designate, "designate G1"},
    {kEsc, 0, "$*,", 0, designate, "designate G2"},
    {kEsc, 0, "", 'n', lockingShift2, "double-byte set"},
    {kEsc, 0, "", 'K', halfLineDown, "half line down"},
    {kEsc, 0, "", 'L', halfLineUp, "half line up"},
    {kEsc, 0, "", 'M', lineUp, "line up"},
    {kEsc, 0, "", 'c', fullReset, "full reset"},
    {kEsc, 0, "", 'H', understood, "set-up"},
    {kEsc, 0, "", '<', understood, "set-up"},
    {kEsc, 0, "%", '@', understood, "leave other printer languages"},
    {TokenKind::deviceControl, 0, "", 'J', deviceControl, "job start or end"},
};

const CommandRule* findCommand(const LipsToken& t) {
  for (const CommandRule& c : kCommands) {
    if (c.kind != t.kind || c.marker != t.privateMarker || !t.hasIntermediates(c.intermediates)) continue;
    if (c.final == 0 || c.final == t.final) return &c;
  }
  return nullptr;
}

void command(LipsPrinter& p, const LipsToken& t) {
  if (t.cutOff || t.malformed) {
    logToken(p, ItemKind::skip, t, t.cutOff ? "cut off" : "malformed");
    return;
  }
  const CommandRule* rule = findCommand(t);
  if (!rule) {
    logToken(p, ItemKind::skip, t, "unknown command");
    return;
  }
  ItemKind kind = rule->handler(p, t);
  std::string words = rule->words;
  if (kind == ItemKind::skip) words += ": parameters not supported";
  logToken(p, kind, t, words.c_str());
}

void onToken(void* context, const LipsToken& t) {
  LipsPrinter& p = *static_cast<LipsPrinter*>(context);
  PrinterState& s = p.state;
  if (s.absorbBlank) {
    s.absorbBlank = false;
    if (t.kind == TokenKind::graphic && t.final == 0x20) {
      note(p, "blank after a horizontal pair absorbed");
      return;
    }
  }
  switch (t.kind) {
    case TokenKind::graphic:
      placeGraphic(p, t);
      return;
    case TokenKind::control:
      control(p, t);
      return;
    case TokenKind::escape:
    case TokenKind::controlSequence:
    case TokenKind::deviceControl:
      command(p, t);
      return;
  }
}

}  // namespace

void printerStart(LipsPrinter& printer, const InterpretOptions& options, PageSink sink, void* sinkContext) {
  printer = {};
  printer.options = options;
  printer.pageSink = sink;
  printer.sinkContext = sinkContext;
  printer.lexer.eightBitControls = options.eightBitControls;
  printer.lexer.onToken = onToken;
  printer.state.paperAcross = mmToDots(printer.state, 210);
  printer.state.paperDown = mmToDots(printer.state, 297);
  resetPrinter(printer, printer.state.dpi, printer.state.lipsLevel);
  newPage(printer);
  printer.started = true;
}

void printerFeed(LipsPrinter& printer, const void* bytes, size_t count) {
  if (!printer.started) printerStart(printer);
  printer.lexer.context = &printer;
  lexerFeed(printer.lexer, static_cast<const uint8_t*>(bytes), count);
}

void printerFinish(LipsPrinter& printer) {
  if (!printer.started) printerStart(printer);
  printer.lexer.context = &printer;
  lexerFinish(printer.lexer);
  if (printer.state.pendingRow) shiftTo(printer, printer.state.shift);
  PreviewPage& page = openPage(printer);
  if (hasDrawing(page)) {
    note(printer, "job ends without a form feed: last page ejected");
    ejectPage(printer);
  }
  if (printer.job.pages.back().items.empty()) {
    printer.job.pages.pop_back();
  } else {
    sendToSink(printer);
  }
}

PreviewJob interpretJob(const std::string& bytes, const InterpretOptions& options) {
  LipsPrinter printer;
  printerStart(printer, options);
  printerFeed(printer, bytes.data(), bytes.size());
  printerFinish(printer);
  return std::move(printer.job);
}

namespace {

// The first tokens of a job, as startsAsLipsJob reads them.
struct JobStart {
  bool leaveSeen = false;  // ESC % @ came first
  bool decided = false;
  bool isJob = false;
};

// Whether a token is the job start command: ESC P, level * 10 + 1 and more
// parameters, J, and the string's end.
bool isJobStart(const LipsToken& t) {
  return t.kind == TokenKind::deviceControl && t.final == 'J' && t.privateMarker == 0 && t.hasIntermediates("") &&
         !t.malformed && !t.cutOff && t.param(0, 0) >= 10;
}

void judgeJobStart(void* context, const LipsToken& t) {
  JobStart& start = *static_cast<JobStart*>(context);
  if (start.decided) return;
  if (!start.leaveSeen && t.kind == TokenKind::escape && t.hasIntermediates("%") && t.final == '@') {
    start.leaveSeen = true;
    return;
  }
  start.decided = true;
  start.isJob = isJobStart(t);
}

}  // namespace

bool startsAsLipsJob(const void* bytes, size_t count) {
  JobStart start;
  LipsLexer lexer;
  lexer.onToken = judgeJobStart;
  lexer.context = &start;
  lexerFeed(lexer, static_cast<const uint8_t*>(bytes), count < kJobStartWindow ? count : kJobStartWindow);
  lexerFinish(lexer);
  return start.isJob;
}

std::string notationOfToken(const LipsToken& t) {
  if (t.kind == TokenKind::control) {
    switch (t.final) {
      case 0x00: return "NUL";
      case 0x0D: return "CR";
      case 0x0A: return "LF";
      case 0x0C: return "FF";
      case 0x0F: return "SI";
      default: break;
    }
  }
  if (t.kind == TokenKind::escape && t.rawLength == 2 && t.raw[0] == 0x1B && t.raw[1] == 'n') return "LS2";
  std::string out;
  for (int i = 0; i < t.rawLength; ++i) {
    uint8_t b = t.raw[i];
    if (b == 0x1B) {
      uint8_t next = i + 1 < t.rawLength ? t.raw[i + 1] : 0;
      if (next == '\\') {
        out += out.empty() ? "ST" : " | ST";
        ++i;
        continue;
      }
      out += "ESC";
      if ((next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z')) out += ' ';
    } else if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  if (t.rawTruncated) out += "...";
  return out;
}

const char* charSetName(CharSet set) {
  switch (set) {
    case CharSet::ascii: return "ascii";
    case CharSet::jisRoman: return "roman";
    case CharSet::katakana: return "katakana";
    case CharSet::kanjiNew: return "kanji";
    case CharSet::kanjiOld: return "old-kanji";
    case CharSet::unknown: return "unknown";
  }
  return "unknown";
}

const char* typefaceName(int face) {
  switch (face) {
    case 80: return "Mincho";
    case 81: return "Gothic";
    case 82: return "Round-Gothic";
    default: return "Mincho";
  }
}
