#include "preview/renderer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "preview/glyph_fonts.h"
#include "preview/jis_table.h"

// Looks of what the printer model records (dots, s = character size):
//   underline          a line s/20 wide, s/12 below the cell; in vertical writing
//                      above the cell, which is its right side when read
//   double underline   two such lines
//   negative           the glyph in white on a cell filled with the ink
//   blink              a dashed frame around the cell
//   ?5                 the cell shaded light grey
//   ?6                 a dotted frame around the cell
//   ?7                 the glyph in outline, s/60 wide
//   ?9                 a grey shadow below and right of the glyph
//   bold               the glyph's outline stroked s/25 wide over its fill
// The printer's own looks of the attributes are not known here: each is drawn
// so that it shows and differs from the others.
//
// Rule strokes: solid; dotted as round dots two widths apart; dashed as dashes
// of four widths with gaps of two.

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr char32_t kGetaMark = 0x3013;

struct Canvas {
  cairo_t* cr;
  RenderResult& result;
  bool textLayer = false;  // a PDF: the characters of each line as searchable text
};

void warnOnce(Canvas& c, const std::string& text) {
  std::vector<std::string>& w = c.result.warnings;
  if (std::find(w.begin(), w.end(), text) == w.end()) w.push_back(text);
}

bool turnedForReading(const PreviewPage& page, const RenderOptions& o) { return o.readerView && page.vertical; }

// Size of the output page in dots of the job.
void outputSize(const PreviewPage& page, const RenderOptions& o, double& width, double& height) {
  bool turned = turnedForReading(page, o);
  width = turned ? page.heightDots : page.widthDots;
  height = turned ? page.widthDots : page.heightDots;
}

// From the sheet in the printer to the output page: scaled, and for the reader
// view turned a quarter clockwise (the sheet's left edge becomes the top).
void pageTransform(cairo_t* cr, const PreviewPage& page, const RenderOptions& o, double scale) {
  cairo_scale(cr, scale, scale);
  if (turnedForReading(page, o)) {
    cairo_translate(cr, page.heightDots, 0);
    cairo_rotate(cr, kPi / 2);
  }
}

void setInk(cairo_t* cr, const InkColor& ink) {
  cairo_set_source_rgb(cr, ink.red / 1000.0, ink.green / 1000.0, ink.blue / 1000.0);
}

