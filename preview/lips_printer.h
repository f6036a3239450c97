// The printer as the previewer models it: it takes the tokens of a LIPS job,
// keeps the state a page printer keeps (position, unit, character sets, fonts
// per set, attributes, colour, writing direction) and builds, page by page, a
// display list in device dots that the renderer draws and the layout log lists.
//
// Frame. Positions are dots of the job's resolution from the paper's top-left
// corner, x across and y down, on the sheet as it lies in the printer: vertical
// writing keeps this frame (its lines run across like horizontal ones) and only
// turns the glyphs, so that turning the sheet a quarter clockwise gives tategaki
// (vertical writing), columns from right to left.
//
// Character cell. A character of size S (dots) drawn at the point (x, y) fills
// the square from x to x + S across and from y - S to y down: the printer's
// baseline is the bottom of the cell. The next character goes `advance` dots on.
//
// Nothing here calls the operating system; feed bytes, then finish.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preview/lips_lexer.h"

// The printer prints nothing nearer the paper's edge than this; its absolute
// positions count from this inset.
constexpr double kPrintableInsetMm = 5;

// Rules the previewer infers where the printer's behaviour is not stated; each
// can be switched off to see what it changes.
struct InterpretOptions {
  // ESC[0;2t sets the left margin at the current point and CR returns there, so
  // each step's lines come back to their own step.
  bool marginReturn = true;
  // ESC[H;W B widens the advance by W percent as well as the glyph.
  bool scaleAdvance = true;
  // The blank the system sends right after the ESC[4 S that ends a horizontal pair
  // is absorbed.
  bool absorbPairBlank = true;
  // Bytes 0x80-0x9F are C1 controls (0x9B is ESC [).
  bool eightBitControls = true;
};

enum class CharSet : uint8_t { ascii, jisRoman, katakana, kanjiNew, kanjiOld, unknown };

enum class ItemKind : uint8_t {
  glyph,   // one character drawn
  space,   // a blank: moves on, draws nothing
  rule,    // a rule stroke (keisen)
  margin,  // ESC[0;2t: a text origin or a step's origin
  command, // a command understood that draws nothing (unit, font, move, paper, copies, ...)
  skip,    // a command or byte the previewer does not support: skipped and counted
  note,    // something the previewer inferred or replaced
};

// Attribute bits of a glyph (ESC[...m).
enum : uint16_t {
  kAttrUnderline = 1 << 0,        // 4
  kAttrDoubleUnderline = 1 << 1,  // 21
  kAttrBlink = 1 << 2,            // 5
  kAttrNegative = 1 << 3,         // 7
  kAttrPrivate5 = 1 << 4,         // ?5
  kAttrPrivate6 = 1 << 5,         // ?6
  kAttrPrivate7 = 1 << 6,         // ?7
  kAttrPrivate9 = 1 << 7,         // ?9
};

// Ink colour in thousandths of full red, green and blue.
struct InkColor {
  int16_t red = 0;
  int16_t green = 0;
  int16_t blue = 0;
  bool operator==(const InkColor&) const = default;
};

// Rule kinds and directions as the stroke command gives them.
enum : uint8_t { kRuleVerticalThrough = 1, kRuleHorizontalThrough = 3, kRuleArm = 4 };
enum : uint8_t { kDirectionUp = 1, kDirectionLeft = 3, kDirectionRight = 5, kDirectionDown = 7 };

struct DisplayItem {
  ItemKind kind = ItemKind::note;
  // glyph, space: the cell's left end and baseline; rule: the cell centre;
  // margin, command, skip, note: the current point.
  double x = 0;
  double y = 0;
  double size = 0;     // glyph: character size; rule: stroke width
  double advance = 0;  // glyph, space: how far the point moved on
  CharSet charSet = CharSet::unknown;
  uint16_t code = 0;     // the byte, or row << 8 | cell of a double-byte character
  char32_t unicode = 0;  // 0 for a row-12 rule code, drawn from its arms
  int16_t typeface = 0;  // as the job asked for it
  int16_t face = 0;      // 80 Mincho, 81 Gothic, 82 Round-Gothic: the one drawn
  bool bold = false;
  bool vertical = false;  // turned a quarter counter-clockwise, vertical form
  bool verticalWriting = false;  // placed in vertical writing, turned or not
  bool fullWidth = false;
  int16_t scaleHeight = 100;  // percent, on the sheet
  int16_t scaleWidth = 100;
  uint8_t pairIndex = 0;  // horizontal pair: this character's place in its cell
  uint8_t pairCount = 0;  // characters sharing the cell; 0 outside a pair
  double pairCell = 0;    // size of the shared cell in dots
  uint16_t attributes = 0;
  InkColor color;
  // rule
  uint8_t ruleKind = 0;
  uint8_t ruleDirection = 0;
  uint8_t ruleStyle = 0;  // 0 solid, 1 dotted, 2 dashed
  double armAcross = 0;   // arm length across: half the full-width pitch
  double armDown = 0;     // arm length down: half the line spacing
  // command, skip, note, margin: what it was, in command notation and words
  std::string text;

