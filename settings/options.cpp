#include "settings/options.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/devices.h"
#include "platform/error_exit.h"
#include "platform/strings.h"
#include "settings/geometry.h"
#include "settings/settings.h"

OptionScanner optionScanner;

namespace {

constexpr int kEndOfOptions = -1;

constexpr Keyword kPaperKeywords[] = {
    {"a3", kPaperA3}, {"a4", kPaperA4}, {"a5", kPaperA5}, {"hagaki", kPaperHagaki}, {"b4", kPaperB4}, {"b5", kPaperB5},
};
constexpr Keyword kFeedKeywords[] = {{"a", 0}, {"m", 1}, {"l", 2}, {"u", 3}};
constexpr Keyword kDirectionKeywords[] = {{"p", 0}, {"l", 1}};
constexpr Keyword kFontKeywords[] = {{"m", kFontMincho}, {"g", kFontGothic}, {"r", kFontRoundGothic}};
// The whole words go before the one letter "u", which takes every other word
// that begins with u as EUC ("ujis").
constexpr Keyword kCodeKeywords[] = {{"s", kCodeShiftJis}, {"utf8", kCodeUtf8}, {"utf-8", kCodeUtf8},
                                     {"u", kCodeEuc},      {"e", kCodeEuc},       {"j", kCodeJis},
                                     {"auto", kCodeAuto}};

void defaultHelp() { reportError(EINVAL); }
HelpHandler helpHandler = defaultHelp;

constexpr bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

int hexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes the option of word optind. Returns its letter (argument in optarg),
// '?' after the scanner's own message, or kEndOfOptions.
int scanOption(int count, char* const* words) {
  OptionScanner& s = optionScanner;
  if (s.optind >= count) return kEndOfOptions;
  const char* word = words[s.optind];
  if (word[0] != '-' || word[1] == '\0') return kEndOfOptions;
  ++s.optind;
  if (std::strcmp(word, "--") == 0) return kEndOfOptions;
  const unsigned char letter = static_cast<unsigned char>(word[1]);
  const char* found = letter == ':' ? nullptr : std::strchr(kOptionLetters, letter);
  if (found == nullptr) {
    std::fprintf(stderr, "%s: illegal option -- %c\n", words[0], letter);
    return '?';
  }
  if (found[1] == ':') {
    if (word[2] != '\0') {
      s.optarg = word + 2;
    } else if (s.optind < count) {
      s.optarg = words[s.optind++];
    } else {
      std::fprintf(stderr, "%s: option requires an argument -- %c\n", words[0], letter);
      return '?';
    }
  }
  return letter;
}

void replaceText(OwnedText& field, const char* text) { field.reset(duplicateString(text)); }

// -p: a keyword, or width "x" length for a free size.
bool applyPaper(const char* arg) {
  int16_t code = lookupKeyword(arg, kPaperKeywords);
  if (code >= 0) {
    settings.paperCode = code;
    setPaperDimensions();
    return true;
  }
  // Read into copies: a size that turns out malformed changes nothing, which
  // matters in zera, where the settings applied before an error stay.
  int16_t width = settings.paperWidthMm;
  int16_t length = settings.paperLengthMm;
  if (parseNumberPair(arg, 'x', &width, &length) != 2) return false;
  settings.paperCode = kPaperFree;
  settings.paperWidthMm = kPaperWidthRange.clamp(width);
  settings.paperLengthMm = kPaperLengthRange.clamp(length);
  return true;
}

// -C: one character, which a backslash in front may protect.
bool applyPrefix(const char* arg) {
  settings.commandsEnabled = 1;
  if (arg[0] == '\\' && arg[1] != '\0') ++arg;
  if (arg[0] == '\0' || arg[1] != '\0') return false;
  settings.commandPrefix = static_cast<unsigned char>(arg[0]);
  return true;
}

bool applyArrange(const char* arg) {
  switch (arg[0]) {
    case 'H': settings.headerMarginMm = parseClampedNumber(arg + 1, kFieldMarginRange); return true;
    case 'F': settings.footerMarginMm = parseClampedNumber(arg + 1, kFieldMarginRange); return true;
    case 'z': settings.zeroSuppress = 1; return true;
    case 'k': settings.kanjiNumerals = 1; return true;
    case 'U': settings.fileNameUpper = 1; return true;
    case 'L': settings.fileNameLower = 1; return true;
    default: return false;
  }
}

bool applyExtension(const char* arg) {
  switch (arg[0]) {
    case 'f': settings.superFine = 1; return true;
    case 'd': settings.duplex = 1; return true;
    case 'c':
      settings.colorPrint = 1;
      settings.baseColor = parseColor(arg + 1);
      return true;
    default: return false;
  }
}

// -r: "n", "a-b", "-b" or "a-"; pages are stored counted from 0.
void applyRange(const char* arg) {
  if (parseNumberPair(arg, '-', &settings.rangeFirst, &settings.rangeLast) == 1)
    settings.rangeLast = settings.rangeFirst;
  for (int16_t* bound : {&settings.rangeFirst, &settings.rangeLast}) {
    if (*bound < kPageRange.low)
      *bound = AUTO;
    else if (*bound > kPageRange.high)
      *bound = kPageRange.high;
    else
      *bound = static_cast<int16_t>(*bound - 1);
  }
}

void applySteps(const char* arg) {
  int16_t perStep = 0;
  if (parseNumberPair(arg, ',', &settings.steps, &perStep) == 2)
    settings.columnsPerStep = kColumnsPerStepRange.clamp(perStep);
  settings.steps = kStepsRange.clamp(settings.steps);
}

// Applies one option. Returns 0, or the option error code.
int applyOption(int letter, const char* arg, int nested) {
  int16_t value;
  switch (letter) {
    case 'p': return applyPaper(arg) ? 0 : EINVAL;
    case 'm':
      if ((value = lookupKeyword(arg, kFeedKeywords)) < 0) return EINVAL;
      settings.feedMode = value;
      return 0;
    case 'd':
      if ((value = lookupKeyword(arg, kDirectionKeywords)) < 0) return EINVAL;
      settings.landscape = value;
      return 0;
    case 'f':
      if ((value = lookupKeyword(arg, kFontKeywords)) < 0) return EINVAL;
      settings.font = value;
      return 0;
    case 'J':
      if ((value = lookupKeyword(arg, kCodeKeywords)) < 0) return EINVAL;
      settings.kanjiCode = value;
      return 0;
    case 's': settings.letterSize = parseClampedNumber(arg, kLetterSizeRange); return 0;
    case 'h': settings.lineGap = parseClampedNumber(arg, kLineGapRange); return 0;
    case 'w': settings.columnGap = parseClampedNumber(arg, kColumnGapRange); return 0;
    case 'C': return applyPrefix(arg) ? 0 : EINVAL;
    case 'N':
      if (!isPrinterDeviceName(arg)) return EINVAL;
      replaceText(settings.printerName, arg);
      return 0;
    case 'A': return applyArrange(arg) ? 0 : EINVAL;
    case '#': settings.copies = parseClampedNumber(arg, kCopiesRange); return 0;
    case 't': settings.tabWidth = parseClampedNumber(arg, kTabWidthRange); return 0;
    case 'c': settings.columnsPerLine = parseClampedNumber(arg, kColumnsPerLineRange); return 0;
    case 'l': settings.linesPerPage = parseClampedNumber(arg, kLinesPerPageRange); return 0;
    case 'T': settings.topMarginMm = parseClampedNumber(arg, kTopMarginRange); return 0;
    case 'B': settings.bottomMarginMm = parseClampedNumber(arg, kBottomMarginRange); return 0;
    case 'L': settings.leftMarginMm = parseClampedNumber(arg, kLeftMarginRange); return 0;
    case 'R': settings.rightMarginMm = parseClampedNumber(arg, kRightMarginRange); return 0;
    case 'H': replaceText(settings.headerFormat, arg); return 0;
    case 'F': replaceText(settings.footerFormat, arg); return 0;
    case 'O':
      value = atoi16(arg);
      settings.overlay = kOverlayRange.contains(value) ? value : 0;
      return 0;
    case 'S': applySteps(arg); return 0;
    case 'r': applyRange(arg); return 0;
    case 'P': settings.firstPageNumber = parseClampedNumber(arg, kFirstPageNumberRange); return 0;
    case 'v': settings.vertical = 4; return 0;
    case 'j': settings.newJis = 0; return 0;
    case 'a': settings.jisRoman = 0; return 0;
    case 'k': settings.keisenJoin = 1; return 0;
    case 'K': settings.kinsoku = 1; return 0;
    case 'i': settings.infoOnly = 1; return 0;
    case '2': case '3': case '4': settings.lipsLevel = static_cast<int16_t>(letter - '0'); return 0;
    case 'X': return applyExtension(arg) ? 0 : EINVAL;
    case '@': {
      // Argument-list files do not nest.
      if (nested) return EMFILE;
      const int resume = optionScanner.optind;
      readArgumentFile(arg);
      optionScanner.optind = resume;
      optionScanner.optarg = nullptr;
      return 0;
    }
  }
  return EINVAL;
}

}  // namespace

