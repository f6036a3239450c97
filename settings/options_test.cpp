#include "settings/options.h"

#include <gtest/gtest.h>

#include "settings/geometry.h"
#include "settings/settings.h"
#include "tests/options_helpers.h"
#include "tests/state.h"

namespace {

class OptionsTest : public FreshState {};

// A field of the settings read as a number, whatever its type.
using Field = int (*)(const PrintSettings&);
template <auto member>
constexpr Field field() {
  return [](const PrintSettings& s) { return static_cast<int>(s.*member); };
}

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
    {"-J utf", field<&PrintSettings::kanjiCode>(), codeNumber(InputCode::euc)},  // not a whole word: "u" takes it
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

const ErrorCase kErrorCases[] = {
    {"-p A", 22},        {"-p A6", 22},     {"-p 200X300", 22}, {"-p 200", 22},   {"-p x300", 22},
    {"-m x", 22},        {"-d ''", 22},     {"-f x", 22},       {"-J x", 22},     {"-J a", 22},     {"-C ab", 22},
    {"-C ''", 22},       {"-N lpt0", 22},   {"-N lpt12", 22},   {"-N prn", 22},   {"-A x", 22},
    {"-A h3", 22},       {"-X F", 22},      {"-X ''", 22},      {"-?", kHelpRequested},
    {"-x", kHelpRequested}, {"-:", kHelpRequested},
};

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

TEST_F(OptionsTest, MissingArgumentAsksForHelp) {
  EXPECT_EQ(0, parseLine("-v -p"));
  EXPECT_EQ(std::vector<int>{kHelpRequested}, recordedErrors());
}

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
  EXPECT_EQ(2, parseWords({"-v", "memo.txt", "-K"}));
  EXPECT_TRUE(settings.vertical);
  EXPECT_EQ(0, settings.kinsoku) << "a word after the first file name is a file name";
  EXPECT_EQ(3, parseWords({"-v", "--", "-K"}));
  EXPECT_EQ(0, settings.kinsoku);
  EXPECT_EQ(2, parseWords({"-v", "-"}));
  EXPECT_EQ(1, parseWords({}));
}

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

TEST(LookupKeyword, OneLetterEntriesMatchTheFirstLetter) {
  const Keyword table[] = {{"l", 1}, {"lower", 2}, {"a4", 14}};
  EXPECT_EQ(1, lookupKeyword("Landscape", table));
  EXPECT_EQ(1, lookupKeyword("lower", table)) << "searched in order";
  EXPECT_EQ(14, lookupKeyword("A4", table));
  EXPECT_EQ(-1, lookupKeyword("a4x", table));
  EXPECT_EQ(-1, lookupKeyword("", table));
}

}  // namespace
