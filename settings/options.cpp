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
constexpr int16_t codeValue(InputCode code) { return static_cast<int16_t>(code); }
constexpr Keyword kCodeNames[] = {
    {"sjis", codeValue(InputCode::shiftJis)},      {"shift_jis", codeValue(InputCode::shiftJis)},
    {"shift-jis", codeValue(InputCode::shiftJis)}, {"cp932", codeValue(InputCode::shiftJis)},
    {"ms932", codeValue(InputCode::shiftJis)},     {"windows-31j", codeValue(InputCode::shiftJis)},
    {"euc", codeValue(InputCode::euc)},            {"euc-jp", codeValue(InputCode::euc)},
    {"eucjp", codeValue(InputCode::euc)},          {"ujis", codeValue(InputCode::euc)},
    {"jis", codeValue(InputCode::jis)},            {"iso-2022-jp", codeValue(InputCode::jis)},
    {"utf8", codeValue(InputCode::utf8)},          {"utf-8", codeValue(InputCode::utf8)},
    {"utf16", codeValue(InputCode::utf16)},        {"utf-16", codeValue(InputCode::utf16)},
    {"auto", codeValue(InputCode::automatic)},
};
constexpr Keyword kCodeLetters[] = {
    {"s", codeValue(InputCode::shiftJis)},
    {"e", codeValue(InputCode::euc)},
    {"u", codeValue(InputCode::euc)},  // "ujis", "unix"
    {"j", codeValue(InputCode::jis)},
};

void defaultHelp(HelpRequest) { reportError(EINVAL); }
HelpHandler helpHandler = defaultHelp;
OptionWarning optionWarning = nullptr;

// What scanOption returns for the word "--help", and for an unknown letter
// or a missing argument.
constexpr int kHelpWord = 0x100;
constexpr int kMistake = 0x101;

constexpr bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

int hexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes the option of word optind. Returns its letter (argument in optarg),
// kMistake after the scanner's own message, kHelpWord, or kEndOfOptions.
int scanOption(int count, char* const* words) {
  OptionScanner& s = optionScanner;
  if (s.optind >= count) return kEndOfOptions;
  const char* word = words[s.optind];
  if (word[0] != '-' || word[1] == '\0') return kEndOfOptions;
  ++s.optind;
  if (std::strcmp(word, "--") == 0) return kEndOfOptions;
  if (std::strcmp(word, "--help") == 0) return kHelpWord;
  const unsigned char letter = static_cast<unsigned char>(word[1]);
  const char* found = letter == ':' ? nullptr : std::strchr(kOptionLetters, letter);
  if (found == nullptr) {
    std::fprintf(stderr, "%s: illegal option -- %c\n", words[0], letter);
    return kMistake;
  }
  if (found[1] == ':') {
    if (word[2] != '\0') {
      s.optarg = word + 2;
    } else if (s.optind < count) {
      s.optarg = words[s.optind++];
    } else {
      std::fprintf(stderr, "%s: option requires an argument -- %c\n", words[0], letter);
      return kMistake;
    }
  }
  return letter;
}

void replaceText(OwnedText& field, const char* text) { field.reset(duplicateString(text)); }

// The option as typed: "-l abc"; an empty argument as ''.
std::string optionText(int letter, const char* arg) {
  std::string text = {'-', static_cast<char>(letter)};
  if (arg != nullptr) text += std::string(" ") + (arg[0] == '\0' ? "''" : arg);
  return text;
}

void warn(int letter, const char* arg, const std::string& what) {
  if (optionWarning != nullptr) optionWarning(optionText(letter, arg), what);
}

// True when text is a number as a person writes one: blanks, a sign, at
// least one digit, nothing after them. *value is its value, held at a
// bound far beyond every range.
bool readWholeNumber(const char* text, long* value) {
  constexpr long kFar = 1000000;
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  if (!isDigit(static_cast<unsigned char>(*text))) return false;
  long n = 0;
  for (; isDigit(static_cast<unsigned char>(*text)); ++text) n = std::min(kFar, n * 10 + (*text - '0'));
  *value = negative ? -n : n;
  return *text == '\0';
}

std::string rangeText(NumericRange range) {
  return "out of range (" + std::to_string(range.low) + " to " + std::to_string(range.high) + ")";
}

// Says what became of a number that is not written as one, or that lies
// outside range; used is what the option took.
void checkNumber(int letter, const char* arg, const char* number, NumericRange range, const std::string& used) {
  long written = 0;
  if (!readWholeNumber(number, &written))
    warn(letter, arg, "not a number; " + used + " is used");
  else if (!range.contains(written))
    warn(letter, arg, rangeText(range) + "; " + used + " is used");
}