  bool operator==(const DisplayItem&) const = default;
};

struct PreviewPage {
  int number = 0;  // 1 for the first page ejected; 0 for a page never ejected
  bool ejected = false;
  bool vertical = false;  // holds glyphs of vertical writing
  int dpi = 300;
  double widthDots = 0;  // the sheet as it lies in the printer
  double heightDots = 0;
  std::string paperName;
  bool sizeFixed = false;  // something was drawn: later paper commands wait for the next page
  std::vector<DisplayItem> items;
};

struct PreviewJob {
  // Without a page sink every page, the last one possibly an unejected
  // trailer; with one only the page still open.
  std::vector<PreviewPage> pages;
  int ejectedCount = 0;
  int skippedCount = 0;
  int glyphCount = 0;
  bool started = false;  // a job start command came
  bool ended = false;    // the job end command came after the last job start
};

// Takes each page as it is ejected and, at the end of the job, the unejected
// trailer when it holds anything; the printer drops the page afterwards, so
// that a job of any length keeps one page in memory.
using PageSink = void (*)(void* context, const PreviewPage& page);

// Settings of one character set: the job sends each of them once for the
// single-byte set and once, after LS2, for the double-byte set.
struct CharFont {
  double size = 40;         // dots: height and full width of a character
  double advance = 22;      // dots from one character to the next
  double lineSpacing = 48;  // dots from one line to the next
  int16_t typeface = 80;
  bool bold = false;
  // The emphasis command came in the Round-Gothic form ("2", "2;2;2") rather
  // than the Mincho and Gothic one ("1", "22"); checked against the typeface in
  // force when a character is drawn, since the job sends it before the typeface.
  bool roundEmphasis = false;
  bool emphasisNoted = false;  // a mismatch was noted once in the log
  int16_t scaleHeight = 100;
  int16_t scaleWidth = 100;
};

// The horizontal pair of vertical writing: one or two single-byte characters
// set across one full-width cell.
struct HorizontalPair {
  bool active = false;
  int count = 2;
  double cell = 40;
  double cellStart = 0;
  int placed = 0;
};

enum class Shift : uint8_t { g0, g1, g2 };

struct PrinterState {
  int dpi = 300;
  int lipsLevel = 3;
  double unitDots = 1;         // dots per size unit (ESC[... I)
  bool positionsInUnits = false;  // ESC[11h: moves count in the size unit, not in characters
  double x = 0;
  double y = 0;
  double leftMargin = 0;  // where CR returns
  double topMargin = 0;   // where a new page starts
  double paperAcross = 0;  // dots
  double paperDown = 0;
  std::string paperName = "A4";
  CharSet g0 = CharSet::jisRoman;
  CharSet g1 = CharSet::katakana;
  CharSet g2 = CharSet::kanjiNew;
  Shift shift = Shift::g0;
  uint8_t pendingRow = 0;  // first byte of a double-byte character, awaiting its cell
  CharFont fonts[2];       // [0] single-byte sets, [1] double-byte set
  int direction = 0;       // ESC[n S: 0 horizontal, 4 vertical, 7 pair inside vertical
  bool verticalMode = false;  // ESC[?29h
  HorizontalPair pair;
  bool absorbBlank = false;
  uint16_t attributes = 0;
  InkColor color;
  int strokeWidth = 2;  // ESC[w;s;k{
  int strokeStyle = 0;
  int strokeKind = 1;
};

struct LipsPrinter {
  InterpretOptions options;
  PageSink pageSink = nullptr;
  void* sinkContext = nullptr;
  LipsLexer lexer;
  PrinterState state;
  PreviewJob job;
  bool started = false;
};

// Prepares a printer for a new job; call before the first feed. With a sink,
// pages go to it as they are finished instead of staying in printer.job.
void printerStart(LipsPrinter& printer, const InterpretOptions& options = {}, PageSink sink = nullptr,
                  void* sinkContext = nullptr);
// Feeds bytes of the job; they may be cut anywhere.
void printerFeed(LipsPrinter& printer, const void* bytes, size_t count);
// Ends the job: an open sequence is skipped, a page with something on it is
// ejected, an empty one is kept as an unejected trailer for the log.
void printerFinish(LipsPrinter& printer);

// Runs a whole job held in memory.
PreviewJob interpretJob(const std::string& bytes, const InterpretOptions& options = {});

// Whether bytes begin as a LIPS job of this system: the job start command
// (ESC P, level and resolution, J, ST), after the command that leaves any
// other printer language or without it. The start lies in the first
// kJobStartWindow bytes; more may be passed.
constexpr size_t kJobStartWindow = 256;
bool startsAsLipsJob(const void* bytes, size_t count);

// The bytes of a token in command notation ("ESC[7 I", "ESC P31;300;1J", "LF").
std::string notationOfToken(const LipsToken& token);

const char* charSetName(CharSet set);
const char* typefaceName(int face);
