/*
 * Tests the option language through tables of command lines, each parsed from fresh state and
 * checked against one settings field, one recorded error code, one warning text or the returned
 * index. Error exits are recorded instead of ending the run, so a row can check that a failing
 * parse returned 0 and applied nothing after the bad option. Warning and help handlers are
 * static-storage lambdas that append to static vectors, and both are set back to null at the end
 * of their tests. The pure helpers parseColor, parseNumberPair and lookupKeyword are also tested
 * directly, without the fixture.
 */
#include "settings/options.h"

#include <gtest/gtest.h>

#include "platform/error_exit.h"
#include "settings/geometry.h"
#include "settings/settings.h"
#include "tests/options_helpers.h"
#include "tests/state.h"

namespace {

class OptionsTest : public FreshState {};

// A field of the settings read as a number, whatever its type.
using Field = int (*)(const PrintSettings&);
// The member pointer is a template argument, so the lambda captures nothing and converts to the
// plain function pointer Field; this lets rows for fields of different types share one array. For
// example, field<&PrintSettings::landscape>() reads landscape and widens it to int.
template <auto member>
constexpr Field field() {
  return [](const PrintSettings& s) { return static_cast<int>(s.*member); };
}

// One row: a command line, the field to read afterwards, and the value it must hold.
struct FieldCase {
  const char* line;
  Field field;
  int16_t expected;
};

// Each row parses a command line and checks one field.
const FieldCase kFieldCases[] = {
    {"-p A4", field<&PrintSettings::paperCode>(), kPaperA4},
    {"-p a3", field<&PrintSettings::paperCode>(), kPaperA3},
    {"-p a3", field<&PrintSettings::paperLengthMm>(), 420},
    {"-p HAGAKI", field<&PrintSettings::paperWidthMm>(), 100},
    {"-pB5", field<&PrintSettings::paperLengthMm>(), 257},
    {"-p 200x300", field<&PrintSettings::paperCode>(), kPaperFree},
    {"-p 200x300", field<&PrintSettings::paperWidthMm>(), 200},
    {"-p 200x300", field<&PrintSettings::paperLengthMm>(), 300},
    {"-p 50x500", field<&PrintSettings::paperWidthMm>(), 100},
    {"-p 50x500", field<&PrintSettings::paperLengthMm>(), 432},
    {"-m lower", field<&PrintSettings::feedMode>(), 2},
    {"-m L", field<&PrintSettings::feedMode>(), 2},
    {"-m Lx", field<&PrintSettings::feedMode>(), 2},
    {"-m Upper", field<&PrintSettings::feedMode>(), 3},
    {"-d Landscape", field<&PrintSettings::landscape>(), 1},
    {"-d portrait", field<&PrintSettings::landscape>(), 0},
    {"-f Round-Gothic", field<&PrintSettings::font>(), kFontRoundGothic},
    {"-f g", field<&PrintSettings::font>(), kFontGothic},
    {"-J EUC", field<&PrintSettings::kanjiCode>(), codeNumber(InputCode::euc)},
    {"-J ujis", field<&PrintSettings::kanjiCode>(), codeNumber(InputCode::euc)},
    {"-J jis", field<&PrintSettings::kanjiCode>(), codeNumber(InputCode::jis)},
    {"-J utf8", field<&PrintSettings::kanjiCode>(), codeNumber(InputCode::utf8)},
    {"-J UTF-8", field<&PrintSettings::kanjiCode>(), codeNumber(InputCode::utf8)},
    {"-J Auto", field<&PrintSettings::kanjiCode>(), codeNumber(InputCode::automatic)},
    {"-s 5", field<&PrintSettings::letterSize>(), 10},
    {"-s ''", field<&PrintSettings::letterSize>(), 10},
    {"-s 500", field<&PrintSettings::letterSize>(), 420},
    {"-s 70000", field<&PrintSettings::letterSize>(), 420},  // 16-bit atoi wraps to 4464
    {"-s 40000", field<&PrintSettings::letterSize>(), 10},   // wraps to -25536
    {"-h -150", field<&PrintSettings::lineGap>(), -99},
    {"-w 12", field<&PrintSettings::columnGap>(), 12},
    {"-# 0", field<&PrintSettings::copies>(), 1},
    {"-t 99", field<&PrintSettings::tabWidth>(), 80},
    {"-c 400", field<&PrintSettings::columnsPerLine>(), 372},
    {"-l 300", field<&PrintSettings::linesPerPage>(), 263},
    {"-T 1", field<&PrintSettings::topMarginMm>(), 5},
    {"-B 1", field<&PrintSettings::bottomMarginMm>(), 6},
    {"-L 300", field<&PrintSettings::leftMarginMm>(), 200},
    {"-R 7", field<&PrintSettings::rightMarginMm>(), 7},
    {"-A H120", field<&PrintSettings::headerMarginMm>(), 99},
    {"-A F5", field<&PrintSettings::footerMarginMm>(), 5},
    {"-A zap", field<&PrintSettings::zeroSuppress>(), 1},
    {"-A k", field<&PrintSettings::kanjiNumerals>(), 1},
    {"-A U", field<&PrintSettings::fileNameUpper>(), 1},
    {"-A L", field<&PrintSettings::fileNameLower>(), 1},
    {"-O 5", field<&PrintSettings::overlay>(), 5},
    {"-O 6", field<&PrintSettings::overlay>(), 0},
    {"-O -1", field<&PrintSettings::overlay>(), 0},
    {"-S 3,40", field<&PrintSettings::steps>(), 3},
    {"-S 3,40", field<&PrintSettings::columnsPerStep>(), 40},
    {"-S 2,300", field<&PrintSettings::columnsPerStep>(), 200},
    {"-S 9", field<&PrintSettings::steps>(), 4},
    {"-S 9", field<&PrintSettings::columnsPerStep>(), AUTO},
    {"-S x", field<&PrintSettings::steps>(), 1},
    {"-S 0", field<&PrintSettings::steps>(), 1},
    {"-r 3", field<&PrintSettings::rangeFirst>(), 2},
    {"-r 3", field<&PrintSettings::rangeLast>(), 2},
    {"-r 3-", field<&PrintSettings::rangeFirst>(), 2},
    {"-r 3-", field<&PrintSettings::rangeLast>(), AUTO},
    {"-r -5", field<&PrintSettings::rangeFirst>(), AUTO},
    {"-r -5", field<&PrintSettings::rangeLast>(), 4},
    {"-r 2-5", field<&PrintSettings::rangeLast>(), 4},
    {"-r 0", field<&PrintSettings::rangeFirst>(), AUTO},
    {"-r 0", field<&PrintSettings::rangeLast>(), AUTO},
    {"-r 1200", field<&PrintSettings::rangeFirst>(), 999},
    {"-r 1200", field<&PrintSettings::rangeLast>(), 999},
    {"-P -20", field<&PrintSettings::firstPageNumber>(), -9},
    {"-v", field<&PrintSettings::vertical>(), 1},
    {"-vk", field<&PrintSettings::vertical>(), 1},
    {"-vk", field<&PrintSettings::keisenJoin>(), 0},
    {"-j", field<&PrintSettings::newJis>(), 0},
    {"-a", field<&PrintSettings::jisRoman>(), 0},
    {"-k", field<&PrintSettings::keisenJoin>(), 1},
    {"-K", field<&PrintSettings::kinsoku>(), 1},
    {"-i", field<&PrintSettings::infoOnly>(), 1},
    {"-2", field<&PrintSettings::lipsLevel>(), 2},
    {"-4", field<&PrintSettings::lipsLevel>(), 4},
    {"-X f", field<&PrintSettings::superFine>(), 1},
    {"-X duplex", field<&PrintSettings::duplex>(), 1},
    {"-X c", field<&PrintSettings::colorPrint>(), 1},
    {"-C \\;", field<&PrintSettings::commandPrefix>(), ';'},
    {"-C \\", field<&PrintSettings::commandPrefix>(), '\\'},
    {"-C \\\\", field<&PrintSettings::commandPrefix>(), '\\'},
    {"-C @", field<&PrintSettings::commandsEnabled>(), 1},
    // A later option overrides an earlier one.
    {"-s 20 -s 30", field<&PrintSettings::letterSize>(), 30},
};

// Every row resets state and error recording first, so an error recorded by an earlier row cannot
// fail this one; SCOPED_TRACE names the failing line. Worked clamps from the table: "-s 70000"
// wraps in 16 bits to 4464 and is clamped to 420; "-p 50x500" becomes 100 by 432; "-O 6" and "-O
// -1" give 0, not the nearest limit.
TEST_F(OptionsTest, EachOptionSetsItsField) {
  for (const FieldCase& c : kFieldCases) {
    SCOPED_TRACE(c.line);
    resetAllState();
    recordErrorExits();
    parseLine(c.line);
    EXPECT_TRUE(recordedErrors().empty());
    EXPECT_EQ(c.expected, c.field(settings));
  }
}

struct ErrorCase {
  const char* line;
  int code;
};

// "-:" is a help request because ':' in kOptionLetters only marks letters that take an argument
// and is no option itself. "-J a" fails because 'a' is none of the first letters s, e, u or j.
const ErrorCase kErrorCases[] = {
    {"-p A", 22},        {"-p A6", 22},     {"-p 200X300", 22}, {"-p 200", 22},   {"-p x300", 22},
    {"-m x", 22},        {"-d ''", 22},     {"-f x", 22},       {"-J x", 22},     {"-J a", 22},     {"-C ab", 22},
    {"-C ''", 22},       {"-N lpt0", 22},   {"-N lpt12", 22},   {"-N prn", 22},   {"-A x", 22},
    {"-A h3", 22},       {"-X F", 22},      {"-X ''", 22},      {"-?", kHelpRequested},
    {"-x", kHelpRequested}, {"-:", kHelpRequested},
};

// " -v" is appended so that a parse that wrongly went on past the error would set vertical;
// vertical staying 0 together with the return of 0 shows the parse stopped at the bad option.
TEST_F(OptionsTest, BadArgumentsStopTheParse) {
  for (const ErrorCase& c : kErrorCases) {
    SCOPED_TRACE(c.line);
    resetAllState();
    recordErrorExits();
    EXPECT_EQ(0, parseLine(std::string(c.line) + " -v"));
    EXPECT_EQ(std::vector<int>{c.code}, recordedErrors());
    EXPECT_EQ(0, settings.vertical) << "options after the error are not applied";
  }
}

// zera keeps what a style applied before an error; the failing -p itself
// must not leave half a free size behind (a width without its paper code).
TEST_F(OptionsTest, ABadFreeSizeLeavesThePaperAsItWas) {
  // Each bad size is tried after a good "-p b5", whose B5 code and 182 by 257 mm must all survive.
  // "-p 30" fails even though parseNumberPair returns 1 for it, and "-p 0-6" fails on the '-'
  // character.
  for (const char* bad : {"-p 30", "-p 150x", "-p x300", "-p 0-6", "-p 200x300y"}) {
    SCOPED_TRACE(bad);
    resetAllState();
    recordErrorExits();
    parseLine(std::string("-p b5 ") + bad);
    EXPECT_EQ(std::vector<int>{22}, recordedErrors());
    EXPECT_EQ(kPaperB5, settings.paperCode);
    EXPECT_EQ(182, settings.paperWidthMm);
    EXPECT_EQ(257, settings.paperLengthMm);
  }
}

// The names of input codes people type, in any letter case; a word that
// begins with "utf" and names no code is an error, other words go by their
// first letter.
TEST_F(OptionsTest, InputCodeNames) {
  const struct {
    const char* word;
    // The code -1 marks a word for which both lookupInputCode and a "-J" parse must fail.
    int16_t code;  // -1: an option error
  } cases[] = {
      {"sjis", codeNumber(InputCode::shiftJis)},       {"Shift_JIS", codeNumber(InputCode::shiftJis)},
      {"shift-jis", codeNumber(InputCode::shiftJis)},  {"CP932", codeNumber(InputCode::shiftJis)},
      {"ms932", codeNumber(InputCode::shiftJis)},      {"Windows-31J", codeNumber(InputCode::shiftJis)},
      {"s", codeNumber(InputCode::shiftJis)},          {"sanything", codeNumber(InputCode::shiftJis)},
      {"euc", codeNumber(InputCode::euc)},             {"EUC-JP", codeNumber(InputCode::euc)},
      {"eucjp", codeNumber(InputCode::euc)},           {"ujis", codeNumber(InputCode::euc)},
      {"unicode", codeNumber(InputCode::euc)},         {"e", codeNumber(InputCode::euc)},
      {"jis", codeNumber(InputCode::jis)},             {"ISO-2022-JP", codeNumber(InputCode::jis)},
      {"junet", codeNumber(InputCode::jis)},           {"utf8", codeNumber(InputCode::utf8)},
      {"UTF-8", codeNumber(InputCode::utf8)},          {"utf16", codeNumber(InputCode::utf16)},
      {"Utf-16", codeNumber(InputCode::utf16)},        {"auto", codeNumber(InputCode::automatic)},
      {"AUTO", codeNumber(InputCode::automatic)},      {"utf", -1},
      {"utf_8", -1},                                   {"utf-16le", -1},
      {"UTF32", -1},                                   {"cp936", -1},
      {"ms-kanji", -1},                                {"automatic", -1},
      {"", -1},                                        {"iso-2022-jp-2", -1},
  };
  // Each word is checked twice: directly, and through a "-J" parse, where a -1 must turn into
  // option error 22. First-letter rows: "unicode" is EUC by its 'u' and "junet" is JIS by its 'j',
  // while "utf" alone and "utf-16le" fail because they begin with "utf" and name no code.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(c.code, lookupInputCode(c.word));
    resetAllState();
    recordErrorExits();
    parseWords({"-J", c.word});
    if (c.code < 0) {
      EXPECT_EQ(std::vector<int>{22}, recordedErrors());
    } else {
      EXPECT_TRUE(recordedErrors().empty());
      EXPECT_EQ(c.code, codeNumber(settings.kanjiCode));
    }
  }
  // An empty line holds no options, so the top-level reset alone decides kanjiCode.
  resetAllState();
  parseLine("");
  EXPECT_EQ(InputCode::automatic, settings.kanjiCode) << "the default";
}

