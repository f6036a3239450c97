/*
 * Turns a CUPS queue's PPD defaults and a job's options into the choices of a text job, then into
 * zeraf's option words. Each option is matched by name against a table of rules, with letter case
 * ignored. The matching rule reads the value through a name table or the number reader and writes
 * one JobChoices field, so a later option overwrites an earlier one. Queue defaults are applied
 * before job options. fitChoicesToLevel runs only after both, once the level is final, to drop
 * what that level cannot do. Every warning then goes through oneLine, so none can split into two
 * message lines.
 */
#include "cups/text_job.h"

#include <strings.h>

#include <cstring>
#include <string_view>

#include "settings/geometry.h"

namespace {

using Warnings = std::vector<std::string>;

// The length check comes first, so b cannot match a mere prefix of a or the reverse: "A4x" does
// not match "A4".
bool same(std::string_view a, const char* b) {
  return a.size() == std::strlen(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

void warn(Warnings& warnings, const std::string& name, const std::string& value, const std::string& why) {
  warnings.push_back(name + "=" + value + ": " + why);
}

// A value's text to a whole number in [low, high]; false when it is none.
bool readNumber(std::string_view text, int low, int high, int* out) {
  // Six digits at most keep n below 1000000, so the sum cannot overflow an int. Signs and blanks
  // are not digits and fail. out is written only on success, so a caller's earlier value survives
  // a failure.
  if (text.empty() || text.size() > 6) return false;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < low || n > high) return false;
  *out = n;
  return true;
}

// A value's name in an option and what it stands for here.
template <typename T>
struct Named {
  const char* name;
  T value;
};
using Name = Named<const char*>;

// Paper: PPD names and PWG self-describing names to -p keywords. B4 and B5
// are the JIS sizes, as in PPD files.
constexpr Name kPapers[] = {
    {"A3", "A3"}, {"iso_a3_297x420mm", "A3"},
    {"A4", "A4"}, {"iso_a4_210x297mm", "A4"},
    {"A5", "A5"}, {"iso_a5_148x210mm", "A5"},
    {"B4", "B4"}, {"jis_b4_257x364mm", "B4"},
    {"B5", "B5"}, {"jis_b5_182x257mm", "B5"},
    {"Postcard", "Hagaki"}, {"jpn_hagaki_100x148mm", "Hagaki"}, {"Hagaki", "Hagaki"},
};

// Paper sources: InputSlot choices and IPP media-source names to -m keywords.
constexpr Name kSources[] = {
    {"Auto", "Auto"}, {"Manual", "Manual"}, {"Lower", "Lower"}, {"Upper", "Upper"},
    {"bottom", "Lower"}, {"top", "Upper"},
};

constexpr Name kFonts[] = {{"Mincho", "Mincho"}, {"Gothic", "Gothic"}, {"RoundGothic", "Round-Gothic"}};

constexpr Name kInputCodes[] = {
    {"Auto", "auto"}, {"UTF8", "utf8"}, {"SJIS", "sjis"}, {"EUC", "euc"}, {"JIS", "jis"},
};

// Two-sided printing, by PPD choice and by IPP name.
constexpr Named<Sides> kSides[] = {
    {"None", Sides::oneSided},          {"DuplexNoTumble", Sides::longEdge},
    {"DuplexTumble", Sides::shortEdge}, {"one-sided", Sides::oneSided},
    {"two-sided-long-edge", Sides::longEdge}, {"two-sided-short-edge", Sides::shortEdge},
};

constexpr Named<int> kLevels[] = {{"LIPS2", 2}, {"LIPS3", 3}, {"LIPS4", 4}};

constexpr Named<TextControls> kControls[] = {{"Text", TextControls::text}, {"Obey", TextControls::obey}};

// The entry of table that value names (letter case ignored), or null.
template <typename T, int N>
const T* lookUp(std::string_view value, const Named<T> (&table)[N]) {
  for (const Named<T>& n : table)
    if (same(value, n.name)) return &n.value;
  return nullptr;
}

// The parts of a value split at its commas: "1-3,7" is "1-3" and "7".
std::vector<std::string> commaParts(const std::string& value) {
  std::vector<std::string> parts;
  // The loop also runs when start equals the size, so an empty value gives one empty part and a
  // trailing comma gives a last empty part: "5," is "5" and "". start = comma + 1 then passes the
  // end and the loop stops.
  for (size_t start = 0; start <= value.size();) {
    size_t comma = value.find(',', start);
    if (comma == std::string::npos) comma = value.size();
    parts.push_back(value.substr(start, comma - start));
    start = comma + 1;
  }
  return parts;
}

// An option applied to the choices. Returns false when its value is none the
// option knows; the caller then warns.
using Apply = bool (*)(JobChoices&, const CupsOption&, Warnings&);

// An option whose value is a name in table, kept in the field.
template <typename T, int N>
bool applyNamed(const CupsOption& o, const Named<T> (&table)[N], T& field) {
  const T* value = lookUp(o.value, table);
  if (value == nullptr) return false;
  field = *value;
  return true;
}

bool applyPaper(JobChoices& c, const CupsOption& o, Warnings&) { return applyNamed(o, kPapers, c.paper); }

// media: a size, and perhaps a source, split by commas.
bool applyMedia(JobChoices& c, const CupsOption& o, Warnings& warnings) {
  // A single word that is neither size nor source leaves understood false, so apply gives its
  // general warning. In a comma list, each unknown part gets its own warning and the rest still
  // apply: media=A5,Transparency keeps A5 and warns only of Transparency. Empty parts are skipped
  // without a word.
  bool understood = false;
  for (const std::string& part : commaParts(o.value)) {
    if (part.empty()) continue;
    if (const char* const* paper = lookUp(part, kPapers)) {
      c.paper = *paper;
      understood = true;
    } else if (const char* const* source = lookUp(part, kSources)) {
      c.feed = *source;
      understood = true;
    } else if (o.value.find(',') != std::string::npos) {
      warn(warnings, o.name, part, "not a paper size or source of this printer; left out");
      understood = true;
    }
  }
  return understood;
}

bool applyLandscape(JobChoices& c, const CupsOption& o, Warnings&) {
  const std::string& value = o.value;
  if (same(value, "true") || same(value, "yes") || same(value, "on"))
    c.landscape = true;
  else if (same(value, "false") || same(value, "no") || same(value, "off"))
    c.landscape = false;
  else
    return false;
  return true;
}

bool applyOrientation(JobChoices& c, const CupsOption& o, Warnings& warnings) {
  int n = 0;
  // Values 3 to 6 are taken: 4 and 5 give landscape, 3 and 6 portrait, and 6 also warns. A value
  // of 7 fails readNumber and gets the general warning.
  if (!readNumber(o.value, 3, 6, &n)) return false;
  c.landscape = n == 4 || n == 5;
  if (n == 6) warn(warnings, o.name, o.value, "reverse portrait is not available; printing portrait");
  return true;
}

// page-ranges: "a-b", "a", "a-" and "-b", split by commas.
bool applyPageRanges(JobChoices& c, const CupsOption& o, Warnings& warnings) {
  // a starts at 1, so "-2" becomes "1-2". A part with no dash has last equal to first, a single
  // page. "10-" keeps its open end. The accepted parts are written back in plain form: "007"
  // becomes "7".
  std::vector<std::string> ranges;
  for (const std::string& part : commaParts(o.value)) {
    const size_t dash = part.find('-');
    const std::string first = part.substr(0, dash);
    const std::string last = dash == std::string::npos ? first : part.substr(dash + 1);
    int a = 1, b = 0;
    // An empty first is allowed only with a dash ("-b"). An empty last is allowed only when first
    // is not empty ("a-"). So "-" alone and "" both fail.
    const bool firstOk = first.empty() ? dash != std::string::npos : readNumber(first, 1, 999999, &a);
    const bool lastOk = last.empty() ? !first.empty() : readNumber(last, 1, 999999, &b);
    if (!firstOk || !lastOk || (!last.empty() && b < a)) {
      warn(warnings, o.name, part, "not a page range; left out");
      continue;
    }
    if (dash == std::string::npos)
      ranges.push_back(std::to_string(a));
    else
      ranges.push_back(std::to_string(a) + "-" + (last.empty() ? "" : std::to_string(b)));
  }
  // The cut comes after parsing, so parts already warned of and skipped do not count toward
  // kMaxPageRanges.
  if (ranges.size() > kMaxPageRanges) {
    warn(warnings, o.name, o.value,
         "more than " + std::to_string(kMaxPageRanges) + " ranges; the ones after that are left out");
    ranges.resize(kMaxPageRanges);
  }
  // Nothing usable: the whole text.
  c.ranges = ranges;
  return true;
}

bool applySides(JobChoices& c, const CupsOption& o, Warnings&) {
  if (!applyNamed(o, kSides, c.sides)) return false;
  // The option is kept as the job wrote it, so warnings made later by fitChoicesToLevel and
  // planTextJob can name it.
  c.sidesAsked = o.name + "=" + o.value;
  return true;
}

bool applyLevel(JobChoices& c, const CupsOption& o, Warnings&) { return applyNamed(o, kLevels, c.level); }

// "1200dpi" or "1200x1200dpi"; both directions the same.
bool applyResolution(JobChoices& c, const CupsOption& o, Warnings&) {
  std::string_view v = o.value;
  // The value needs "dpi" (any case) with something before it. "1200dpi" gives across 1200.
  // "1200x1200dpi" also reads down, which must be equal, so "600x300dpi" is rejected. With no x,
  // substr(0, npos) takes the whole number.
  if (v.size() < 4 || !same(v.substr(v.size() - 3), "dpi")) return false;
  v.remove_suffix(3);
  const size_t x = v.find('x');
  int across = 0, down = 0;
  if (!readNumber(v.substr(0, x), 1, 9600, &across)) return false;
  if (x != std::string_view::npos && (!readNumber(v.substr(x + 1), 1, 9600, &down) || down != across)) return false;
  c.dpi = across;
  c.resolutionAsked = o.name + "=" + o.value;
  return true;
}

bool applyInputSlot(JobChoices& c, const CupsOption& o, Warnings&) { return applyNamed(o, kSources, c.feed); }

bool applyFont(JobChoices& c, const CupsOption& o, Warnings&) { return applyNamed(o, kFonts, c.font); }

bool applySteps(JobChoices& c, const CupsOption& o, Warnings& warnings) {
  int n = 0;
  if (!readNumber(o.value, 1, 999, &n)) return false;
  // Values 1 to 999 are read. 5 to 999 are clamped to 4 with a warning. 0, or more than three
  // digits, gets the general warning instead.
  if (n > 4) {
    warn(warnings, o.name, o.value, "at most 4 columns; printing 4");
    n = 4;
  }
  c.steps = n;
  return true;
}

bool applyInputCode(JobChoices& c, const CupsOption& o, Warnings&) { return applyNamed(o, kInputCodes, c.inputCode); }

bool applyControls(JobChoices& c, const CupsOption& o, Warnings&) { return applyNamed(o, kControls, c.controls); }

struct Rule {
  const char* name;
  Apply apply;
};

// Several names share one apply function, so the PPD and IPP spellings of an option write the same
// field. Whichever comes later wins.
constexpr Rule kRules[] = {
    {"PageSize", applyPaper},
    {"media", applyMedia},
    {"landscape", applyLandscape},
    {"orientation-requested", applyOrientation},
    {"page-ranges", applyPageRanges},
    {"Duplex", applySides},
    {"sides", applySides},
    {"LIPSLevel", applyLevel},
    {"Resolution", applyResolution},
    {"printer-resolution", applyResolution},
    {"InputSlot", applyInputSlot},
    {"media-source", applyInputSlot},
    {"ZerafFont", applyFont},
    {"ZerafSteps", applySteps},
    {"columns", applySteps},
    {"ZerafInputCode", applyInputCode},
    {"ZerafControls", applyControls},
};

const Rule* findRule(const std::string& name) {
  for (const Rule& r : kRules)
    if (same(name, r.name)) return &r;
  return nullptr;
}

// Options that describe the job rather than ask for anything, and values
// that ask for what is done anyway. PageRegion always follows PageSize.
bool asksForNothing(const CupsOption& o) {
  // A name starting with one of these prefixes is passed over, whatever its value.
  static constexpr const char* kPrefixes[] = {"job-", "time-at-", "date-time-at-", "document-"};
  for (const char* prefix : kPrefixes)
    if (startsWith(o.name, prefix)) return true;
  // A null value matches every value of that name. The others match only the value given, so
  // print-color-mode=color or number-up=2 still draws a warning.
  static constexpr Name kNothing[] = {
      {"PageRegion", nullptr},          {"copies", nullptr},
      {"number-up", "1"},               {"finishings", "3"},
      {"print-color-mode", "monochrome"}, {"print-color-mode", "auto"},
      {"page-set", "all"},              {"outputorder", "normal"},
      {"fit-to-page", "false"},         {"mirror", "false"},
  };
  for (const Name& n : kNothing)
    if (same(o.name, n.name) && (n.value == nullptr || same(o.value, n.value))) return true;
  return false;
}

void apply(JobChoices& c, const CupsOption& o, Warnings& warnings, bool fromQueue) {
  const Rule* rule = findRule(o.name);
  // An option no rule knows is warned of only when the job sent it and it asks for something.
  // Queue defaults pass silently.
  if (rule == nullptr) {
    // A PPD has defaults that are no job options (ImageableArea, ColorSpace).
    if (!fromQueue && !asksForNothing(o)) warn(warnings, o.name, o.value, "not an option of this printer; ignored");
    return;
  }
  if (!rule->apply(c, o, warnings)) {
    warn(warnings, o.name, o.value, "not a value this printer takes; ignored");
    return;
  }
  // Queue defaults are applied first and job options after. So this ends true whenever the job
  // gave an accepted resolution, and false when only the queue did.
  if (rule->apply == applyResolution) c.jobAskedResolution = !fromQueue;
}

}  // namespace

void fitChoicesToLevel(JobChoices& c, Warnings& warnings) {
  // The check must run after every option is read: a LIPSLevel option coming after Duplex would
  // otherwise go unchecked.
  if (c.sides != Sides::oneSided && c.level != 4) {
    warnings.push_back(c.sidesAsked + ": two-sided printing needs LIPSLevel=LIPS4; printing one side");
    c.sides = Sides::oneSided;
  }
  // A dpi of 0 asks for nothing. A dpi equal to the level's own is kept as it is.
  if (c.dpi == 0 || c.dpi == levelDpi(c.level)) return;
  // Beyond the level's own resolution, only 1200 at level 4 is kept; planTextJob turns it into -X
  // f.
  if (c.dpi == 1200 && c.level == 4) return;
  if (!c.jobAskedResolution) {
    // A queue's default resolution that does not fit the level a job asks
    // for gives way quietly.
    c.dpi = 0;
    return;
  }
  // Job-asked mismatches warn, then dpi resets to 0. For example, Resolution=1200dpi at level 3
  // says it needs LIPS4 and prints at 300 dpi. Resolution=600dpi at level 3 says it is not LIPS3's
  // resolution.
  const std::string printing = "; printing at " + std::to_string(levelDpi(c.level)) + " dpi";
  if (c.dpi == 1200)
    warnings.push_back(c.resolutionAsked + ": needs LIPSLevel=LIPS4" + printing);
  else
    warnings.push_back(c.resolutionAsked + ": not the resolution of LIPSLevel=LIPS" +
                       std::to_string(c.level) + printing);
  c.dpi = 0;
}

int levelDpi(int level) { return dpiOf(static_cast<int16_t>(level), 0); }

std::string oneLine(std::string text) {
  // Bytes below 0x20 and DEL become '?'. The unsigned cast keeps bytes above 0x7F, negative as a
  // signed char, from counting as control bytes, so UTF-8 text passes unchanged.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

void makeOneLineEach(Warnings& warnings) {
  for (std::string& warning : warnings) warning = oneLine(std::move(warning));
}

int readCopies(const std::string& copies, Warnings& warnings) {
  int n = 0;
  // readNumber takes at most six digits, so 1000 to 999999 are clamped to 999. It writes n only on
  // success, so "two", "0" or a seven-digit count leaves n at 0 and falls through to 1 copy.
  if (readNumber(copies, 1, 999999, &n) && n <= 999) return n;
  if (n > 999) {
    warnings.push_back("copies " + copies + ": at most 999; printing 999");
    return 999;
  }
  warnings.push_back("copies " + copies + ": not a number of copies; printing 1");
  return 1;
}

JobChoices readJobChoices(const std::vector<CupsOption>& queueDefaults, const std::vector<CupsOption>& jobOptions,
                          Warnings& warnings) {
  JobChoices c;
  // fromQueue silences the warnings for PPD defaults that are no job options.
  for (const CupsOption& o : queueDefaults) apply(c, o, warnings, true);
  for (const CupsOption& o : jobOptions) apply(c, o, warnings, false);
  return c;
}

TextJobPlan planTextJob(const std::vector<CupsOption>& queueDefaults, const std::vector<CupsOption>& jobOptions,
                        const std::string& copies) {
  TextJobPlan plan;
  JobChoices c = readJobChoices(queueDefaults, jobOptions, plan.warnings);
  const int copyCount = readCopies(copies, plan.warnings);
  // This runs after all options and copies are read. The short-edge warning comes after it, so a
  // two-sided choice already dropped below LIPS4 does not warn twice.
  fitChoicesToLevel(c, plan.warnings);
  // The text's layout has no binding edge of its own.
  if (c.sides == Sides::shortEdge)
    plan.warnings.push_back(c.sidesAsked + ": the printer chooses the binding edge; printing two-sided");

  // Each word has a fixed place, and the level is the single word "-" plus its number, such as
  // "-3".
  plan.words = {
      "-p", c.paper,
      "-d", c.landscape ? "Landscape" : "Portrait",
      "-m", c.feed,
      "-#", std::to_string(copyCount),
      "-" + std::to_string(c.level),
      "-f", c.font,
      "-S", std::to_string(c.steps),
      "-J", c.inputCode,
  };
  // dpi can be 1200 here only at level 4, because fitChoicesToLevel reset it otherwise.
  if (c.dpi == 1200) plan.words.insert(plan.words.end(), {"-X", "f"});
  // Long edge and short edge both become -X d; the short edge was only warned of.
  if (c.sides != Sides::oneSided) plan.words.insert(plan.words.end(), {"-X", "d"});
  plan.pageRanges = c.ranges;
  plan.controls = c.controls;
  // Cleaning comes last, so every warning made above, including those quoting option values or the
  // copies argument, stays one line.
  makeOneLineEach(plan.warnings);
  return plan;
}
