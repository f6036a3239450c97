#include "preview/term_page.h"

#include <cairo.h>
#include <chafa.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "preview/glyph_fonts.h"
#include "preview/layout_log.h"

namespace {

// Pixels across a cell of block characters in the picture chafa reads: it
// matches its symbols on 8 x 8.
constexpr int kBlockCellPixels = 8;

// cairo's ARGB32 is one native 32-bit word a pixel, alpha premultiplied.
#if G_BYTE_ORDER == G_LITTLE_ENDIAN
constexpr ChafaPixelType kCairoPixels = CHAFA_PIXEL_BGRA8_PREMULTIPLIED;
#else
constexpr ChafaPixelType kCairoPixels = CHAFA_PIXEL_ARGB8_PREMULTIPLIED;
#endif

int failWith(TermPage& page, const std::string& error) {
  page.error = error;
  return -1;
}

// Keeps the first page the printer model ejects.
struct PageCatch {
  bool found = false;
  PreviewPage page;
};

void catchPage(void* context, const PreviewPage& page) {
  PageCatch& c = *static_cast<PageCatch*>(context);
  if (!page.ejected || c.found) return;
  c.page = page;
  c.found = true;
}

void dropPage(void*, const PreviewPage&) {}

// Bytes fed at a time while a page is looked for: the feed stops soon after
// the page is out.
constexpr size_t kPageFeed = 4096;

std::string cursorTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
}

ChafaPixelMode pixelModeOf(TermGraphics graphics) {
  switch (graphics) {
    case TermGraphics::kitty: return CHAFA_PIXEL_MODE_KITTY;
    case TermGraphics::iterm2: return CHAFA_PIXEL_MODE_ITERM2;
    case TermGraphics::sixel: return CHAFA_PIXEL_MODE_SIXELS;
    case TermGraphics::blocks: break;
  }
  return CHAFA_PIXEL_MODE_SYMBOLS;
}

ChafaCanvasMode canvasModeOf(TermGraphics graphics, TermColors colors) {
  if (graphics != TermGraphics::blocks) return CHAFA_CANVAS_MODE_TRUECOLOR;
  switch (colors) {
    case TermColors::truecolor: return CHAFA_CANVAS_MODE_TRUECOLOR;
    case TermColors::indexed256: return CHAFA_CANVAS_MODE_INDEXED_240;
    case TermColors::indexed16: return CHAFA_CANVAS_MODE_INDEXED_16;
    case TermColors::plain: break;
  }
  return CHAFA_CANVAS_MODE_FGBG;
}

// The picture's size in cells: as large as fits in the area while the page
// keeps its shape, on cells `cellWidth` x `cellHeight` pixels.
void fitPicture(double pageWidth, double pageHeight, int columns, int rows, int cellWidth, int cellHeight,
                int& pictureColumns, int& pictureRows) {
  double fit = std::min(columns * cellWidth / pageWidth, rows * cellHeight / pageHeight);
  pictureColumns = std::clamp(static_cast<int>(std::lround(pageWidth * fit / cellWidth)), 1, columns);
  pictureRows = std::clamp(static_cast<int>(std::lround(pageHeight * fit / cellHeight)), 1, rows);
}

struct Picture {
  int width = 0;  // pixels
  int height = 0;
  cairo_surface_t* surface = nullptr;
  ~Picture() {
    if (surface) cairo_surface_destroy(surface);
  }
};

// Draws the page to fill a picture of `width` x `height` pixels. The cells
// round the page's shape by less than half a cell each way; the page is
// stretched by as much rather than leave a strip of another colour.
void drawPicture(const PreviewPage& page, const RenderOptions& options, Picture& picture, RenderResult& result) {
  picture.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
  cairo_t* cr = cairo_create(picture.surface);
  double width, height;
  drawnPageSize(page, options, width, height);
  cairo_scale(cr, picture.width / width, picture.height / height);
  drawPageOn(cr, page, options, 1, result);
  cairo_destroy(cr);
  cairo_surface_flush(picture.surface);
}

// What chafa prints for the picture: an image sequence, or rows of block
// characters with their colours, one a line.
std::string chafaPrint(const Picture& picture, TermGraphics graphics, TermColors colors, int columns, int rows,
                       int cellWidth, int cellHeight) {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, columns, rows);
  chafa_canvas_config_set_cell_geometry(config, cellWidth, cellHeight);
  chafa_canvas_config_set_pixel_mode(config, pixelModeOf(graphics));
  chafa_canvas_config_set_canvas_mode(config, canvasModeOf(graphics, colors));
  if (graphics == TermGraphics::blocks) {
    ChafaSymbolMap* symbols = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
    chafa_canvas_config_set_symbol_map(config, symbols);
    chafa_symbol_map_unref(symbols);
  }
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, kCairoPixels, cairo_image_surface_get_data(picture.surface), picture.width,
                               picture.height, cairo_image_surface_get_stride(picture.surface));
  // The sequences of every kind are known to chafa's fallback terminal; the
  // kind and colours are chosen above.
  ChafaTermInfo* info = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
  GString* printed = chafa_canvas_print(canvas, info);
  std::string out(printed->str, printed->len);
  g_string_free(printed, TRUE);
  chafa_term_info_unref(info);
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
  return out;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The bytes for a picture in its area: the area blanked, the picture at its
