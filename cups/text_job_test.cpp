/*
 * Checks planTextJob against the PPD the project ships. Each table row gives extra queue defaults,
 * a job's options string and the copies argument. It expects the zeraf words joined by blanks, the
 * -r passes joined by " | ", and the warnings in order. Queue extras are appended after the PPD's
 * defaults, so they override them as lpadmin settings do. Further tests check three things:
 * control bytes in options and copies cannot split a warning, ZerafControls passes from queue to
 * job, and page ranges stop at kMaxPageRanges with one warning.
 */
#include "cups/text_job.h"

#include <gtest/gtest.h>

#include "tests/run_program.h"

namespace {

std::string joined(const std::vector<std::string>& words, const char* separator) {
  std::string out;
  // The separator goes only between words, so an empty list joins to "". The rows use that for "no
  // ranges" and "no warnings".
  for (const std::string& w : words) out += (out.empty() ? "" : separator) + w;
  return out;
}

// The defaults of the PPD we ship, then queueExtra as further defaults (as
// lpadmin -o leaves them in the queue's copy).
std::vector<CupsOption> queueDefaults(const char* queueExtra) {
  // The PPD is read from the source tree. The extras come after its defaults and are applied in
  // order, so an extra of the same name wins.
  std::vector<CupsOption> defaults = readPpdDefaults(readFile(sourcePath("cups/lips-text.ppd")));
  for (const CupsOption& o : splitCupsOptions(queueExtra)) defaults.push_back(o);
  return defaults;
}

// Every word but the level, font, steps and code, which most rows leave alone.
constexpr const char* kRest = "-m Auto -# 1 -3 -f Mincho -S 1 -J auto";

TEST(TextJob, QueueDefaultsAndJobOptionsBecomeZerafOptions) {
  struct Case {
    const char* name;
    const char* queue;    // defaults beyond the PPD's
    const char* options;  // the job's options argument
    const char* copies;
    std::string words;
    const char* ranges;   // the -r argument of each pass, split by " | "
    std::vector<std::string> warnings;
  };
  // With kRest this spells the whole default line. Rows that change only the paper or orientation
  // build on it instead of repeating every word.
  const std::string portraitA4 = "-p A4 -d Portrait ";
  // Some rows rest on less visible rules. The scheduler row gives copies=3 and PageRegion=A5, but
  // they change nothing: copies count only through the argument, and PageRegion is passed over.
  // "-2" becomes "1-2". The row "ranges that are none" warns three times and leaves the single
  // pass "5". PageSize=b4 and media-source=manual match regardless of letter case. The "gives way"
  // row expects no warning and no -X f, because a resolution the queue left is dropped quietly.
  const Case cases[] = {
      {"the PPD's defaults", "", "", "1", "-p A4 -d Portrait -m Auto -# 1 -3 -f Mincho -S 1 -J auto", "", {}},
      {"what the scheduler adds asks for nothing", "",
       "finishings=3 number-up=1 print-color-mode=monochrome job-uuid=urn:uuid:1 job-originating-host-name=localhost "
       "date-time-at-creation= time-at-creation=17 document-name-supplied=in.txt PageRegion=A5 copies=3",
       "1", portraitA4 + kRest, "", {}},
      {"A5 landscape, pages 2 to 3", "", "landscape media=A5 page-ranges=2-3 PageSize=A5", "1",
       std::string("-p A5 -d Landscape ") + kRest, "2-3", {}},
      {"PWG B5", "", "media=jis_b5_182x257mm", "1", std::string("-p B5 -d Portrait ") + kRest, "", {}},
      {"PWG postcard", "", "media=jpn_hagaki_100x148mm", "1", std::string("-p Hagaki -d Portrait ") + kRest, "", {}},
      {"PPD postcard", "", "PageSize=Postcard", "1", std::string("-p Hagaki -d Portrait ") + kRest, "", {}},
      {"PWG A3, then B4 by PPD name", "", "media=iso_a3_297x420mm PageSize=b4", "1",
       std::string("-p B4 -d Portrait ") + kRest, "", {}},
      {"paper this printer lacks", "", "media=na_letter_8.5x11in", "1", portraitA4 + kRest, "",
       {"media=na_letter_8.5x11in: not a value this printer takes; ignored"}},
      {"ISO B5 is not JIS B5", "", "media=iso_b5_176x250mm", "1", portraitA4 + kRest, "",
       {"media=iso_b5_176x250mm: not a value this printer takes; ignored"}},
      {"media with a source", "", "media=A5,Manual", "1", "-p A5 -d Portrait -m Manual -# 1 -3 -f Mincho -S 1 -J auto",
       "", {}},
      {"media with a type", "", "media=A5,Transparency", "1", std::string("-p A5 -d Portrait ") + kRest, "",
       {"media=Transparency: not a paper size or source of this printer; left out"}},
      {"orientation 4", "", "orientation-requested=4", "1", std::string("-p A4 -d Landscape ") + kRest, "", {}},
      {"orientation 5", "", "orientation-requested=5", "1", std::string("-p A4 -d Landscape ") + kRest, "", {}},
      {"orientation 3 after landscape", "", "landscape orientation-requested=3", "1", portraitA4 + kRest, "", {}},
      {"nolandscape", "", "nolandscape", "1", portraitA4 + kRest, "", {}},
      {"reverse portrait", "", "orientation-requested=6", "1", portraitA4 + kRest, "",
       {"orientation-requested=6: reverse portrait is not available; printing portrait"}},
      {"orientation out of range", "", "orientation-requested=7", "1", portraitA4 + kRest, "",
       {"orientation-requested=7: not a value this printer takes; ignored"}},
      {"several ranges", "", "page-ranges=1-3,7,10-,-2", "1", portraitA4 + kRest, "1-3 | 7 | 10- | 1-2", {}},
      {"ranges that are none", "", "page-ranges=x,3-1,,5", "1", portraitA4 + kRest, "5",
       {"page-ranges=x: not a page range; left out", "page-ranges=3-1: not a page range; left out",
        "page-ranges=: not a page range; left out"}},
      {"copies", "", "", "2", "-p A4 -d Portrait -m Auto -# 2 -3 -f Mincho -S 1 -J auto", "", {}},
      {"too many copies", "", "", "5000", "-p A4 -d Portrait -m Auto -# 999 -3 -f Mincho -S 1 -J auto", "",
       {"copies 5000: at most 999; printing 999"}},
      {"copies that are no number", "", "", "two", portraitA4 + kRest, "",
       {"copies two: not a number of copies; printing 1"}},
      {"two-sided at LIPS IV", "", "LIPSLevel=LIPS4 sides=two-sided-long-edge Duplex=DuplexNoTumble", "1",
       "-p A4 -d Portrait -m Auto -# 1 -4 -f Mincho -S 1 -J auto -X d", "", {}},
      {"two-sided short edge", "LIPSLevel=LIPS4", "Duplex=DuplexTumble", "1",
       "-p A4 -d Portrait -m Auto -# 1 -4 -f Mincho -S 1 -J auto -X d", "",
       {"Duplex=DuplexTumble: the printer chooses the binding edge; printing two-sided"}},
      {"two-sided below LIPS IV", "", "sides=two-sided-long-edge", "1", portraitA4 + kRest, "",
       {"sides=two-sided-long-edge: two-sided printing needs LIPSLevel=LIPS4; printing one side"}},
      {"one-sided after a two-sided default", "LIPSLevel=LIPS4 Duplex=DuplexNoTumble", "sides=one-sided", "1",
       "-p A4 -d Portrait -m Auto -# 1 -4 -f Mincho -S 1 -J auto", "", {}},
      {"LIPS II+", "", "LIPSLevel=LIPS2", "1", "-p A4 -d Portrait -m Auto -# 1 -2 -f Mincho -S 1 -J auto", "", {}},
      {"no LIPS V", "", "LIPSLevel=LIPS5", "1", portraitA4 + kRest, "",
       {"LIPSLevel=LIPS5: not a value this printer takes; ignored"}},
      {"fine mode", "", "LIPSLevel=LIPS4 Resolution=1200dpi", "1",
       "-p A4 -d Portrait -m Auto -# 1 -4 -f Mincho -S 1 -J auto -X f", "", {}},
      {"fine mode by IPP resolution", "LIPSLevel=LIPS4", "printer-resolution=1200x1200dpi", "1",
       "-p A4 -d Portrait -m Auto -# 1 -4 -f Mincho -S 1 -J auto -X f", "", {}},
      {"fine mode below LIPS IV", "", "Resolution=1200dpi", "1", portraitA4 + kRest, "",
       {"Resolution=1200dpi: needs LIPSLevel=LIPS4; printing at 300 dpi"}},
      {"a resolution the level lacks", "", "Resolution=600dpi", "1", portraitA4 + kRest, "",
       {"Resolution=600dpi: not the resolution of LIPSLevel=LIPS3; printing at 300 dpi"}},
      {"the queue's resolution gives way to the job's level", "", "LIPSLevel=LIPS4", "1",
       "-p A4 -d Portrait -m Auto -# 1 -4 -f Mincho -S 1 -J auto", "", {}},
      {"resolutions that differ by direction", "", "Resolution=600x300dpi", "1", portraitA4 + kRest, "",
       {"Resolution=600x300dpi: not a value this printer takes; ignored"}},
      {"lower cassette", "", "InputSlot=Lower", "1", "-p A4 -d Portrait -m Lower -# 1 -3 -f Mincho -S 1 -J auto", "",
       {}},
      {"IPP top source", "", "media-source=top", "1", "-p A4 -d Portrait -m Upper -# 1 -3 -f Mincho -S 1 -J auto", "",
       {}},
      {"IPP manual source", "", "media-source=manual", "1",
       "-p A4 -d Portrait -m Manual -# 1 -3 -f Mincho -S 1 -J auto", "", {}},
      {"a tray this printer lacks", "", "media-source=tray-3", "1", portraitA4 + kRest, "",
       {"media-source=tray-3: not a value this printer takes; ignored"}},
      {"Round Gothic, two steps", "", "ZerafFont=RoundGothic ZerafSteps=2", "1",
       "-p A4 -d Portrait -m Auto -# 1 -3 -f Round-Gothic -S 2 -J auto", "", {}},
      {"CUPS columns", "ZerafFont=Gothic", "columns=3", "1", "-p A4 -d Portrait -m Auto -# 1 -3 -f Gothic -S 3 -J auto",
       "", {}},
      {"too many columns", "", "columns=6", "1", "-p A4 -d Portrait -m Auto -# 1 -3 -f Mincho -S 4 -J auto", "",
       {"columns=6: at most 4 columns; printing 4"}},
      {"no columns", "", "columns=0", "1", portraitA4 + kRest, "",
       {"columns=0: not a value this printer takes; ignored"}},
      {"UTF-8", "", "ZerafInputCode=UTF8", "1", "-p A4 -d Portrait -m Auto -# 1 -3 -f Mincho -S 1 -J utf8", "", {}},
      {"Shift JIS", "", "ZerafInputCode=SJIS", "1", "-p A4 -d Portrait -m Auto -# 1 -3 -f Mincho -S 1 -J sjis", "",
       {}},
      {"EUC", "", "ZerafInputCode=euc", "1", "-p A4 -d Portrait -m Auto -# 1 -3 -f Mincho -S 1 -J euc", "", {}},
      {"JIS", "ZerafInputCode=EUC", "ZerafInputCode=JIS", "1",
       "-p A4 -d Portrait -m Auto -# 1 -3 -f Mincho -S 1 -J jis", "", {}},
      {"decided by the text", "ZerafInputCode=SJIS", "ZerafInputCode=Auto", "1", portraitA4 + kRest, "", {}},
      {"the job overrides the queue", "PageSize=B5 ZerafFont=Gothic", "media=A4", "1",
       "-p A4 -d Portrait -m Auto -# 1 -3 -f Gothic -S 1 -J auto", "", {}},
      {"a later option overrides an earlier one", "", "media=A5 PageSize=B4", "1",
       std::string("-p B4 -d Portrait ") + kRest, "", {}},
      {"options we lack", "", "number-up=2 cpi=12 print-color-mode=color", "1", portraitA4 + kRest, "",
       {"number-up=2: not an option of this printer; ignored", "cpi=12: not an option of this printer; ignored",
        "print-color-mode=color: not an option of this printer; ignored"}},
  };
  // SCOPED_TRACE names the row in any failure, since all rows share these three checks.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row's queue string is split as options and appended to a fresh copy of the PPD
    // defaults, so rows cannot affect one another.
    const TextJobPlan plan = planTextJob(queueDefaults(c.queue), splitCupsOptions(c.options), c.copies);
    EXPECT_EQ(c.words, joined(plan.words, " "));
    EXPECT_EQ(c.ranges, joined(plan.pageRanges, " | "));
    // Warnings are compared as one text so that order, count and wording are all checked at once,
    // and a missing or extra warning shows in full.
    EXPECT_EQ(joined(c.warnings, "\n"), joined(plan.warnings, "\n"));
  }
}