// What the parser says of numbers it does not take as written; the values
// stay those of the option language.
std::vector<std::string>& warnings() {
  // The storage is a function-local static because OptionWarning is a plain function pointer and
  // its lambda cannot capture a local vector.
  static std::vector<std::string> said;
  return said;
}

// Worked rows: "-l 65541" wraps to 5, which lies inside 0 to 263, yet it is reported as out of
// range because the value used differs from what was typed. "-l 12x" uses the leading 12. "-r
// 1200" has no "is used" part.
TEST_F(OptionsTest, NumbersThatAreNoneOrOutOfRangeAreSaid) {
  const struct {
    const char* line;
    const char* said;  // empty: nothing
  } cases[] = {
      {"-l abc", "-l abc: not a number; 0 is used"},
      {"-l 12", ""},
      {"-l +12", ""},
      {"-l 12x", "-l 12x: not a number; 12 is used"},
      {"-l 300", "-l 300: out of range (0 to 263); 263 is used"},
      {"-l 65541", "-l 65541: out of range (0 to 263); 5 is used"},  // 16-bit wrap
      {"-s ''", "-s '': not a number; 10 is used"},
      {"-s 5", "-s 5: out of range (10 to 420); 10 is used"},
      {"-h -150", "-h -150: out of range (-99 to 999); -99 is used"},
      {"-# 0", "-# 0: out of range (1 to 999); 1 is used"},
      {"-A H120", "-A H120: out of range (0 to 99); 99 is used"},
      {"-A Fx", "-A Fx: not a number; 0 is used"},
      {"-O 6", "-O 6: out of range (0 to 5); 0 is used"},
      {"-O 5", ""},
      {"-S 9", "-S 9: out of range (1 to 4); 4 is used"},
      {"-S x", "-S x: not a number; 1 is used"},
      {"-S 2,300", "-S 2,300: out of range (0 to 200); 2,200 is used"},
      {"-S 3,40", ""},
      {"-r 1200", "-r 1200: out of range (1 to 999)"},
      {"-r x", "-r x: not a number; every page is used"},
      {"-r 0", ""},  // below 1: from the start, or to the end
      {"-r 2-5", ""},
      {"-p 50x500", "-p 50x500: out of range (100x148 to 297x432); 100x432 is used"},
      {"-P -20", "-P -20: out of range (-9 to 999); -9 is used"},
  };
  installOptionWarning([](const std::string& option, const std::string& what) {
    warnings().push_back(option + ": " + what);
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    warnings().clear();
    parseLine(c.line);
    EXPECT_TRUE(recordedErrors().empty());
    EXPECT_EQ(std::string(c.said).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said},
              warnings());
  }
  // With the handler removed, "-l abc" must produce no text at all, which checks the null case of
  // installOptionWarning.
  installOptionWarning(nullptr);
  warnings().clear();
  parseLine("-l abc");
  EXPECT_TRUE(warnings().empty()) << "nothing is said without a handler";
}