// parseClampedNumber, saying so when the text is no number or is clamped.
int16_t takeNumber(int letter, const char* arg, const char* number, NumericRange range) {
  const int16_t value = parseClampedNumber(number, range);
  checkNumber(letter, arg, number, range, std::to_string(value));
  return value;
}
int16_t takeNumber(int letter, const char* arg, NumericRange range) { return takeNumber(letter, arg, arg, range); }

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
  if (settings.paperWidthMm != width || settings.paperLengthMm != length)
    warn('p', arg,
         "out of range (" + std::to_string(kPaperWidthRange.low) + "x" + std::to_string(kPaperLengthRange.low) +
             " to " + std::to_string(kPaperWidthRange.high) + "x" + std::to_string(kPaperLengthRange.high) + "); " +
             std::to_string(settings.paperWidthMm) + "x" + std::to_string(settings.paperLengthMm) + " is used");
  return true;
}

// -C: one character, which a backslash in front may protect.
bool applyPrefix(const char* arg) {
  settings.commandsEnabled = true;
  if (arg[0] == '\\' && arg[1] != '\0') ++arg;
  if (arg[0] == '\0' || arg[1] != '\0') return false;
  settings.commandPrefix = static_cast<unsigned char>(arg[0]);
  return true;
}

bool applyArrange(const char* arg) {
  switch (arg[0]) {
    case 'H': settings.headerMarginMm = takeNumber('A', arg, arg + 1, kFieldMarginRange); return true;
    case 'F': settings.footerMarginMm = takeNumber('A', arg, arg + 1, kFieldMarginRange); return true;
    case 'z': settings.zeroSuppress = true; return true;
    case 'k': settings.kanjiNumerals = true; return true;
    case 'U': settings.fileNameUpper = true; return true;
    case 'L': settings.fileNameLower = true; return true;
    default: return false;
  }
}

bool applyExtension(const char* arg) {
  switch (arg[0]) {
    case 'f': settings.superFine = true; return true;
    case 'd': settings.duplex = true; return true;
    case 'c':
      settings.colorPrint = true;
      settings.baseColor = parseColor(arg + 1);
      return true;
    default: return false;
  }
}

// -r: "n", "a-b", "-b" or "a-"; pages are stored counted from 0. A page
// below 1 leaves that end open.
void applyRange(const char* arg) {
  const int form = parseNumberPair(arg, '-', &settings.rangeFirst, &settings.rangeLast);
  if (form == 1) settings.rangeLast = settings.rangeFirst;
  bool clamped = false;
  for (int16_t* bound : {&settings.rangeFirst, &settings.rangeLast}) {
    if (*bound < kPageRange.low) {
      *bound = AUTO;
    } else if (*bound > kPageRange.high) {
      *bound = kPageRange.high;
      clamped = true;
    } else {
      *bound = static_cast<int16_t>(*bound - 1);
    }
  }
  auto page = [](int16_t bound) { return bound == AUTO ? std::string() : std::to_string(bound + 1); };
  const std::string used = settings.rangeFirst == AUTO && settings.rangeLast == AUTO
                               ? "every page"
                               : page(settings.rangeFirst) + "-" + page(settings.rangeLast);
  if (form < 0)
    warn('r', arg, "not a number; " + used + " is used");
  else if (clamped)
    warn('r', arg, rangeText(kPageRange));
}