void installHelpHandler(HelpHandler handler) { helpHandler = handler ? handler : defaultHelp; }

int16_t parseOptions(int count, char* const* words, int nested) {
  optionScanner = {};
  if (!nested) resetSettings();
  for (;;) {
    const int letter = scanOption(count, words);
    if (letter == kEndOfOptions) break;
    if (letter == '?') {
      helpHandler();
      return 0;
    }
    const int error = applyOption(letter, optionScanner.optarg, nested);
    if (error != 0) {
      reportError(error);
      return 0;
    }
  }
  if (!nested) {
    computePageGeometry();
    return static_cast<int16_t>(optionScanner.optind);
  }
  if (optionScanner.optind != count) {
    reportError(EINVAL);
    return 0;
  }
  return static_cast<int16_t>(optionScanner.optind);
}

int16_t lookupKeyword(const char* text, const Keyword* table, int entries) {
  if (text == nullptr) return -1;
  for (int i = 0; i < entries; ++i) {
    const char* word = table[i].word;
    if (word[1] == '\0') {
      if (text[0] != '\0' && std::tolower(static_cast<unsigned char>(text[0])) == word[0]) return table[i].value;
    } else if (strcasecmp(text, word) == 0) {
      return table[i].value;
    }
  }
  return -1;
}