// place, attributes reset.
std::string placedBytes(const TermView& view, TermGraphics graphics, const std::string& printed, TermPage& page) {
  const int columns = std::max(view.columns, 1);
  const int rows = std::max(view.rows, 1);
  std::string out = termEraseBytes(graphics) + "\x1b[0m";
  const std::string blank(static_cast<size_t>(columns), ' ');
  for (int r = 0; r < rows; ++r) out += cursorTo(view.top + r, view.left) + blank;
  page.row = view.top;
  page.column = view.left + (columns - page.columns) / 2;
  if (graphics == TermGraphics::blocks) {
    std::vector<std::string> lines = linesOf(printed);
    for (size_t i = 0; i < lines.size(); ++i) out += cursorTo(page.row + static_cast<int>(i), page.column) + lines[i];
  } else {
    out += cursorTo(page.row, page.column) + printed;
  }
  return out + "\x1b[0m";
}

// The bytes for a picture at the cursor. An image first makes room for
// itself with line feeds, so that the screen scrolls before, not while, it
// is drawn; the cursor is kept across the image, whose protocols leave it in
// different places, and set below it afterwards.
std::string flowingBytes(TermGraphics graphics, const std::string& printed, TermPage& page) {
  page.row = page.column = 0;
  std::string out;
  if (graphics == TermGraphics::blocks) {
    for (const std::string& line : linesOf(printed)) out += line + "\x1b[0m\n";
    return out;
  }
  const std::string rows = std::to_string(page.rows);
  out += std::string(static_cast<size_t>(page.rows), '\n');
  out += "\x1b[" + rows + "A\r";
  out += "\x1b" "7" + printed + "\x1b" "8";
  out += "\x1b[" + rows + "B\r";
  return out;
}

}  // namespace

TermKind detectTermKind(const char* const* environment) {
  static const char* const kNoEnvironment[] = {nullptr};
  gchar** envp = const_cast<gchar**>(environment ? environment : kNoEnvironment);
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), envp);
  auto have = [info](ChafaTermSeq seq) { return chafa_term_info_have_seq(info, seq) != FALSE; };
  TermKind kind;
  if (have(CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT) && have(CHAFA_TERM_SEQ_SET_COLOR_FG_DIRECT) &&
      have(CHAFA_TERM_SEQ_SET_COLOR_BG_DIRECT)) {
    kind.colors = TermColors::truecolor;
  } else if (have(CHAFA_TERM_SEQ_SET_COLOR_FGBG_256) && have(CHAFA_TERM_SEQ_SET_COLOR_FG_256) &&
             have(CHAFA_TERM_SEQ_SET_COLOR_BG_256)) {
    kind.colors = TermColors::indexed256;
  } else if (have(CHAFA_TERM_SEQ_SET_COLOR_FGBG_16) && have(CHAFA_TERM_SEQ_SET_COLOR_FG_16) &&
             have(CHAFA_TERM_SEQ_SET_COLOR_BG_16)) {
    kind.colors = TermColors::indexed16;
  } else {
    kind.colors = TermColors::plain;
  }
  if (have(CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
    kind.graphics = TermGraphics::kitty;
  } else if (have(CHAFA_TERM_SEQ_BEGIN_SIXELS) && have(CHAFA_TERM_SEQ_END_SIXELS)) {
    kind.graphics = TermGraphics::sixel;
  } else if (have(CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE) && have(CHAFA_TERM_SEQ_END_ITERM2_IMAGE)) {
    kind.graphics = TermGraphics::iterm2;
  }
  chafa_term_info_unref(info);
  return kind;
}

const char* termGraphicsName(TermGraphics graphics) {
  switch (graphics) {
    case TermGraphics::kitty: return "kitty";
    case TermGraphics::iterm2: return "iterm2";
    case TermGraphics::sixel: return "sixel";
    case TermGraphics::blocks: break;
  }
  return "blocks";
}

std::string termEraseBytes(TermGraphics graphics) {
  // Delete every image placement that is on the screen.
  return graphics == TermGraphics::kitty ? "\x1b_Ga=d\x1b\\" : "";
}