TEST_F(OptionsTest, HelpRequestsSayWhy) {
  // Static for the same reason as the warnings vector: HelpHandler is a captureless function
  // pointer. "-p" with its argument missing counts as a mistake, the same as the unknown letter in
  // "-x".
  static std::vector<HelpRequest> requests;
  requests.clear();
  installHelpHandler([](HelpRequest request) { requests.push_back(request); });
  parseLine("-?");
  parseLine("-v --help");
  parseLine("-x");
  parseLine("-p");
  EXPECT_EQ((std::vector<HelpRequest>{HelpRequest::question, HelpRequest::helpWord, HelpRequest::mistake,
                                      HelpRequest::mistake}),
            requests);
  // The "-" is the first word that is not an option, at index 2, so the "--help" after it is never
  // parsed as an option.
  EXPECT_EQ(2, parseWords({"-v", "-", "--help"})) << "after the first file name, --help is a file name";
  installHelpHandler(nullptr);
}

TEST_F(OptionsTest, ErrorsNameTheOptionAsTyped) {
  static std::vector<ErrorAbout> reports;
  reports.clear();
  // The handler copies errorAbout() at each exit, so every error's subject can be checked after
  // the parse. "-pA6" is reported in its spaced form "-p A6", and "utf-7" fails because it begins
  // with "utf".
  installErrorExit([](int) { reports.push_back(errorAbout()); });
  parseLine("-v -pA6");
  parseWords({"-J", "utf-7"});
  ASSERT_EQ(2u, reports.size());
  EXPECT_EQ("-p A6", reports[0].subject);
  EXPECT_TRUE(reports[0].option);
  EXPECT_EQ("-J utf-7", reports[1].subject);
}