int16_t atoi16(const char* text) {
  if (text == nullptr) return 0;
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  uint16_t value = 0;
  for (; isDigit(*text); ++text) value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(*text - '0'));
  if (negative) value = static_cast<uint16_t>(0u - value);
  return static_cast<int16_t>(value);
}

int16_t parseClampedNumber(const char* text, NumericRange range) {
  return range.clamp(atoi16(text));
}

int parseNumberPair(const char* text, char separator, int16_t* first, int16_t* second) {
  // Reads a run of digits into *field; returns whether there was one.
  auto readRun = [&text](int16_t* field) {
    if (!isDigit(*text)) return false;
    uint16_t value = 0;
    for (; isDigit(*text); ++text) value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(*text - '0'));
    *field = static_cast<int16_t>(value);
    return true;
  };
  const bool hasFirst = readRun(first);
  if (*text == '\0') return 1;
  if (*text != separator) return -1;
  ++text;
  const bool hasSecond = readRun(second);
  if (*text != '\0') return -1;
  return (hasFirst && hasSecond) ? 2 : 0;
}

int32_t parseColor(const char* text) {
  if (text == nullptr || text[0] == '\0') return -1;
  const unsigned char first = static_cast<unsigned char>(text[0]);
  if (isDigit(first)) return first - '0';
  if (first == '%') {
    const int16_t percent = atoi16(text + 1);
    return (percent >= 0 && percent <= 100) ? 0x2000000 + percent : -1;
  }
  if (first == '#') {
    int32_t value = 0;
    for (int i = 1; i <= 6; ++i) {
      const int digit = hexValue(static_cast<unsigned char>(text[i]));
      if (digit < 0) break;
      value = value * 16 + digit;
    }
    return 0x1000000 + value;
  }
  return -1;
}
