#include "engine/placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/geometry.h"
#include "settings/settings.h"
#include "tests/compose.h"
#include "tests/notation.h"
#include "tests/options_helpers.h"
#include "tests/run_program.h"
#include "tests/state.h"

namespace {

// Shift JIS: 亜 (JIS 0!), 。 (!#), 「 (!V), and the keisen ┼ ├ ┯ ┠ ─.
#define KANJI "\x88\x9F"
#define FULL_STOP "\x81\x42"
#define OPEN_QUOTE "\x81\x75"
#define CROSS "\x84\xA9"
#define TEE_RIGHT "\x84\xA5"
#define TEE_DOWN_THICK "\x84\xB6"
#define TEE_RIGHT_THICK "\x84\xB5"

std::string times(int n, const std::string& s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(Placement, WrapsAndKinsoku) {
  expectPrinted({
      {"a closing mark hangs past the edge", "-c 10 -K", times(5, KANJI) + FULL_STOP + KANJI,
       {"LS2", "0!0!0!0!0!!#", "SI", "CR", "LF", "LS2", "0!", "SI", "CR"}},
      {"without kinsoku it starts the next line", "-c 10", times(5, KANJI) + FULL_STOP + KANJI,
       {"LS2", "0!0!0!0!0!", "SI", "CR", "LF", "LS2", "!#0!", "SI", "CR"}},
      {"an opening mark at column 8 moves on", "-c 10 -K", times(4, KANJI) + OPEN_QUOTE,
       {"LS2", "0!0!0!0!", "SI", "CR", "LF", "LS2", "!V", "SI", "CR"}},
      {"an opening mark at column 6 stays", "-c 10 -K", times(3, KANJI) + OPEN_QUOTE, {"LS2", "0!0!0!!V", "SI", "CR"}},
      {"'(' at column 9 moves on", "-c 10 -K", "123456789(", {"123456789", "CR", "LF", "(", "CR"}},
      {"')' at column 10 stays", "-c 10 -K", "1234567890)", {"1234567890)", "CR"}},
      {"two closing marks: the second starts the line", "-c 10 -K", "1234567890))", {"1234567890)", "CR", "LF", ")", "CR"}},
      {"a single byte at column 9 fits", "-c 10", "1234567890", {"1234567890", "CR"}},
      {"a kanji at column 9 wraps; its LS2 moves along", "-c 10", "123456789" KANJI,
       {"123456789", "CR", "LF", "LS2", "0!", "SI", "CR"}},
      {"a wrap inside a kanji run", "-c 10", times(6, KANJI), {"LS2", "0!0!0!0!0!", "SI", "CR", "LF", "LS2", "0!", "SI", "CR"}},
      {"EUC half-width katakana: one column, single-byte kinsoku", "-c 10 -K -J e", "1234567890\x8E\xA1",
       {"1234567890\xA1", "CR"}},
      {"EUC half-width katakana at the edge wraps", "-c 10 -K -J e", "1234567890\x8E\xB1",
       {"1234567890", "CR", "LF", "\xB1", "CR"}},
      {"indents narrow the line", "-c 10 -C \\", "\\{T2,3}123456", {"  12345", "CR", "LF", "  6", "CR"}},
      {"a step of one column: one character per line", "-c 1", "ab" KANJI, {"a", "CR", "LF", "b", "CR", "LF", "LS2", "0!", "SI", "CR"}},
      {"no wrap with a step of 0 columns", "-c 0", "abcdefghijkl", {"abcdefghijkl", "CR"}},
  });
}

TEST(Placement, BytesWithoutAJisCodePrintAsTheGetaMark) {
  // 髙 (FB FC) and a user-defined character (F8 9F) convert to rows past
  // 0x7E; a second byte below 0x40 to a cell below 0x21.
  expectPrinted({
      {"extension kanji", "", "A\xFB\xFC" "B", {"A", "LS2", "\".", "SI", "B", "CR"}},
      {"user-defined character", "", "\xF8\x9F" "C", {"LS2", "\".", "SI", "C", "CR"}},
      {"a blank after a lead byte", "", "\x88 x", {"LS2", "\".", "SI", "x", "CR"}},
      {"valid kanji stay", "", KANJI "\xEA\xA4", {"LS2", "0!t&", "SI", "CR"}},
  });
}

TEST(Placement, Keisen) {
  expectPrinted({
      {"cross: one stroke through each way", "-k", CROSS,
       {"LS2", "ESC[2;0;1{", "ESC[7}", "ESC[2;0;3{", "ESC[5}", "!!", "SI", "CR"}},
      {"tee: up and down through, the right arm alone", "-k", TEE_RIGHT,
       {"LS2", "ESC[2;0;1{", "ESC[7}", "ESC[2;0;4{", "ESC[5}", "!!", "SI", "CR"}},
      {"thick left and right, thin down", "-k", TEE_DOWN_THICK,
       {"LS2", "ESC[5;0;3{", "ESC[5}", "ESC[2;0;4{", "ESC[7}", "!!", "SI", "CR"}},
      {"thick up and down, thin right", "-k", TEE_RIGHT_THICK,
       {"LS2", "ESC[5;0;1{", "ESC[7}", "ESC[2;0;4{", "ESC[5}", "!!", "SI", "CR"}},
      {"row 12 dashed", "-k -J e", "\xAC\xA8", {"LS2", "ESC[2;2;3{", "ESC[5}", "!!", "SI", "CR"}},
      {"row 12 dotted", "-k -J e", "\xAC\xAC", {"LS2", "ESC[2;1;3{", "ESC[5}", "!!", "SI", "CR"}},
      {"without joining: characters", "", CROSS TEE_RIGHT, {"LS2", "(+('", "SI", "CR"}},
      {"the wrap comes before the strokes", "-k -c 10", "123456789" CROSS,
       {"123456789", "CR", "LF", "LS2", "ESC[2;0;1{", "ESC[7}", "ESC[2;0;3{", "ESC[5}", "!!", "SI", "CR"}},
      {"after a closing mark the space does not hang", "-k -K -c 10", times(4, KANJI) + FULL_STOP + CROSS,
       {"LS2", "0!0!0!0!!#", "SI", "CR", "LF", "LS2", "ESC[2;0;1{", "ESC[7}", "ESC[2;0;3{", "ESC[5}", "!!", "SI", "CR"}},
  });
}

class PlacementTest : public FreshState {
 protected:
  std::string out;
  PrinterHandle h = memoryHandle(out);
};

TEST_F(PlacementTest, LineFeedKinds) {
  parseLine("");
  PageState& page = engine.pass.page;
  DecorationState& marks = engine.pass.decoration;
  page.lineCount = 1;
  marks.nextLineFeed = LineFeed::half;
  lineFeed(h);
  EXPECT_TRUE(engine.pass.placement.halfLineFed);
  EXPECT_EQ(1, page.lineCount);
  page.lineCount = 2;
  marks.nextLineFeed = LineFeed::half;
  lineFeed(h);
  EXPECT_FALSE(engine.pass.placement.halfLineFed);
  EXPECT_EQ(1, page.lineCount) << "two half line feeds count as one line";
  marks.nextLineFeed = LineFeed::none;
  lineFeed(h);
  EXPECT_EQ(0, page.lineCount) << "the next line overprints this one";
  lineFeed(h);
  EXPECT_EQ(LineFeed::full, marks.nextLineFeed);
  EXPECT_EQ(notationOf(bytesOf({"ESC K", "ESC K", "LF"})), notationOf(out));
}

TEST_F(PlacementTest, DoublingDecorationsAddAColumn) {
  struct Case {
    const char* name;
    int16_t vertical;
    bool doubleSize, wide, tall;
    int columns;  // of two bytes
  };
  const Case cases[] = {
      {"plain", 0, 0, 0, 0, 2},       {"double size", 0, 1, 0, 0, 4}, {"wide, horizontal", 0, 0, 1, 0, 4},
      {"wide, vertical", 4, 0, 1, 0, 2}, {"tall, vertical", 4, 0, 0, 1, 4}, {"tall, horizontal", 0, 0, 0, 1, 2},
      {"all at once: one more column only", 4, 1, 1, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetAllState();
    parseLine("");
    settings.vertical = c.vertical;
    engine.pass.decoration.doubleSize = c.doubleSize;
    engine.pass.decoration.wide = c.wide;
    engine.pass.decoration.tall = c.tall;
    placeByte('a', h);
    placeByte('b', h);
    EXPECT_EQ(c.columns, engine.pass.placement.lineWidth);
  }
}

TEST_F(PlacementTest, NulIsAFieldMarkerOnlyInAFieldLine) {
  parseLine("");
  placeText(h, "abc");
  placeByte(0, h);
  EXPECT_EQ(4, engine.pass.line.lineBufferCount) << "a NUL of the text is one byte";
  engine.pass.line.lineBufferCount = 0;
  engine.pass.placement.lineWidth = 0;
  engine.pass.page.fieldMode = true;
  placeText(h, "abc");
  placeByte(0, h);
  ASSERT_EQ(6, engine.pass.line.lineBufferCount);
  EXPECT_EQ(std::string("abc\0\x03\0", 6), std::string(reinterpret_cast<char*>(engine.pass.line.lineBuffer), 6))
      << "NUL, then the width before it: 3 % 255, 3 / 255";
}

TEST_F(PlacementTest, ColumnsStopAtTheLargestWidth) {
  parseLine("-c 0");
  engine.pass.placement.lineWidth = INT16_MAX - 1;
  placeText(h, "abc");
  EXPECT_EQ(INT16_MAX, engine.pass.placement.lineWidth);
}

}  // namespace

// The plain run is a shortcut through the stages: with it and without it,
// every text gives the same bytes, at line ends, tab stops, kinsoku marks,
// a full line buffer, a text ESC before K, and in every input code.
TEST(PlainRun, PlacesWhatTheStagesPlace) {
  const std::string fixtures = std::string(ZERA_SOURCE_DIR) + "/tests/fixtures/";
  const std::string sjis = readFile(fixtures + "sample_sjis.txt");
  const std::string utf8 = readFile(fixtures + "sample_utf8.txt");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {sjis, ""},
      {sjis, "-K -k -c 23"},
      {sjis, "-K -c 7 -t 3"},
      {sjis, "-C^ -S 2 -c 19 -l 6"},
      {sjis, "-v -c 11 -K"},
      {readFile(fixtures + "sample_euc.txt"), "-Je -K -c 17"},
      {readFile(fixtures + "sample_jis.txt"), "-Jj -K -k -c 17"},
      {readFile(fixtures + "decorations_sjis.txt"), "-C^ -K -k"},
      {utf8, "-Jutf8 -K -k -c 29"},
      {utf8, "-Jauto -t 0 -c 31"},
      {readFile(fixtures + "decorations_utf8.txt"), "-Jutf8 -C^ -K"},
      {times(300, KANJI) + "\n" + times(700, "ab\t"), "-c 2000"},  // past 512 bytes a line
      {times(40, "a" FULL_STOP OPEN_QUOTE "\t") + "\x1bK" + times(9, "K" KANJI), "-K -c 13 -t 4"},
      {"^c" FULL_STOP "\x1bKK" KANJI "\n^rab\x1bKKcd\n", "-C^ -c 40"},  // ESC K ends the line
      {"\xEF\xBB\xBF" + times(50, "\xE3\x81\x82" "a\xEF\xBD\xB1\t\xC2\xA2\xF0\x9F\x98\x80\r\n"), "-Jutf8 -K -c 21"},
  };
  for (const auto& [text, options] : cases) {
    SCOPED_TRACE(options);
    const std::string direct = printText(text, options);
    const std::string staged = printText(text, options, {}, TextRoad::stagesOnly);
    EXPECT_EQ(notationOf(staged), notationOf(direct));
  }
}