// A missing argument counts as a help request, and the parse still returns 0.
TEST_F(OptionsTest, MissingArgumentAsksForHelp) {
  EXPECT_EQ(0, parseLine("-v -p"));
  EXPECT_EQ(std::vector<int>{kHelpRequested}, recordedErrors());
}

// The expected values keep the colour in the low 24 bits and set bit 24 for the "#rrggbb" form and
// bit 25 for grey: "%50" gives 0x2000032, and "%150" lies outside 0 to 100 and gives -1. A bare
// "-X c" turns colour printing on and leaves baseColor at -1.
TEST_F(OptionsTest, ColoursAndPrinterNames) {
  parseLine("-X c#ff0000");
  EXPECT_EQ(0x1FF0000, settings.baseColor);
  parseLine("-X c%50");
  EXPECT_EQ(0x2000032, settings.baseColor);
  parseLine("-X c%150");
  EXPECT_EQ(-1, settings.baseColor);
  parseLine("-X c");
  EXPECT_EQ(1, settings.colorPrint);
  EXPECT_EQ(-1, settings.baseColor);
  parseLine("-N Lpt3 -H %f|%p");
  EXPECT_STREQ("Lpt3", settings.printerName.get());
  EXPECT_STREQ("%f|%p", settings.headerFormat.get());
  EXPECT_TRUE(recordedErrors().empty());
}