void applySteps(const char* arg) {
  int16_t perStep = 0;
  const int form = parseNumberPair(arg, ',', &settings.steps, &perStep);
  if (form == 2) settings.columnsPerStep = kColumnsPerStepRange.clamp(perStep);
  const int16_t steps = settings.steps;
  settings.steps = kStepsRange.clamp(settings.steps);
  std::string used = std::to_string(settings.steps);
  if (settings.columnsPerStep != AUTO) used += "," + std::to_string(settings.columnsPerStep);
  if (form < 1 || arg[0] == '\0')
    warn('S', arg, "not a number; " + used + " is used");
  else if (!kStepsRange.contains(steps))
    warn('S', arg, rangeText(kStepsRange) + "; " + used + " is used");
  else if (form == 2 && !kColumnsPerStepRange.contains(perStep))
    warn('S', arg, rangeText(kColumnsPerStepRange) + "; " + used + " is used");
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
      settings.landscape = value != 0;
      return 0;
    case 'f':
      if ((value = lookupKeyword(arg, kFontKeywords)) < 0) return EINVAL;
      settings.font = value;
      return 0;
    case 'J':
      if ((value = lookupInputCode(arg)) < 0) return EINVAL;
      settings.kanjiCode = static_cast<InputCode>(value);
      return 0;
    case 's': settings.letterSize = takeNumber(letter, arg, kLetterSizeRange); return 0;
    case 'h': settings.lineGap = takeNumber(letter, arg, kLineGapRange); return 0;
    case 'w': settings.columnGap = takeNumber(letter, arg, kColumnGapRange); return 0;
    case 'C': return applyPrefix(arg) ? 0 : EINVAL;
    case 'N':
      if (!isPrinterDeviceName(arg)) return EINVAL;
      replaceText(settings.printerName, arg);
      return 0;
    case 'A': return applyArrange(arg) ? 0 : EINVAL;
    case '#': settings.copies = takeNumber(letter, arg, kCopiesRange); return 0;
    case 't': settings.tabWidth = takeNumber(letter, arg, kTabWidthRange); return 0;
    case 'c': settings.columnsPerLine = takeNumber(letter, arg, kColumnsPerLineRange); return 0;
    case 'l': settings.linesPerPage = takeNumber(letter, arg, kLinesPerPageRange); return 0;
    case 'T': settings.topMarginMm = takeNumber(letter, arg, kTopMarginRange); return 0;
    case 'B': settings.bottomMarginMm = takeNumber(letter, arg, kBottomMarginRange); return 0;
    case 'L': settings.leftMarginMm = takeNumber(letter, arg, kLeftMarginRange); return 0;
    case 'R': settings.rightMarginMm = takeNumber(letter, arg, kRightMarginRange); return 0;
    case 'H': replaceText(settings.headerFormat, arg); return 0;
    case 'F': replaceText(settings.footerFormat, arg); return 0;
    case 'O':
      value = atoi16(arg);
      settings.overlay = kOverlayRange.contains(value) ? value : 0;
      checkNumber(letter, arg, arg, kOverlayRange, std::to_string(settings.overlay));
      return 0;
    case 'S': applySteps(arg); return 0;
    case 'r': applyRange(arg); return 0;
    case 'P': settings.firstPageNumber = takeNumber(letter, arg, kFirstPageNumberRange); return 0;
    case 'v': settings.vertical = true; return 0;
    case 'j': settings.newJis = false; return 0;
    case 'a': settings.jisRoman = false; return 0;
    case 'k': settings.keisenJoin = true; return 0;
    case 'K': settings.kinsoku = true; return 0;
    case 'i': settings.infoOnly = true; return 0;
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

void installOptionWarning(OptionWarning warning) { optionWarning = warning; }

int16_t lookupInputCode(const char* text) {
  const int16_t code = lookupKeyword(text, kCodeNames);
  if (code >= 0 || text == nullptr) return code;
  if (strncasecmp(text, "utf", 3) == 0) return -1;
  return lookupKeyword(text, kCodeLetters);
}

int16_t parseOptions(int count, char* const* words, int nested) {
  optionScanner = {};
  if (!nested) resetSettings();
  for (;;) {
    const int letter = scanOption(count, words);
    if (letter == kEndOfOptions) break;
    if (letter == '?' || letter == kHelpWord || letter == kMistake) {
      helpHandler(letter == '?' ? HelpRequest::question
                  : letter == kHelpWord ? HelpRequest::helpWord
                                        : HelpRequest::mistake);
      return 0;
    }
    const int error = applyOption(letter, optionScanner.optarg, nested);
    if (error != 0) {
      reportErrorAbout({optionText(letter, optionScanner.optarg), true}, error);
      return 0;
    }
  }
  if (!nested) {
    computePageGeometry();
    return static_cast<int16_t>(optionScanner.optind);
  }
  if (optionScanner.optind != count) {
    // A word of an argument-list file that is no option.
    reportErrorAbout({std::string(words[0]) + ": " + words[optionScanner.optind], true}, EINVAL);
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
    return (percent >= 0 && percent <= 100) ? kGreyColor + percent : -1;
  }
  if (first == '#') {
    int32_t value = 0;
    for (int i = 1; i <= 6; ++i) {
      const int digit = hexValue(static_cast<unsigned char>(text[i]));
      if (digit < 0) break;
      value = value * 16 + digit;
    }
    return kRgbColor + value;
  }
  return -1;
}