int openTermJob(std::string bytes, const InterpretOptions& interpret, TermJob& job, std::string& error) {
  job = {};
  if (!startsAsLipsJob(bytes.data(), bytes.size())) {
    error = "not a LIPS job";
    return -1;
  }
  job.bytes = std::move(bytes);
  job.interpret = interpret;
  // The printer holds a lexer and a page; it lives on the heap, not the stack.
  auto printer = std::make_unique<LipsPrinter>();
  printerStart(*printer, interpret, dropPage, nullptr);
  job.pageStarts.push_back(0);
  job.startStates.push_back(*printer);
  // A byte at a time, so that the state after each page's last byte is
  // known: that is where the next page begins.
  const char* data = job.bytes.data();
  for (size_t i = 0; i < job.bytes.size(); ++i) {
    const int ejected = printer->job.ejectedCount;
    printerFeed(*printer, data + i, 1);
    if (printer->job.ejectedCount != ejected) {
      job.pageStarts.push_back(i + 1);
      job.startStates.push_back(*printer);
    }
  }
  printerFinish(*printer);
  const PreviewJob& read = printer->job;
  job.pageCount = read.ejectedCount;
  job.skippedCount = read.skippedCount;
  job.glyphCount = read.glyphCount;
  job.ended = read.ended;
  job.pageStarts.resize(static_cast<size_t>(job.pageCount));
  job.startStates.resize(static_cast<size_t>(job.pageCount));
  return 0;
}

int drawTermPage(const TermJob& job, int pageIndex, const TermView& view, TermPage& page) {
  page = {};
  page.pageCount = job.pageCount;
  page.jobCutOff = !job.ended;
  if (pageIndex < 0 || pageIndex >= job.pageCount)
    return failWith(page, "no page " + std::to_string(pageIndex + 1) + ": the job has " +
                              std::to_string(job.pageCount));
  if (!anyFontFound()) return failWith(page, kNoFontError);

  // The page read again from where it begins, up to its ejection.
  const size_t index = static_cast<size_t>(pageIndex);
  auto printer = std::make_unique<LipsPrinter>(job.startStates[index]);
  PageCatch caught;
  printer->pageSink = catchPage;
  printer->sinkContext = &caught;
  for (size_t at = job.pageStarts[index]; at < job.bytes.size() && !caught.found; at += kPageFeed)
    printerFeed(*printer, job.bytes.data() + at, std::min(kPageFeed, job.bytes.size() - at));
  if (!caught.found) printerFinish(*printer);
  if (!caught.found) return failWith(page, "page " + std::to_string(pageIndex + 1) + " not found again");

  const PreviewPage& drawn = caught.page;
  page.pageNumber = drawn.number;
  page.drawnWith = view.graphicsAllowed ? view.kind.graphics : TermGraphics::blocks;
  const bool cellKnown = view.cellWidth > 0 && view.cellHeight > 0;
  const int cellWidth = cellKnown ? view.cellWidth : kAssumedCellWidth;
  const int cellHeight = cellKnown ? view.cellHeight : kAssumedCellHeight;
  double width, height;
  drawnPageSize(drawn, view.render, width, height);
  fitPicture(width, height, std::max(view.columns, 1), std::max(view.rows, 1), cellWidth, cellHeight, page.columns,
             page.rows);

  // An image has the cells' pixels; block characters are matched on a
  // picture of kBlockCellPixels across a cell, as tall as the cell's shape.
  const bool blocks = page.drawnWith == TermGraphics::blocks;
  Picture picture;
  picture.width = page.columns * (blocks ? kBlockCellPixels : cellWidth);
  picture.height = blocks ? static_cast<int>(std::lround(page.rows * kBlockCellPixels * double(cellHeight) / cellWidth))
                          : page.rows * cellHeight;
  RenderResult result;
  drawPicture(drawn, view.render, picture, result);
  finishWarnings(result);
  page.warnings.insert(page.warnings.end(), result.warnings.begin(), result.warnings.end());
  const std::string printed =
      chafaPrint(picture, page.drawnWith, view.kind.colors, page.columns, page.rows, cellWidth, cellHeight);
  page.bytes = view.flowing ? flowingBytes(page.drawnWith, printed, page) : placedBytes(view, page.drawnWith, printed, page);

  page.log = layoutLogPage(drawn);
  page.log += layoutLogViewLine(drawn.number, page.column, page.row, page.columns, page.rows,
                                std::string(termGraphicsName(page.drawnWith)) + ", area " +
                                    std::to_string(view.columns) + "x" + std::to_string(view.rows));
  return 0;
}

int drawTermPage(const std::string& job, int pageIndex, const TermView& view, TermPage& page) {
  TermJob opened;
  std::string error;
  if (openTermJob(job, view.interpret, opened, error) != 0) {
    page = {};
    return failWith(page, error);
  }
  return drawTermPage(opened, pageIndex, view, page);
}