TEST_F(OptionsTest, OptionsEndAtTheFirstOtherWord) {
  // The returned index counts from a word 0 that is not in the list, as parseWords({}) giving 1
  // shows. "--" ends the options, so the first file name is the "-K" after it, at index 3; a lone
  // "-" is itself a file name.
  EXPECT_EQ(2, parseWords({"-v", "memo.txt", "-K"}));
  EXPECT_TRUE(settings.vertical);
  EXPECT_EQ(0, settings.kinsoku) << "a word after the first file name is a file name";
  EXPECT_EQ(3, parseWords({"-v", "--", "-K"}));
  EXPECT_EQ(0, settings.kinsoku);
  EXPECT_EQ(2, parseWords({"-v", "-"}));
  EXPECT_EQ(1, parseWords({}));
}

// The second parse resets, so A3 and -K from the first are gone, and fitColumns is computed at the
// end of that top-level parse.
TEST_F(OptionsTest, ATopLevelParseStartsFromTheDefaultsAndComputesTheGeometry) {
  parseLine("-p A3 -K");
  parseLine("-v");
  EXPECT_EQ(kPaperA4, settings.paperCode);
  EXPECT_EQ(0, settings.kinsoku);
  EXPECT_EQ(104, geometry.fitColumns);
}

struct ColorCase {
  const char* text;
  int32_t expected;
};

