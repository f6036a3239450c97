// A text job on a CUPS queue, told in zeraf's option language.
//
// The queue's defaults (the PPD's "*Default" lines) come first, then the
// job's options in their order, a later one overriding an earlier one; the
// copies argument counts last. What is understood:
//
//   PageSize, media       A3 A4 A5 B4 B5 Postcard, or the PWG names
//                         (iso_a4_210x297mm, jis_b5_182x257mm,
//                         jpn_hagaki_100x148mm ...); media may list a paper
//                         source beside the size: media=A4,Upper
//   landscape,            landscape; orientation-requested 3 portrait,
//   orientation-requested 4 and 5 landscape
//   page-ranges           "1-3,7,10-": one printing pass of the text each
//   Duplex, sides         two-sided printing (LIPS IV)
//   LIPSLevel             LIPS2 LIPS3 LIPS4: the level, at 240, 300 or 600 dpi
//   Resolution,           1200dpi: LIPS IV's fine mode; any other choice
//   printer-resolution    must be the level's own resolution
//   InputSlot,            Auto Manual Lower Upper; media-source auto manual
//   media-source          bottom (Lower) top (Upper)
//   ZerafFont             Mincho Gothic RoundGothic
//   ZerafSteps, columns   1 to 4 steps (column blocks) a page
//   ZerafInputCode        Auto UTF8 SJIS EUC JIS; Auto when nothing says,
//                         since CUPS never knows the code of a text
//   ZerafControls         Text: the text's control bytes and escape
//                         sequences are left out (engine/text_controls.h);
//                         Obey: they reach the printer, as with zeraf
//
// What the job asks and cannot be honoured becomes a warning, and the job
// goes on without it. Options that only describe the job (job-uuid,
// time-at-creation ...) and values that ask for nothing (number-up=1) are
// passed over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cups/cups_options.h"
#include "engine/text_controls.h"

enum class Sides : uint8_t { oneSided, longEdge, shortEdge };

// What the queue and the job ask for, read alike for text and PDF jobs; the
// defaults are the PPD's.
struct JobChoices {
  const char* paper = "A4";      // a -p keyword
  bool landscape = false;
  const char* feed = "Auto";     // a -m keyword
  Sides sides = Sides::oneSided;
  std::string sidesAsked;        // the option that asked for two sides, for warnings
  int level = 3;
  int dpi = 0;                   // the resolution asked for; 0 none (the level's own)
  std::string resolutionAsked;   // as the option gave it, for warnings
  bool jobAskedResolution = false;
  const char* font = "Mincho";   // a -f keyword
  int steps = 1;
  const char* inputCode = "auto";  // a -J word
  TextControls controls = TextControls::text;
  std::vector<std::string> ranges;
};

// The queue's defaults, then the job's options, applied in turn; what cannot
// be honoured is added to warnings (one line each, without CUPS' prefix).
JobChoices readJobChoices(const std::vector<CupsOption>& queueDefaults, const std::vector<CupsOption>& jobOptions,
                          std::vector<std::string>& warnings);

// The copies argument as CUPS gave it, 1 to 999; a warning for anything else.
int readCopies(const std::string& copies, std::vector<std::string>& warnings);

// Two sides and the fine mode need LIPS IV, any other resolution is the
// level's own: what the level cannot do is dropped, with a warning when the
// job asked for it.
void fitChoicesToLevel(JobChoices& c, std::vector<std::string>& warnings);

// The dots per inch a LIPS level prints at (LIPS IV without its fine mode).
int levelDpi(int level);

// text with every control byte in it written as '?': texttolips writes
// each warning as one message line for CUPS, and a control byte of the
// job's text must not end the line or start another.
std::string oneLine(std::string text);
void makeOneLineEach(std::vector<std::string>& warnings);

struct TextJobPlan {
  // zeraf options for every pass: "-p", "A4", "-d", "Portrait", ...
  std::vector<std::string> words;
  // The -r argument of each printing pass ("2-3", "7", "10-"); none: one
  // pass over the whole text.
  std::vector<std::string> pageRanges;
  // One line each, for people, without CUPS' "WARNING: " prefix; a control
  // byte of the job's text in one is written as '?'.
  std::vector<std::string> warnings;
  // What becomes of the text's own control bytes and escape sequences.
  TextControls controls = TextControls::text;
};

// copies is the filter's copies argument as CUPS gave it.
TextJobPlan planTextJob(const std::vector<CupsOption>& queueDefaults, const std::vector<CupsOption>& jobOptions,
                        const std::string& copies);

// The most printing passes one job makes; further page ranges are dropped
// with a warning, so that a long list cannot make the filter read the text
// without end.
inline constexpr size_t kMaxPageRanges = 100;
