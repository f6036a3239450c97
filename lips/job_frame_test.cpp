#include "lips/job_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "settings/geometry.h"
#include "tests/notation.h"
#include "tests/options_helpers.h"
#include "tests/state.h"

namespace {

using Pieces = std::vector<std::string>;

class JobFrameTest : public FreshState {};

std::string sent(const std::function<void(const PrinterHandle&)>& send) {
  std::string out;
  send(memoryHandle(out));
  return out;
}

TEST_F(JobFrameTest, JobStartAtEachLevel) {
  struct Case {
    const char* options;
    Pieces frame;
  };
  const Case cases[] = {
      {"", {
          "ESC%@",              // leave any other printer language
          "ESC P31;300;1J",     // job start: LIPS III, 300 dpi
          "ST",
          "ESC<",               // soft reset
          "ESC[0q",             // paper supply: automatic
          "ESC[?6 I",           // unit 1/100 mm
          "ESC[14p",            // paper: A4 portrait
          "ESC(J",              // G0: JIS Roman
          "ESC)I",              // G1: half-width katakana
          "ESC$*,2",            // G2: new JIS kanji
          "ESC[?35l",
          "ESC[7 I",            // unit dots
          "ESC[?1500 K",        // single-byte pitch: 15 characters per inch
          "ESC[40 C",           // character size 40 dots
          "ESC[22m",            // bold off
          "ESC[80y",            // Mincho
          "LS2",                // kanji set in use
          "ESC[?750 K",         // kanji pitch
          "ESC[40 C",           // character size
          "ESC[22m",            // bold off
          "ESC[80y",            // Mincho
          "SI",                 // single-byte set in use
          "ESC[0 S",            // horizontal writing
          "ESC[?29l",           // vertical writing off
          "ESC[7 I",            // unit dots
          "ESC[48;22 G",        // line pitch 40 + 8, single-byte cell 20 + 2
          "LS2",
          "ESC[48;44 G",        // kanji cell twice the single-byte one
          "SI",
          "ESC[?23h",
          "ESC[?25h",
          "ESC[0%u",
          "ESC[1v",             // one copy
          "ESC[?6 I",           // text origin: unit 1/100 mm
          "ESC[11h",
          "ESC[500;500f",       // margins 10 mm less 5 mm
          "ESC[7 I",
          "ESC[11h",
          "ESC[0a",             // no step offset
          "ESC[7 I",
          "ESC[11h",
          "ESC[23k",            // up to the baseline: 63 - 40 dots
          "ESC[0;2t",
      }},
      {"-2 -f r -v -m m -# 3 -j -a -p b5 -d l -T 20", {
          "ESC%@",              // leave any other printer language
          "ESC P21;240;1J",     // job start: LIPS II+, 240 dpi
          "ST",
          "ESC<",               // soft reset
          "ESC[1q",             // paper supply: manual
          "ESC[?6 I",           // unit 1/100 mm
          "ESC[27p",            // paper: B5 landscape
          "ESC(B",              // G0: ASCII
          "ESC)I",              // G1: half-width katakana
          "ESC$*,0",            // G2: old JIS kanji
          "ESC[?35l",
          "ESC[7 I",            // unit dots
          "ESC[?1500 K",        // single-byte pitch
          "ESC[32 C",           // character size 32 dots
          "ESC[2;2;2m",         // bold off, Round-Gothic
          "ESC[82y",            // Round-Gothic
          "LS2",                // kanji set in use
          "ESC[?750 K",         // kanji pitch
          "ESC[32 C",           // character size
          "ESC[2;2;2m",         // bold off
          "ESC[82y",            // Round-Gothic
          "SI",                 // single-byte set in use
          "ESC[4 S",            // vertical writing
          "ESC[?29h",           // vertical writing on
          "ESC[7 I",            // unit dots
          "ESC[38;17 G",        // line pitch 32 + 6, single-byte cell 16 + 1
          "LS2",
          "ESC[38;34 G",        // kanji cell
          "SI",
          "ESC[?23h",
          "ESC[?25h",
          "ESC[0%u",
          "ESC[3v",             // three copies
          "ESC[?6 I",           // text origin
          "ESC[11h",
          "ESC[1500;500f",      // top margin 20 mm less 5 mm
          "ESC[7 I",
          "ESC[11h",
          "ESC[0a",
          "ESC[7 I",
          "ESC[11h",
          "ESC[18k",            // up to the baseline: 50 - 32 dots
          "ESC[0;2t",
      }},
      {"-4 -p 200x300 -d l -X d -X c#FF8000 -O 3 -f g", {
          "ESC%@",              // leave any other printer language
          "ESC P41;600;1J",     // job start: LIPS IV, 600 dpi
          "ST",
          "ESC[1\"p",           // colour mode on
          "ESC<",               // soft reset
          "ESC[0q",             // paper supply: automatic
          "ESC[?6 I",           // unit 1/100 mm
          "ESC[81;30000;20000p",  // paper: free size landscape, length then width in 1/100 mm
          "ESC(J",              // G0: JIS Roman
          "ESC)I",              // G1: half-width katakana
          "ESC$*,2",            // G2: new JIS kanji
          "ESC[?35l",
          "ESC[?7;600 I",       // unit dots at 600 dpi
          "ESC[?1500 K",        // single-byte pitch
          "ESC[80 C",           // character size 80 dots
          "ESC[22m",            // bold off
          "ESC[81y",            // Gothic
          "LS2",                // kanji set in use
          "ESC[?750 K",         // kanji pitch
          "ESC[80 C",           // character size
          "ESC[22m",            // bold off
          "ESC[81y",            // Gothic
          "SI",                 // single-byte set in use
          "ESC[0 S",            // horizontal writing
          "ESC[?29l",           // vertical writing off
          "ESC[?7;600 I",       // unit dots
          "ESC[96;44 G",        // line pitch 80 + 16, single-byte cell 40 + 4
          "LS2",
          "ESC[96;88 G",        // kanji cell
          "SI",
          "ESC[?23h",
          "ESC[?25h",
          "ESC[0%u",
          "ESC[1v",             // one copy
          "ESC[2#x",            // both sides
          "ESC[2#w",            // landscape
          "ESC[?0;0;1000;501;0%p",  // text colour RGB #FF8000 in thousandths
          "ESC[1;0&w",          // overlay: print with form 1
          "ESC[?6 I",           // text origin
          "ESC[11h",
          "ESC[500;500f",
          "ESC[?7;600 I",
          "ESC[11h",
          "ESC[0a",
          "ESC[?7;600 I",
          "ESC[11h",
          "ESC[46k",            // up to the baseline: 126 - 80 dots
          "ESC[0;2t",
      }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    resetAllState();
    parseLine(c.options);
    EXPECT_EQ(notationOf(bytesOf(c.frame)), notationOf(sent(startJob)));
  }
}

TEST_F(JobFrameTest, OverlayAndJobEnd) {
  struct Case {
    const char* options;
    Pieces overlay;  // between the copies and the text origin
    Pieces end;
  };
  const Pieces kEndWithReset = {"FF", "ESC P0J", "ST", "ESC c", "ESC H"};
  const Pieces kEndKeepingTheForm = {"FF", "ESC P0J", "ST", "ESC H"};
  const Case cases[] = {
      {"", {}, kEndWithReset},
      {"-O 1", {"ESC[1;0;1&s"}, kEndKeepingTheForm},  // register form 1
      {"-O 2", {"ESC[1;1;1&s"}, kEndKeepingTheForm},  // register form 2
      {"-O 3", {"ESC[1;0&w"}, kEndWithReset},         // print with form 1
      {"-O 4", {"ESC[1;1&w"}, kEndWithReset},         // print with form 2
      {"-O 5", {"ESC[1;0;1&w"}, kEndWithReset},       // print with both
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    parseLine(c.options);
    Pieces around = {"ESC[1v"};
    around.insert(around.end(), c.overlay.begin(), c.overlay.end());
    around.push_back("ESC[?6 I");
    EXPECT_NE(std::string::npos, notationOf(sent(startJob)).find(notationOf(bytesOf(around))));
    EXPECT_EQ(notationOf(bytesOf(c.end)), notationOf(sent(endJob)));
  }
}

TEST_F(JobFrameTest, BaseColourForms) {
  struct Case {
    const char* options;
    int32_t colour;
    Pieces expect;
  };
  const Case cases[] = {
      {"-4", -1, {}},
      {"-4", 0, {"ESC[0;0%p"}},
      {"-4", 6, {"ESC[0;6%p"}},
      {"-4", 0x2000000 + 50, {"ESC[?0;2;500%p"}},         // grey 50 %, in tenths
      {"-4", 0x2000000 + 100, {"ESC[?0;2;1000%p"}},
      {"-4", 0x1000000 + 0xFF8000, {"ESC[?0;0;1000;501;0%p"}},
      {"-4", 0x1000000 + 0x000000, {"ESC[?0;0;0;0;0%p"}},
      {"-3", 6, {}},
      {"-2", 0x2000000 + 50, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.options << " " << c.colour);
    parseLine(c.options);
    EXPECT_EQ(notationOf(bytesOf(c.expect)), notationOf(sent([&](auto& h) { sendCommand(h, baseColor(c.colour)); })));
  }
}

TEST_F(JobFrameTest, EmphasisFollowsTheTypeface) {
  struct Case {
    const char* options;
    bool bold;
    const char* expect;
  };
  const Case cases[] = {
      {"-f m", true, "ESC[1m"}, {"-f m", false, "ESC[22m"}, {"-f g", true, "ESC[1m"},
      {"-f r", true, "ESC[2m"}, {"-f r", false, "ESC[2;2;2m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.options << " bold " << c.bold);
    parseLine(c.options);
    EXPECT_EQ(notationOf(bytesOf({c.expect})), notationOf(sent([&](auto& h) { sendCommand(h, emphasis(c.bold)); })));
  }
}

TEST_F(JobFrameTest, TextOriginAndBaselineCorrection) {
  struct Case {
    const char* options;
    int32_t dxDots, dyMm;
    Pieces expect;
  };
  const Case cases[] = {
      {"", 0, 0, {"ESC[?6 I", "ESC[11h", "ESC[500;500f", "ESC[7 I", "ESC[11h", "ESC[0a",
                  "ESC[7 I", "ESC[11h", "ESC[23k", "ESC[0;2t"}},       // 40 dots: up 23
      {"-s 80 -T 30 -L 25", 1145, 7, {"ESC[?6 I", "ESC[11h", "ESC[3200;2000f", "ESC[7 I", "ESC[11h", "ESC[1145a",
                  "ESC[7 I", "ESC[11h", "ESC[17e", "ESC[0;2t"}},       // 80 dots: down 17
      {"-s 63", 0, 0, {"ESC[?6 I", "ESC[11h", "ESC[500;500f", "ESC[7 I", "ESC[11h", "ESC[0a",
                  "ESC[7 I", "ESC[11h", "ESC[0e", "ESC[0;2t"}},        // on the baseline: down 0
      {"-2", 0, 0, {"ESC[?6 I", "ESC[11h", "ESC[500;500f", "ESC[7 I", "ESC[11h", "ESC[0a",
                  "ESC[7 I", "ESC[11h", "ESC[18k", "ESC[0;2t"}},       // 240 dpi: 50 - 32
      {"-4 -X f", 0, 0, {"ESC[?6 I", "ESC[11h", "ESC[500;500f", "ESC[?7;1200 I", "ESC[11h", "ESC[0a",
                  "ESC[?7;1200 I", "ESC[11h", "ESC[92k", "ESC[0;2t"}}, // 1200 dpi: 252 - 160
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    parseLine(c.options);
    EXPECT_EQ(notationOf(bytesOf(c.expect)),
              notationOf(sent([&](auto& h) { moveToTextOrigin(h, c.dxDots, c.dyMm); })));
  }
}

}  // namespace
