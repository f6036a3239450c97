// A page drawn for the terminal, checked without one: where the bytes put
// the picture, what it is made of, and the layout log of what was drawn.
#include "preview/term_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preview/layout_log.h"
#include "preview/test_jobs.h"
#include "tests/notation.h"

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The text the bytes show: escape sequences (CSI, APC, OSC, DCS up to their
// ends) left out, UTF-8 decoded.
std::u32string shownText(const std::string& bytes) {
  std::u32string out;
  for (size_t i = 0; i < bytes.size();) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      i += 2;
      while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E)) ++i;
      ++i;
      continue;
    }
    if (b == 0x1B) {
      size_t end = bytes.find("\x1b\\", i + 1);
      i = end == std::string::npos ? bytes.size() : end + 2;
      continue;
    }
    int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length && i + k < bytes.size(); ++k) c = c << 6 | (bytes[i + k] & 0x3F);
    out += c;
    i += length;
  }
  return out;
}

std::string lastLine(const std::string& text) {
  size_t start = text.rfind('\n', text.size() - 2);
  return text.substr(start + 1);
}

TermView blocksView() {
  TermView view;
  view.columns = 60;
  view.rows = 20;
  view.top = 2;
  view.left = 3;
  view.kind.colors = TermColors::truecolor;
  return view;
}

// The graphics chafa finds in an environment, one terminal a row.
TEST(TermPage, GraphicsAsChafaDetectsThem) {
  const struct { std::vector<const char*> environment; TermGraphics graphics; } kCases[] = {
      {{"TERM=xterm-kitty"}, TermGraphics::kitty},
      {{"TERM=mlterm"}, TermGraphics::sixel},
      {{"TERM=foot"}, TermGraphics::sixel},
      {{"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"}, TermGraphics::iterm2},
      {{"TERM=xterm-256color"}, TermGraphics::blocks},
      {{"TERM=linux"}, TermGraphics::blocks},
      {{"TERM=dumb"}, TermGraphics::blocks},
      {{}, TermGraphics::blocks},
  };
  for (const auto& c : kCases) {
    std::vector<const char*> environment = c.environment;
    environment.push_back(nullptr);
    const TermKind kind = detectTermKind(environment.data());
    EXPECT_EQ(termGraphicsName(c.graphics), std::string(termGraphicsName(kind.graphics)))
        << (c.environment.empty() ? "no environment" : c.environment.front());
  }
  const char* const linux[] = {"TERM=linux", nullptr};
  EXPECT_EQ(TermColors::indexed16, detectTermKind(linux).colors);
}

// Block characters: the area blanked, the picture centred across it, rows
// of block characters only, and a log of the page with its view line.
TEST(TermPage, BlockCharactersInTheirArea) {
  const TermView view = blocksView();
  TermPage page;
  ASSERT_EQ(0, drawTermPage(sampleJob(), 0, view, page)) << page.error;
  EXPECT_EQ(2, page.pageCount);
  EXPECT_EQ(1, page.pageNumber);
  EXPECT_EQ(TermGraphics::blocks, page.drawnWith);
  // A4 on cells twice as tall as wide: 20 rows, and 28 columns keep its shape.
  EXPECT_EQ(20, page.rows);
  EXPECT_EQ(28, page.columns);
  EXPECT_EQ(2, page.row);
  EXPECT_EQ(3 + (60 - 28) / 2, page.column);
  EXPECT_FALSE(page.jobCutOff);
  EXPECT_TRUE(page.warnings.empty());

  const std::string& b = page.bytes;
  for (int row = 2; row <= 21; ++row) {
    SCOPED_TRACE(row);
    EXPECT_TRUE(contains(b, "\x1b[" + std::to_string(row) + ";3H" + std::string(60, ' '))) << "the area blanked";
    EXPECT_TRUE(contains(b, "\x1b[" + std::to_string(row) + ";19H")) << "a row of the picture";
  }
  EXPECT_FALSE(contains(b, "\x1b[22;")) << "nothing below the area";
  EXPECT_FALSE(contains(b, "\x1b[1;")) << "nothing above it";
  EXPECT_EQ("\x1b[0m", b.substr(b.size() - 4)) << "attributes left reset";
  for (char32_t c : shownText(b))
    EXPECT_TRUE(c == U' ' || (c >= 0x2580 && c <= 0x259F)) << "U+" << std::hex << static_cast<unsigned>(c);

  EXPECT_EQ("1\tview\t19\t2\t28\t20\t-\t-\t-\t-\tblocks, area 60x20\n", lastLine(page.log));
  EXPECT_EQ(0u, page.log.find("1\tpage\t2480.31\t3507.87\t")) << page.log.substr(0, 100);
  EXPECT_TRUE(contains(page.log, "\tU+65E5\t")) << "日, drawn on page 1";
  EXPECT_FALSE(contains(page.log, "\tU+7E26\t")) << "縦 is on page 2";
}