// texttolips writes each warning as one "WARNING:" line, which CUPS reads as
// a message; a line end from the job's own text must not start a second one.
TEST(TextJob, AWarningStaysOneLine) {
  // The quotes let the option's value hold a newline, and the copies argument ends in "\r\n".
  // Neither is a valid value, so both warn and quote the offending text.
  const TextJobPlan plan = planTextJob({}, splitCupsOptions("cpi='12\nSTATE: +x'"), "1\r\n");
  EXPECT_EQ((std::vector<std::string>{
                "cpi=12?STATE: +x: not an option of this printer; ignored",
                "copies 1??: not a number of copies; printing 1",
            }),
            plan.warnings);
}

// A queue leaves a text's controls out unless it is set to obey them.
TEST(TextJob, ControlsOfTheText) {
  struct Case {
    const char* queue;
    const char* options;
    TextControls controls;
    const char* warning;
  };
  // The default is text. A queue may set Obey, and a job's lowercase "text" still overrides it
  // because case is ignored. An unknown value such as Strip warns and keeps the default.
  const Case cases[] = {
      {"", "", TextControls::text, ""},
      {"ZerafControls=Obey", "", TextControls::obey, ""},
      {"ZerafControls=Obey", "ZerafControls=text", TextControls::text, ""},
      {"", "ZerafControls=Strip", TextControls::text, "ZerafControls=Strip: not a value this printer takes; ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.queue) + " / " + c.options);
    // Copies are fixed at "1", so the only warning a row can expect comes from ZerafControls.
    const TextJobPlan plan = planTextJob(queueDefaults(c.queue), splitCupsOptions(c.options), "1");
    EXPECT_EQ(c.controls, plan.controls);
    EXPECT_EQ(c.warning, joined(plan.warnings, "\n"));
  }
}

TEST(TextJob, PageRangesStopAtTheMostPasses) {
  // This builds "1,2,…,105", five single-page ranges beyond kMaxPageRanges, all of them valid.
  std::string ranges = "1";
  for (size_t i = 2; i <= kMaxPageRanges + 5; ++i) ranges += "," + std::to_string(i);
  const TextJobPlan plan = planTextJob({}, {{"page-ranges", ranges}}, "1");
  // The first kMaxPageRanges ranges are kept, so the last is the page equal to the limit. One
  // warning covers the whole cut rather than one per dropped range.
  ASSERT_EQ(kMaxPageRanges, plan.pageRanges.size());
  EXPECT_EQ(std::to_string(kMaxPageRanges), plan.pageRanges.back());
  ASSERT_EQ(1u, plan.warnings.size());
  EXPECT_NE(std::string::npos, plan.warnings[0].find("the ones after that are left out"));
}

}  // namespace