void setStrokeStyle(cairo_t* cr, int style, double width) {
  cairo_set_line_width(cr, width);
  if (style == 1) {
    double dots[] = {0, 2 * width};
    cairo_set_dash(cr, dots, 2, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  } else if (style == 2) {
    double dashes[] = {4 * width, 2 * width};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  } else {
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  }
}

void drawRule(cairo_t* cr, const DisplayItem& r) {
  cairo_save(cr);
  setInk(cr, r.color);
  setStrokeStyle(cr, r.ruleStyle, r.size);
  double x0 = r.x, y0 = r.y, x1 = r.x, y1 = r.y;
  if (r.ruleKind == kRuleVerticalThrough) {
    y0 -= r.armDown;
    y1 += r.armDown;
  } else if (r.ruleKind == kRuleHorizontalThrough) {
    x0 -= r.armAcross;
    x1 += r.armAcross;
  } else {
    switch (r.ruleDirection) {
      case kDirectionUp: y1 -= r.armDown; break;
      case kDirectionLeft: x1 -= r.armAcross; break;
      case kDirectionRight: x1 += r.armAcross; break;
      default: y1 += r.armDown; break;
    }
  }
  // A through line ends flush with its cell so dashes and dots line up.
  if (r.ruleKind != kRuleArm && r.ruleStyle == 0) cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The glyph's cell on the sheet: from its point across by its advance (a
// pair's by its cell), and up by its scaled size.
void cellRect(const DisplayItem& g, double& x, double& y, double& w, double& h) {
  h = g.size * g.scaleHeight / 100.0;
  w = g.pairCount ? g.pairCell : g.advance;
  x = g.x;
  y = g.y - h;
}

void frameCell(cairo_t* cr, const DisplayItem& g, int style) {
  double x, y, w, h;
  cellRect(g, x, y, w, h);
  cairo_save(cr);
  setInk(cr, g.color);
  setStrokeStyle(cr, style, g.size / 40);
  cairo_rectangle(cr, x, y, w, h);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void fillCell(cairo_t* cr, const DisplayItem& g, double red, double green, double blue) {
  double x, y, w, h;
  cellRect(g, x, y, w, h);
  cairo_save(cr);
  cairo_set_source_rgb(cr, red, green, blue);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  cairo_restore(cr);
}

void underline(cairo_t* cr, const DisplayItem& g, bool twice) {
  double x, y, w, h;
  cellRect(g, x, y, w, h);
  double gap = g.size / 12;
  double width = g.size / 20;
  bool above = g.verticalWriting;  // the right side of the line when it is read
  cairo_save(cr);
  setInk(cr, g.color);
  cairo_set_line_width(cr, width);
  for (int i = 0; i < (twice ? 2 : 1); ++i) {
    double at = above ? y - gap - i * 2 * width : g.y + gap + i * 2 * width;
    cairo_move_to(cr, x, at);
    cairo_line_to(cr, x + w, at);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The frame in which the glyph is drawn upright with its baseline at y = 0, as
// a matrix from the glyph's space (dots) to the sheet: the cell's point, its
// scale, and for turned glyphs a quarter turn counter-clockwise about the
// cell's centre.
cairo_matrix_t glyphFrame(const DisplayItem& g, const LoadedFont& font, const GlyphChoice& choice) {
  const double s = g.size;
  cairo_matrix_t m;
  cairo_matrix_init_translate(&m, g.x, g.y);
  cairo_matrix_scale(&m, g.scaleWidth / 100.0, g.scaleHeight / 100.0);
  auto quarterTurnAbout = [&m](double centre) {
    cairo_matrix_translate(&m, centre, -centre);
    cairo_matrix_rotate(&m, -kPi / 2);
    cairo_matrix_translate(&m, -centre, centre);
  };
  if (g.pairCount) {
    const double c = g.pairCell;
    quarterTurnAbout(c / 2);
    double share = c / g.pairCount;
    cairo_matrix_translate(&m, g.pairIndex * share + (share - choice.advanceEm * s) / 2, -(c - s) / 2);
  } else if (g.vertical) {
    quarterTurnAbout(s / 2);
  }
  cairo_matrix_translate(&m, 0, -font.emBottom * s);
  return m;
}

// Glyphs that share a font, a glyph matrix and an ink go to cairo as one run:
// a PDF then holds one text object a run rather than one a glyph, and cairo's
// page analysis merges one region a run (thousands a page otherwise).
//
// The drawn glyphs carry no text: in a PDF each run is marked as standing
// for the empty text, and the text layer (below) carries the characters.
struct GlyphRun {
  int font = -1;
  cairo_matrix_t matrix = {};  // font matrix: the glyph frame's linear part times the size
  InkColor ink;
  std::vector<cairo_glyph_t> glyphs;
};

bool sameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
  constexpr double kEpsilon = 1e-9;
  return std::fabs(a.xx - b.xx) < kEpsilon && std::fabs(a.yx - b.yx) < kEpsilon &&
         std::fabs(a.xy - b.xy) < kEpsilon && std::fabs(a.yy - b.yy) < kEpsilon;
}

// Shows glyphs as one cluster of no text: cairo marks them in a PDF as
// standing for nothing, so that text extraction skips them.
void showWithoutText(cairo_t* cr, const cairo_glyph_t* glyphs, int count) {
  cairo_text_cluster_t cluster = {0, count};
  cairo_show_text_glyphs(cr, "", 0, glyphs, count, &cluster, 1, static_cast<cairo_text_cluster_flags_t>(0));
}

void flushRun(cairo_t* cr, GlyphRun& run) {
  if (run.glyphs.empty()) return;
  cairo_save(cr);
  cairo_set_font_face(cr, loadedFont(run.font).cairoFace);
  cairo_set_font_matrix(cr, &run.matrix);
  setInk(cr, run.ink);
  showWithoutText(cr, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
  cairo_restore(cr);
  run.glyphs.clear();
}

// Adds one glyph to the run, after drawing the run so far if it differs.
void addToRun(cairo_t* cr, GlyphRun& run, int font, const cairo_matrix_t& frame, double size, const InkColor& ink,
              unsigned glyph) {
  cairo_matrix_t matrix = frame;
  matrix.x0 = matrix.y0 = 0;
  cairo_matrix_scale(&matrix, size, size);
  if (!run.glyphs.empty() && (run.font != font || !sameMatrix(run.matrix, matrix) || !(run.ink == ink)))
    flushRun(cr, run);
  run.font = font;
  run.matrix = matrix;
  run.ink = ink;
  run.glyphs.push_back({glyph, frame.x0, frame.y0});
}

// A glyph whose looks take more than its ink: drawn alone, in the order of
// its layers (cell fill, shadow, glyph, outline).
void drawDecoratedGlyph(cairo_t* cr, const DisplayItem& g, const LoadedFont& font, const cairo_matrix_t& frame,
                        unsigned index) {
  cairo_save(cr);
  cairo_transform(cr, &frame);
  cairo_set_font_face(cr, font.cairoFace);
  cairo_set_font_size(cr, g.size);
  cairo_glyph_t glyph = {index, 0, 0};
  if (g.attributes & kAttrPrivate9) {
    cairo_save(cr);
    cairo_translate(cr, g.size / 16, g.size / 16);
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_glyph_path(cr, &glyph, 1);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  bool hollow = g.attributes & kAttrPrivate7;
  if ((g.attributes & kAttrNegative) || hollow) {
    cairo_set_source_rgb(cr, 1, 1, 1);
  } else {
    setInk(cr, g.color);
  }
  showWithoutText(cr, &glyph, 1);
  if (g.bold || hollow) {
    cairo_glyph_path(cr, &glyph, 1);
    cairo_set_line_width(cr, g.size / (hollow && !g.bold ? 60 : 25));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setInk(cr, (g.attributes & kAttrNegative) ? InkColor{1000, 1000, 1000} : g.color);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void drawGlyph(Canvas& c, GlyphRun& run, const DisplayItem& g) {
  if (g.unicode == 0) return;  // a row-12 rule code: its arms are rule items
  cairo_t* cr = c.cr;
  bool plain = !g.bold && g.attributes == 0;
  if (!plain) flushRun(cr, run);
  if (g.attributes & kAttrPrivate5) fillCell(cr, g, 0.85, 0.85, 0.85);
  if (g.attributes & kAttrNegative) fillCell(cr, g, g.color.red / 1000.0, g.color.green / 1000.0, g.color.blue / 1000.0);

  bool blank = g.unicode == 0x20 || g.unicode == 0x3000;
  if (!blank) {
    int index = fontIndexOf(g.face);
    const LoadedFont& wanted = loadedFont(index);
    if (!wanted.found)
      warnOnce(c, std::string("no ") + typefaceName(g.face) + " font (" + wanted.family +
                      ") found: drawn with another typeface; Debian package " + fontPackage(index));
    GlyphChoice choice = chooseGlyph(index, g.unicode, g.vertical && g.fullWidth);
    if (choice.font < 0) {
      std::vector<char32_t>& missing = c.result.missing;
      if (std::find(missing.begin(), missing.end(), g.unicode) == missing.end()) missing.push_back(g.unicode);
      choice = chooseGlyph(index, kGetaMark, false);
    }
    if (choice.font >= 0) {
      const LoadedFont& font = loadedFont(choice.font);
      cairo_matrix_t frame = glyphFrame(g, font, choice);
      if (plain) {
        addToRun(cr, run, choice.font, frame, g.size, g.color, choice.glyph);
      } else {
        drawDecoratedGlyph(cr, g, font, frame, choice.glyph);
      }
    } else {
      warnOnce(c, "no font found for the typefaces: characters not drawn");
    }
  }
  if (g.attributes & kAttrUnderline) underline(cr, g, false);
  if (g.attributes & kAttrDoubleUnderline) underline(cr, g, true);
  if (g.attributes & kAttrBlink) frameCell(cr, g, 2);
  if (g.attributes & kAttrPrivate6) frameCell(cr, g, 1);
}

// ---- The text layer of a PDF ---------------------------------------------
//
// Text extraction, and a viewer's search, joins characters into words by the
// gaps between their boxes, a box being as wide as its glyph. The printer's
// pitch leaves gaps between the characters of one line that read as word
// breaks, and the turned glyphs of vertical writing read across their line.
// So the drawn glyphs carry no text, and each line is drawn once more, first
// and in white, so that paper and ink hide it: each character upright along
// its line, stretched across from its point to where the next one starts.
// The boxes touch, and the line reads as its text whatever the pitch; the
// drawn glyphs stay where the printer puts them. (A glyph without ink cannot
// carry the text: cairo leaves out what draws nothing.)

// One character of the layer: across from x0 to x1 (dots), its cell's bottom
// at `baseline`, `height` high.
struct TextCell {
  double x0 = 0;
  double x1 = 0;
  double baseline = 0;
  double height = 0;
  char32_t c = 0;
};

// A glyph as a cell of the layer; false for what has no ink (blanks, and
// the rule codes drawn as strokes). A character of a horizontal pair takes
// its share of the pair's cell; the last one reaches to the point after it.
bool textCellOf(const DisplayItem& item, TextCell& cell) {
  if (item.kind != ItemKind::glyph || item.unicode == 0 || item.unicode == 0x20 || item.unicode == 0x3000)
    return false;
  cell.c = item.unicode;
  cell.baseline = item.y;
  cell.height = item.size * item.scaleHeight / 100.0;
  cell.x0 = item.x;
  cell.x1 = item.x + item.advance;
  if (item.pairCount) {
    double share = item.pairCell / item.pairCount;
    cell.x0 = item.x + item.pairIndex * share;
    if (item.pairIndex + 1 < item.pairCount) cell.x1 = cell.x0 + share;
  }
  return true;
}

// Whether `next` goes on where `cell` ends: right after it across, and on
// its line (a raised or lowered character, as a superscript, stays on it).
bool continuesLine(const TextCell& cell, const TextCell& next) {
  constexpr double kSlack = 0.5;  // dots
  return std::fabs(next.x0 - cell.x1) < kSlack &&
         std::fabs(next.baseline - cell.baseline) < std::max(cell.height, next.height);
}

// Draws cells [first, last), one piece of a line, on the first one's
// baseline and at the greatest height among them, so that extraction sees
// one line in one size.
void drawTextCells(Canvas& c, const std::vector<TextCell>& cells, size_t first, size_t last) {
  constexpr double kNarrowest = 1;  // dots: a cell of no width still gets a box
  double height = 0;
  for (size_t i = first; i < last; ++i) height = std::max(height, cells[i].height);
  const double baseline = cells[first].baseline;
  GlyphRun run;
  std::vector<cairo_text_cluster_t> clusters;
  std::string text;
  auto flush = [&] {
    if (run.glyphs.empty()) return;
    cairo_save(c.cr);
    cairo_set_font_face(c.cr, loadedFont(run.font).cairoFace);
    cairo_set_font_matrix(c.cr, &run.matrix);
    cairo_set_source_rgb(c.cr, 1, 1, 1);
    cairo_show_text_glyphs(c.cr, text.data(), static_cast<int>(text.size()), run.glyphs.data(),
                           static_cast<int>(run.glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                           static_cast<cairo_text_cluster_flags_t>(0));
    cairo_restore(c.cr);
    run.glyphs.clear();
    clusters.clear();
    text.clear();
  };
  for (size_t i = first; i < last; ++i) {
    const TextCell& cell = cells[i];
    GlyphChoice choice = chooseGlyph(kMincho, cell.c, false);
    if (choice.font < 0) choice = chooseGlyph(kMincho, kGetaMark, false);
    if (choice.font < 0) continue;
    // Stretched so that the glyph's advance fills the cell.
    double width = std::max(cell.x1 - cell.x0, kNarrowest) / (choice.advanceEm > 0 ? choice.advanceEm : 1);
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, width, height);
    if (!run.glyphs.empty() && (run.font != choice.font || !sameMatrix(run.matrix, matrix))) flush();
    run.font = choice.font;
    run.matrix = matrix;
    run.glyphs.push_back({choice.glyph, cell.x0, baseline - loadedFont(choice.font).emBottom * height});
    std::string utf8 = utf8Of(cell.c);
    clusters.push_back({static_cast<int>(utf8.size()), 1});
    text += utf8;
  }
  flush();
}

void drawTextLayer(Canvas& c, const PreviewPage& page) {
  std::vector<TextCell> cells;
  for (const DisplayItem& item : page.items) {
    TextCell cell;
    if (textCellOf(item, cell)) cells.push_back(cell);
  }
  size_t start = 0;
  for (size_t i = 1; i <= cells.size(); ++i) {
    if (i < cells.size() && continuesLine(cells[i - 1], cells[i])) continue;
    drawTextCells(c, cells, start, i);
    start = i;
  }
}

void crosshair(cairo_t* cr, double x, double y, double arm, double red, double green, double blue) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, red, green, blue);
  cairo_set_line_width(cr, arm / 12);
  cairo_move_to(cr, x - arm, y);
  cairo_line_to(cr, x + arm, y);
  cairo_move_to(cr, x, y - arm);
  cairo_line_to(cr, x, y + arm);
  cairo_stroke(cr);
  cairo_arc(cr, x, y, arm / 3, 0, 2 * kPi);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The printable area (5 mm in from every edge), the page's text origin (its
// first margin point, red) and each step's origin (the further ones, green).
void drawGuides(cairo_t* cr, const PreviewPage& page) {
  double inset = kPrintableInsetMm * page.dpi / 25.4;
  double unit = page.dpi / 150.0;
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0.2, 0.4, 1.0);
  cairo_set_line_width(cr, unit);
  double dashes[] = {6 * unit, 4 * unit};
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_rectangle(cr, inset, inset, page.widthDots - 2 * inset, page.heightDots - 2 * inset);
  cairo_stroke(cr);
  cairo_restore(cr);
  bool first = true;
  for (const DisplayItem& item : page.items) {
    if (item.kind != ItemKind::margin) continue;
    if (first) {
      crosshair(cr, item.x, item.y, 12 * unit, 0.9, 0.1, 0.1);
    } else {
      crosshair(cr, item.x, item.y, 9 * unit, 0.1, 0.6, 0.2);
    }
    first = false;
  }
}

void drawPage(Canvas& c, const PreviewPage& page, const RenderOptions& o) {
  cairo_font_options_t* fontOptions = cairo_font_options_create();
  cairo_font_options_set_hint_style(fontOptions, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(fontOptions, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(c.cr, fontOptions);
  cairo_font_options_destroy(fontOptions);
  if (c.textLayer) drawTextLayer(c, page);
  GlyphRun run;
  for (const DisplayItem& item : page.items) {
    if (item.kind == ItemKind::glyph) drawGlyph(c, run, item);
    if (item.kind == ItemKind::rule) {
      flushRun(c.cr, run);
      drawRule(c.cr, item);
    }
  }
  flushRun(c.cr, run);
  if (o.guides) drawGuides(c.cr, page);
}

int failWith(RenderResult& result, const std::string& error) {
  result.error = error;
  return -1;
}

}  // namespace

struct PdfStream {
  PdfWriter write;
  void* context;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
};

namespace {

cairo_status_t writePdfBytes(void* closure, const unsigned char* data, unsigned length) {
  PdfStream* stream = static_cast<PdfStream*>(closure);
  return stream->write(stream->context, data, length) == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

bool inPageList(int number, const std::vector<PageRange>& pages) {
  if (pages.empty()) return true;
  for (const PageRange& r : pages)
    if (number >= r.first && number <= r.last) return true;
  return false;
}

bool inRange(const PreviewPage& page, const RenderOptions& o) { return page.ejected && inPageList(page.number, o.pages); }

PdfStream* pdfOpen(PdfWriter write, void* context) {
  PdfStream* stream = new PdfStream{write, context};
  stream->surface = cairo_pdf_surface_create_for_stream(writePdfBytes, stream, 595, 842);
  cairo_pdf_surface_set_metadata(stream->surface, CAIRO_PDF_METADATA_CREATOR, "zeraview");
  stream->cr = cairo_create(stream->surface);
  return stream;
}

void pdfAddPage(PdfStream* stream, const PreviewPage& page, const RenderOptions& options, RenderResult& result) {
  cairo_t* cr = stream->cr;
  Canvas canvas = {cr, result, true};
  double width, height;
  outputSize(page, options, width, height);
  double scale = 72.0 / page.dpi;  // dots to PDF points
  cairo_pdf_surface_set_size(stream->surface, width * scale, height * scale);
  cairo_save(cr);
  pageTransform(cr, page, options, scale);
  drawPage(canvas, page, options);
  cairo_restore(cr);
  cairo_show_page(cr);
  ++result.pages;
}

int pdfClose(PdfStream* stream, RenderResult& result) {
  cairo_destroy(stream->cr);
  cairo_surface_finish(stream->surface);
  cairo_status_t status = cairo_surface_status(stream->surface);
  cairo_surface_destroy(stream->surface);
  delete stream;
  if (status != CAIRO_STATUS_SUCCESS) return failWith(result, cairo_status_to_string(status));
  return 0;
}

void finishWarnings(RenderResult& result) {
  constexpr size_t kListed = 8;  // characters named; the rest counted
  const std::vector<char32_t>& missing = result.missing;
  if (missing.empty()) return;
  std::string line = std::to_string(missing.size()) + (missing.size() == 1 ? " character" : " characters") +
                     " in no font, drawn as U+3013:";
  for (size_t i = 0; i < missing.size() && i < kListed; ++i) {
    char code[16];
    std::snprintf(code, sizeof code, " U+%04X", static_cast<unsigned>(missing[i]));
    line += code;
  }
  if (missing.size() > kListed) line += " ...";
  result.warnings.push_back(line);
}

int renderPdf(const PreviewJob& job, const RenderOptions& options, PdfWriter write, void* context,
              RenderResult& result) {
  result = {};
  PdfStream* stream = pdfOpen(write, context);
  for (const PreviewPage& page : job.pages)
    if (inRange(page, options)) pdfAddPage(stream, page, options, result);
  if (pdfClose(stream, result) != 0) return -1;
  finishWarnings(result);
  if (result.pages == 0) return failWith(result, "no pages in the range");
  return 0;
}

void drawnPageSize(const PreviewPage& page, const RenderOptions& options, double& width, double& height) {
  outputSize(page, options, width, height);
}

void drawPageOn(cairo_t* cr, const PreviewPage& page, const RenderOptions& options, double scale,
                RenderResult& result) {
  double width, height;
  outputSize(page, options, width, height);
  cairo_save(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, 0, 0, width * scale, height * scale);
  cairo_fill(cr);
  Canvas canvas = {cr, result};
  pageTransform(cr, page, options, scale);
  drawPage(canvas, page, options);
  cairo_restore(cr);
}

int renderPngPage(const PreviewPage& page, const RenderOptions& options, const std::string& directory,
                  RenderResult& result) {
  double width, height;
  outputSize(page, options, width, height);
  double scale = static_cast<double>(options.pngDpi) / page.dpi;
  cairo_surface_t* surface = cairo_image_surface_create(
      CAIRO_FORMAT_RGB24, static_cast<int>(std::ceil(width * scale)), static_cast<int>(std::ceil(height * scale)));
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  Canvas canvas = {cr, result};
  pageTransform(cr, page, options, scale);
  drawPage(canvas, page, options);
  cairo_destroy(cr);
  char name[32];
  std::snprintf(name, sizeof name, "page-%03d.png", page.number);
  std::string path = directory + "/" + name;
  cairo_status_t status = cairo_surface_status(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) return failWith(result, path + ": " + cairo_status_to_string(status));
  result.files.push_back(path);
  ++result.pages;
  return 0;
}

int renderPngs(const PreviewJob& job, const RenderOptions& options, const std::string& directory,
               RenderResult& result) {
  result = {};
  for (const PreviewPage& page : job.pages)
    if (inRange(page, options) && renderPngPage(page, options, directory, result) != 0) return -1;
  finishWarnings(result);
  if (result.pages == 0) return failWith(result, "no pages in the range");
  return 0;
}

int pagesInRange(const PreviewJob& job, const RenderOptions& options) {
  int n = 0;
  for (const PreviewPage& page : job.pages) n += inRange(page, options);
  return n;
}

std::string fontFileFor(int face) { return loadedFont(fontIndexOf(face)).file; }