// Only the leading form is read: "7xyz" gives 7, "#ff80001234" stops after six hex digits, "#12g"
// stops at 'g' with 0x12, and a bare "#" gives the marker with no colour bits.
TEST(ParseColor, Forms) {
  const ColorCase cases[] = {
      {nullptr, -1},     {"", -1},          {"3", 3},        {"7xyz", 7},         {"%0", 0x2000000},
      {"%100", 0x2000064}, {"%-1", -1},     {"#", 0x1000000}, {"#FF8000", 0x1FF8000}, {"#ff80001234", 0x1FF8000},
      {"#12g", 0x1000012}, {"x", -1},
  };
  for (const ColorCase& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(none)");
    EXPECT_EQ(c.expected, parseColor(c.text));
  }
}

// Both fields start at -5 and -7 so that a kept field can be seen. "12x3a" returns -1 but has
// already stored 12 and 3 before reaching 'a'; "" returns 1 and stores nothing.
TEST(ParseNumberPair, ResultsAndKeptFields) {
  struct Case {
    const char* text;
    int result;
    int16_t first, second;
  };
  const Case cases[] = {
      {"12x34", 2, 12, 34}, {"12", 1, 12, -7},  {"12x", 0, 12, -7}, {"x34", 0, -5, 34},
      {"12y34", -1, 12, -7}, {"12x3a", -1, 12, 3}, {"", 1, -5, -7},  {"-3", -1, -5, -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int16_t first = -5, second = -7;
    EXPECT_EQ(c.result, parseNumberPair(c.text, 'x', &first, &second));
    EXPECT_EQ(c.first, first);
    EXPECT_EQ(c.second, second);
  }
}

// "lower" matches the one-letter "l" because that entry comes first; "A4" matches "a4" with letter
// case ignored, but "a4x" fails since a longer entry must match the whole text.
TEST(LookupKeyword, OneLetterEntriesMatchTheFirstLetter) {
  const Keyword table[] = {{"l", 1}, {"lower", 2}, {"a4", 14}};
  EXPECT_EQ(1, lookupKeyword("Landscape", table));
  EXPECT_EQ(1, lookupKeyword("lower", table)) << "searched in order";
  EXPECT_EQ(14, lookupKeyword("A4", table));
  EXPECT_EQ(-1, lookupKeyword("a4x", table));
  EXPECT_EQ(-1, lookupKeyword("", table));
}

}  // namespace
