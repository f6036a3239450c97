#include "tests/fuzz_job.h"

#include <cstring>
#include <string>

#include "engine/engine_state.h"
#include "engine/job.h"
#include "settings/geometry.h"
#include "settings/settings.h"
#include "tests/options_helpers.h"
#include "tests/state.h"

namespace {

// Option words chosen by bit fields of the option bytes; "" chooses nothing.
constexpr const char* kPapers[] = {"", "-p a3", "-p a5", "-p hagaki", "-p b4", "-p b5", "-p 100x148", "-p 297x432"};
constexpr const char* kLevels[] = {"", "-2", "-4", "-4 -X f"};
constexpr const char* kCodes[] = {"", "-J e", "-J j", "-J s", "-J u", "-J SJIS", "-J utf8", "-J auto"};
constexpr const char* kPrefixes[] = {"", "-C \\", "-C @", "-C %", "-C |", "-C {", "-C \x81", "-C ~"};
constexpr const char* kLetterSizes[] = {"",      "-s 10", "-s 12", "-s 16", "-s 20", "-s 24",  "-s 30",  "-s 32",
                                        "-s 40", "-s 48", "-s 60", "-s 80", "-s 99", "-s 140", "-s 200", "-s 420"};
constexpr const char* kGaps[] = {"-99", "-40", "-10", "-1", "0", "1", "2", "5", "8", "10", "20", "50", "100", "300", "999", ""};
constexpr const char* kRanges[] = {"", "-r 2", "-r 2-3", "-r -1", "-r 3-", "-r 1", "-r 5-2", "-r 0"};
constexpr const char* kFirstPages[] = {"", "-P 0", "-P -9", "-P 999", "-P 5", "-P 100", "-P -1", "-P 10"};
constexpr const char* kMargins[] = {"",     "-T 5",   "-T 200", "-B 6",      "-B 200",    "-L 5",      "-L 200", "-R 6",
                                    "-R 200", "-T 150 -B 150", "-L 100 -R 100", "-A H0", "-A H99", "-A F0", "-A F99", "-A H0 -A F0"};

void addWords(std::vector<std::string>& words, const char* option) {
  const char* p = option;
  while (*p != '\0') {
    const char* blank = std::strchr(p, ' ');
    const size_t n = blank ? static_cast<size_t>(blank - p) : std::strlen(p);
    words.emplace_back(p, n);
    p += n;
    if (*p == ' ') ++p;
  }
}

void addNumber(std::vector<std::string>& words, const char* option, const char* value) {
  if (*value == '\0') return;
  words.emplace_back(option);
  words.emplace_back(value);
}

std::string jobStart() {
  const PrintSettings& s = settings;
  return "\x1b%@\x1bP" + std::to_string(s.lipsLevel) + "1;" + std::to_string(geometry.dpi) + ";1J\x1b\\";
}

std::string jobEnd() {
  const bool reset = settings.overlay != 1 && settings.overlay != 2;
  return std::string("\f\x1bP0J\x1b\\") + (reset ? "\x1b" "c" : "") + "\x1bH";
}

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The fields a pass must put back (print_file.h), and the marks it must
// leave cleared.
struct TextSettingsSeen {
  int16_t fields[11];
  DecorationState decoration;

  bool operator==(const TextSettingsSeen&) const = default;
};

TextSettingsSeen textSettingsNow() {
  const PrintSettings& s = settings;
  const PassState& pass = engine.pass;
  return {{s.vertical, s.font, s.letterSize, s.lineGap, s.columnGap, s.tabWidth, s.keisenJoin, s.commandsEnabled,
           s.kinsoku, pass.indentLeft, pass.indentRight},
          pass.decoration};
}

}  // namespace

FuzzJob takeFuzzJob(FuzzBytes& in) {
  FuzzJob job;
  std::vector<std::string>& w = job.options;
  const uint8_t paper = in.byte();
  addWords(w, kPapers[paper & 7]);
  if (paper & 0x08) addWords(w, "-d l");
  addWords(w, kLevels[(paper >> 4) & 3]);
  if (paper & 0x40) addWords(w, "-v");
  if (paper & 0x80) addWords(w, "-K");

  const uint8_t layout = in.byte();
  const uint8_t more = in.byte();
  if (layout & 3) w.push_back("-S" + std::to_string(1 + (layout & 3)) + ((more & 0x08) ? ",20" : ""));
  if (layout & 0x04) addWords(w, "-k");
  addWords(w, kCodes[((layout >> 3) & 3) | ((more & 0x10) >> 2)]);
  addWords(w, kPrefixes[layout >> 5]);

  const uint8_t sizes = in.byte();
  addWords(w, kLetterSizes[sizes & 15]);
  addNumber(w, "-h", kGaps[sizes >> 4]);
  const uint8_t lines = in.byte();
  if (lines != 0) w.push_back("-l" + std::to_string(lines - 1));
  const uint8_t columns = in.byte();
  if (columns != 0) w.push_back("-c" + std::to_string(columns == 255 ? 372 : columns - 1));

  const uint8_t flags = in.byte();
  if (flags & 0x01) addWords(w, "-j");
  if (flags & 0x02) addWords(w, "-a");
  if (flags & 0x04) addWords(w, "-A z");
  if (flags & 0x08) addWords(w, "-A k");
  if (flags & 0x10) addWords(w, "-A U");
  if (flags & 0x20) addWords(w, "-A L");

  const uint8_t tabs = in.byte();
  if (tabs & 0x80) w.push_back("-t" + std::to_string(tabs & 0x7F));
  const uint8_t pages = in.byte();
  addWords(w, kRanges[pages & 7]);
  addWords(w, kFirstPages[(pages >> 3) & 7]);
  if (pages & 0x40) addWords(w, "-X c#ff8000");
  if (pages & 0x80) addWords(w, "-O 1");
  const uint8_t gaps = in.byte();
  addNumber(w, "-w", kGaps[gaps & 15]);
  addWords(w, kMargins[gaps >> 4]);
  if (more & 0x01) addWords(w, "-f g");
  if (more & 0x02) addWords(w, "-f r");
  if (more & 0x04) addWords(w, "-O 3");

  // Header and footer texts as words of their own: any byte but NUL.
  if (flags & 0x40) {
    w.push_back("-H");
    w.push_back(in.until(0));
  }
  if (flags & 0x80) {
    w.push_back("-F");
    w.push_back(in.until(0));
  }
  job.text = in.rest();
  return job;
}

bool startFuzzJob(const FuzzJob& job) {
  resetAllState();
  recordErrorExits();
  parseWords(job.options);
  return recordedErrors().empty();
}

bool runFuzzJob(const PrinterHandle& h, const char* path, TextControls controls) {
  const bool memory = h.kind == PrinterKind::memory;
  beginJob(h, controls);
  if (memory) fuzzCheck(h.memory->rfind(jobStart(), 0) == 0, "the job begins with the job start");
  const TextSettingsSeen before = textSettingsNow();
  if (printJobFile(path, "text", h) < 0) return false;
  fuzzCheck(engine.pass.line.lineBufferCount == 0, "the line buffer is empty after the pass");
  fuzzCheck(before == textSettingsNow(), "the pass puts the text settings back");
  finishJob(h);
  if (memory) fuzzCheck(endsWith(*h.memory, jobEnd()), "the job ends with the job end");
  return true;
}