// The text at the top of page 1 shows as ink; the paper below it is white.
TEST(TermPage, InkWhereTheTextIs) {
  TermPage page;
  ASSERT_EQ(0, drawTermPage(sampleJob(), 0, blocksView(), page)) << page.error;
  auto rowBytes = [&](int row) {
    size_t start = page.bytes.find("\x1b[" + std::to_string(row) + ";19H");
    size_t end = page.bytes.find("\x1b[" + std::to_string(row + 1) + ";19H");
    return page.bytes.substr(start, end - start);
  };
  // Ink shows as a block character, or as a background darker than paper.
  auto hasInk = [](const std::string& row) {
    for (char32_t c : shownText(row))
      if (c != U' ') return true;
    for (size_t at = row.find("48;2;"); at != std::string::npos; at = row.find("48;2;", at + 1)) {
      int red = 255, green = 255, blue = 255;
      if (std::sscanf(row.c_str() + at, "48;2;%d;%d;%d", &red, &green, &blue) == 3 && red + green + blue < 3 * 250)
        return true;
    }
    return false;
  };
  EXPECT_TRUE(hasInk(rowBytes(2))) << "the first lines of text";
  EXPECT_FALSE(hasInk(rowBytes(18))) << "empty paper";
}

// Graphics: the protocol's image sequence at the picture's top-left cell,
// sized in cells; kitty's images go first, as they stay apart from the text.
TEST(TermPage, GraphicsInEachProtocol) {
  const struct { TermGraphics graphics; std::string image; } kCases[] = {
      {TermGraphics::kitty, "\x1b[2;19H\x1b_Ga=T,f=32,"},
      {TermGraphics::iterm2, "\x1b[2;19H\x1b]1337;File=inline=1;width=28;height=20;"},
      {TermGraphics::sixel, "\x1b[2;19H\x1bP"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(termGraphicsName(c.graphics));
    TermView view = blocksView();
    view.kind.graphics = c.graphics;
    TermPage page;
    ASSERT_EQ(0, drawTermPage(sampleJob(), 1, view, page)) << page.error;
    EXPECT_EQ(c.graphics, page.drawnWith);
    EXPECT_EQ(2, page.pageNumber);
    EXPECT_TRUE(contains(page.bytes, c.image)) << page.bytes.substr(0, 200);
    EXPECT_EQ(0u, page.bytes.find(termEraseBytes(c.graphics)));
    EXPECT_EQ(std::string("2\tview\t19\t2\t28\t20\t-\t-\t-\t-\t") + termGraphicsName(c.graphics) + ", area 60x20\n",
              lastLine(page.log));

    view.graphicsAllowed = false;
    ASSERT_EQ(0, drawTermPage(sampleJob(), 1, view, page)) << page.error;
    EXPECT_EQ(TermGraphics::blocks, page.drawnWith) << "graphics not allowed";
  }
  EXPECT_EQ("\x1b_Ga=d\x1b\\", termEraseBytes(TermGraphics::kitty));
  EXPECT_EQ("", termEraseBytes(TermGraphics::sixel));
}

// The picture keeps the page's shape on cells of any shape, and turns with
// the reader view.
TEST(TermPage, ThePageKeepsItsShape) {
  const struct { const char* name; int cellWidth, cellHeight; bool readerView; int columns, rows; } kCases[] = {
      {"cells unknown: 10 x 20", 0, 0, false, 28, 20},
      {"cells 8 x 16", 8, 16, false, 28, 20},
      {"square cells", 12, 12, false, 14, 20},
      {"turned for reading", 0, 0, true, 57, 20},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TermView view = blocksView();
    view.cellWidth = c.cellWidth;
    view.cellHeight = c.cellHeight;
    view.render.readerView = c.readerView;
    TermPage page;
    ASSERT_EQ(0, drawTermPage(sampleJob(), 1, view, page)) << page.error;  // page 2: vertical writing
    EXPECT_EQ(c.columns, page.columns);
    EXPECT_EQ(c.rows, page.rows);
  }
}

// At the cursor: rows that end in line feeds, no cursor moves; an image makes
// room first and leaves the cursor below itself.
TEST(TermPage, FlowingAtTheCursor) {
  TermView view = blocksView();
  view.flowing = true;
  TermPage page;
  ASSERT_EQ(0, drawTermPage(sampleJob(), 0, view, page)) << page.error;
  EXPECT_FALSE(contains(page.bytes, "H\x1b")) << "no cursor positions";
  size_t lines = 0;
  for (char c : page.bytes) lines += c == '\n';
  EXPECT_EQ(20u, lines);
  EXPECT_EQ("\x1b[0m\n", page.bytes.substr(page.bytes.size() - 5));
  EXPECT_EQ("1\tview\t0\t0\t28\t20\t-\t-\t-\t-\tblocks, area 60x20\n", lastLine(page.log));

  view.kind.graphics = TermGraphics::kitty;
  ASSERT_EQ(0, drawTermPage(sampleJob(), 0, view, page)) << page.error;
  EXPECT_EQ(0u, page.bytes.find(std::string(20, '\n') + "\x1b[20A\r\x1b" "7\x1b_G")) << page.bytes.substr(0, 40);
  EXPECT_EQ("\x1b" "8\x1b[20B\r", page.bytes.substr(page.bytes.size() - 8));
}

// A page read from where it begins, in the printer's state there, is the
// page the whole job gives: settings made on one page (size, typeface,
// underline, vertical writing, a horizontal pair) carry into the next.
TEST(TermPage, EachPageAsTheWholeJobReadsIt) {
  const std::vector<std::string> kJobs = {
      sampleJob(),
      framedJob({"ESC[4m", "ESC[60 C", "under", "FF", "still", "ESC[24m", "FF", "ESC[4 S", "ESC[?29h", "LS2", "=D",
                 "SI", "ESC[7 S", "ESC[2;40$q", "12", "FF", "ESC[4 S ", "LS2", "=D", "SI", "ESC[0 S", "ESC[?29l"}),
  };
  for (const std::string& bytes : kJobs) {
    const PreviewJob whole = interpretJob(bytes);
    TermJob job;
    std::string error;
    ASSERT_EQ(0, openTermJob(bytes, {}, job, error)) << error;
    ASSERT_EQ(whole.ejectedCount, job.pageCount);
    EXPECT_EQ(whole.skippedCount, job.skippedCount);
    EXPECT_EQ(whole.glyphCount, job.glyphCount);
    EXPECT_TRUE(job.ended);
    for (int i = 0; i < job.pageCount; ++i) {
      SCOPED_TRACE("page " + std::to_string(i + 1));
      TermPage page;
      ASSERT_EQ(0, drawTermPage(job, i, blocksView(), page)) << page.error;
      EXPECT_EQ(layoutLogPage(whole.pages[static_cast<size_t>(i)]), page.log.substr(0, page.log.size() - lastLine(page.log).size()));
    }
  }
}

TEST(TermPage, WhatItCannotDraw) {
  TermPage page;
  EXPECT_EQ(-1, drawTermPage("%PDF-1.5\n", 0, blocksView(), page));
  EXPECT_EQ("not a LIPS job", page.error);
  EXPECT_EQ(-1, drawTermPage(sampleJob(), 5, blocksView(), page));
  EXPECT_EQ("no page 6: the job has 2", page.error);
  EXPECT_EQ(2, page.pageCount) << "told, so that a caller can turn back";
  EXPECT_EQ("", page.bytes);

  const std::string whole = sampleJob();
  ASSERT_EQ(0, drawTermPage(whole.substr(0, whole.find(bytesOf({"ESC P0J"}))), 1, blocksView(), page)) << page.error;
  EXPECT_TRUE(page.jobCutOff);
}

}  // namespace
