/*
 * Checks the reader and composer in two ways: by printing short texts under given options and
 * comparing the output pieces, and by calling runTextCommand and argumentAccepts directly. Each
 * expectPrinted case lists a name, an option line, the input text and the pieces expected out.
 * sizeSequence and spacingSequence build the command pieces that a size or gap change is expected
 * to send before the text. The TextCommands cases reset all state and parse the same options
 * before each command, so one case's settings never leak into the next.
 */
#include "engine/reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <string>
#include <variant>
#include <vector>

#include "engine/engine_state.h"
#include "settings/geometry.h"
#include "settings/settings.h"
#include "tests/compose.h"
#include "tests/notation.h"
#include "tests/options_helpers.h"
#include "tests/state.h"

namespace {

// The kinsoku cases expect five of these as the pair "0!" each, followed by the "!#" of FULL_STOP,
// all between LS2 and SI.
#define KANJI "\x88\x9F"      // 亜, JIS 0!
#define FULL_STOP "\x81\x42"  // 。, JIS !#
#define CROSS "\x84\xA9"      // ┼

// Concatenates n copies of s; an n of zero or less gives the empty string.
std::string times(int n, const std::string& s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The command sequences at 300 dpi, with the automatic 8-dot line gap and
// 2-dot character gap unless changed.
Pieces sizeSequence(int size, int lineGap = 8, int columnGap = 2) {
  // Line spacing is the size plus the line gap. For size 12 with the default gap 8 this gives
  // "20;", and the two K values are 300*200/12 = 5000 and 300*100/12 = 2500.
  const std::string spacing = std::to_string(size + lineGap) + ";";
  // Pitch is half the size, integer-divided, plus the column gap. Size 12 gives 6 + 2 = 8, which
  // is sent as 8 before LS2 and doubled to 16 after it.
  const int pitch = size / 2 + columnGap;
  return {"ESC[7 I",
          "ESC[?" + std::to_string(300 * 200 / size) + " K",
          "ESC[" + std::to_string(size) + " C",
          "ESC[" + spacing + std::to_string(pitch) + " G",
          "LS2",
          "ESC[?" + std::to_string(300 * 100 / size) + " K",
          "ESC[" + std::to_string(size) + " C",
          "ESC[" + spacing + std::to_string(2 * pitch) + " G",
          "SI"};
}
// These are the pieces a gap change alone sends, with the size fixed at 40 and no size commands.
// The line gap test passes (4, 2) and the column gap test passes (8, 4), so the gap that is not
// changed keeps its default of 8 or 2.
Pieces spacingSequence(int lineGap, int columnGap) {
  const std::string spacing = std::to_string(40 + lineGap) + ";";
  const int pitch = 20 + columnGap;
  // For example, (4, 2) gives "ESC[44;22 G" and then "ESC[44;44 G".
  return {"ESC[7 I", "ESC[" + spacing + std::to_string(pitch) + " G", "LS2",
          "ESC[" + spacing + std::to_string(2 * pitch) + " G", "SI"};
}

// A tab runs to the next multiple of the tab width, so from column 3 it adds five spaces. In the
// -c 10 case the tab's first space fills column 10 and wraps, and the tab then goes on to stop 8
// of the new line.
TEST(Reader, TabsAndLineEnds) {
  // A form feed given before anything has printed starts no new page, while one after printed
  // lines does.
  expectPrinted({
      {"a tab at column 3", "", "abc\tx", {"abc     x", "CR"}},
      {"two tabs at column 0", "", "\t\tx", {std::string(16, ' ') + "x", "CR"}},
      {"a tab width of 0 gives one space", "-t 0", "a\tb", {"a b", "CR"}},
      {"tab stops count after a wrap", "-c 10", "123456789\tx", {"123456789 ", "CR", "LF", "        x", "CR"}},
      {"a step narrower than the tab: it ends when its spaces wrapped twice", "-c 5 -t 8", "\tx",
       {"     ", "CR", "LF", "     ", "CR", "LF", " x", "CR"}},
      {"line feeds only", "", "ab\ncd\n", {"ab", "CR", "LF", "cd", "CR", "LF"}},
      {"carriage returns are dropped on reading", "", "ab\r\ncd\r\n", {"ab", "CR", "LF", "cd", "CR", "LF"}},
      {"a form feed ends the page", "", "ab\n\fcd", Pieces{"ab", "CR", "LF"} + newPage() + Pieces{"cd", "CR"}},
      {"a form feed on a fresh step ends nothing", "", "\fcd", {"cd", "CR"}},
      {"the last line ends without a line feed", "", "ab\ncd", {"ab", "CR", "LF", "cd", "CR"}},
      {"Ctrl-Z ends the text", "", "ab\x1a" "cd", {"ab", "CR"}},
  });
}

// The -C option makes backslash the prefix in each case. Out-of-range arguments are clamped, as in
// z5 giving size 10 and t99 giving width 80.
TEST(Reader, CommandsDoTheirWork) {
  expectPrinted({
      {"size", "-C \\", "\\{z12}ab", sizeSequence(12) + Pieces{"ab", "CR"}},
      {"a larger size moves the line down", "-C \\", "\\{z60}a",
       Pieces{"ESC[7 I", "ESC[11h", "ESC[20e"} + sizeSequence(60) + Pieces{"a", "CR"}},
      {"an empty size is the automatic one", "-C \\ -s 20", "\\{z}ab",
       Pieces{"ESC[7 I", "ESC[11h", "ESC[20e"} + sizeSequence(40) + Pieces{"ab", "CR"}},
      {"a size is clamped", "-C \\", "\\{z5}ab", sizeSequence(10) + Pieces{"ab", "CR"}},
      {"line gap", "-C \\", "\\{f4}ab", spacingSequence(4, 2) + Pieces{"ab", "CR"}},
      {"column gap", "-C \\", "\\{c4}ab", spacingSequence(8, 4) + Pieces{"ab", "CR"}},
      {"negative column gap", "-C \\", "\\{c-3}ab", spacingSequence(8, -3) + Pieces{"ab", "CR"}},
      {"indents are silent", "-C \\", "\\{T3,5}ab", {"   ab", "CR"}},
      {"colour at LIPS III sends nothing", "-C \\", "\\{C#FF0000}ab", {"ab", "CR"}},
      {"colour at LIPS IV", "-4 -C \\", "\\{C#FF8000}ab", {"ESC[?0;0;1000;501;0%p", "ab", "CR"}},
      {"no valid colour: colour 0", "-4 -C \\", "\\{C}ab", {"ESC[0;0%p", "ab", "CR"}},
      {"no valid colour: the base colour", "-4 -Xc3 -C \\", "\\{Ca}ab", {"ESC[0;3%p", "ab", "CR"}},
      {"typeface", "-C \\", "\\{g1}ab", {"ESC[22m", "ESC[81y", "LS2", "ESC[22m", "ESC[81y", "SI", "ab", "CR"}},
      {"vertical writing", "-C \\", "\\{j1}ab", {"ESC[4 S", "ESC[?29h", "ab", "CR"}},
      {"horizontal writing", "-C \\", "\\{j0}ab", {"ESC[0 S", "ESC[?29l", "ab", "CR"}},
      {"one-digit commands without their digit do nothing", "-C \\", "\\{g}\\{j}\\{k}\\{o}\\{W}\\{J}ab", {"ab", "CR"}},
      {"tab width", "-C \\", "\\{t4}a\tb", {"a   b", "CR"}},
      {"an empty tab width is 8", "-C \\ -t 2", "\\{t}a\tb", {"a       b", "CR"}},
      {"a tab width is at most 80", "-C \\", "\\{t99}\tb", {std::string(80, ' ') + "b", "CR"}},
      {"kinsoku on", "-c 10 -C \\", "\\{o1}" + times(5, KANJI) + FULL_STOP, {"LS2", "0!0!0!0!0!!#", "SI", "CR"}},
      {"kinsoku off", "-c 10 -K -C \\", "\\{o0}" + times(5, KANJI) + FULL_STOP,
       {"LS2", "0!0!0!0!0!", "SI", "CR", "LF", "LS2", "!#", "SI", "CR"}},
      {"keisen joining on", "-C \\", "\\{k1}" CROSS, {"LS2", "ESC[2;0;1{", "ESC[7}", "ESC[2;0;3{", "ESC[5}", "!!", "SI", "CR"}},
      {"a remark", "-C \\", "\\{    }ab", {"ab", "CR"}},
  });
}

// Each malformed command prints back byte for byte, prefix and brace included, and does nothing.
// The limit is 79 characters after the letter: a space letter plus 79 spaces is a valid remark,
// while plus 80 it prints as text.
TEST(Reader, MalformedMarkupPrints) {
  expectPrinted({
      {"an unknown letter", "-C \\", "\\{x}ab", {"\\{x}ab", "CR"}},
      {"a letter the argument does not take", "-C \\", "\\{z1a}", {"\\{z1a}", "CR"}},
      {"a second digit", "-C \\", "\\{g12}", {"\\{g12}", "CR"}},
      {"a comma first", "-C \\", "\\{T,5}", {"\\{T,5}", "CR"}},
      {"no letter", "-C \\", "\\{}ab", {"\\{}ab", "CR"}},
      {"a brace outside a command", "-C \\", "a}b", {"a}b", "CR"}},
      {"the longest argument", "-C \\", "\\{" + std::string(1 + 79, ' ') + "}ab", {"ab", "CR"}},
      {"one character more", "-C \\", "\\{" + std::string(1 + 80, ' ') + "}ab", {"\\{" + std::string(81, ' ') + "}ab", "CR"}},
      {"a line end inside a command", "-C \\", "\\{z1\nab", {"\\{z1", "CR", "LF", "ab", "CR"}},
      {"the end of the text inside a command", "-C \\", "ab\\{z1", {"ab\\{z1", "CR"}},
      {"the end of the text after the brace", "-C \\", "ab\\{", {"ab\\{", "CR"}},
  });
}

// A comment takes its line feed with it, so "abc" and "def" print as one line and a line holding
// only a comment vanishes. A byte equal to the prefix inside a two-byte character, whether it
// comes first or second, is read as part of that character and not as markup.
TEST(Reader, Prefix) {
  expectPrinted({
      {"two prefixes print one", "-C \\", "a\\\\b", {"a\\b", "CR"}},
      {"another byte loses the prefix", "-C \\", "a\\!b", {"a!b", "CR"}},
      {"a prefix before a line end prints", "-C \\", "ab\\\ncd", {"ab\\", "CR", "LF", "cd", "CR"}},
      {"a prefix at the end of the text prints", "-C \\", "ab\\", {"ab\\", "CR"}},
      {"a comment joins the lines", "-C \\", "abc\\;note\ndef\n", {"abcdef", "CR", "LF"}},
      {"a line of only a comment leaves no trace", "-C \\", "a\n\\;note\nb\n", {"a", "CR", "LF", "b", "CR", "LF"}},
      {"a comment at the end of the text", "-C \\", "a\\;note", {"a", "CR"}},
      {"the empty decoration", "-C \\", "a\\@b", {"ab", "CR"}},
      {"a decoration letter vanishes with its prefix", "-C \\", "a\\ub", {"a", "ESC[4m", "b", "ESC[24m", "CR"}},
      {"commands off and on again", "-C \\", "\\{-}\\{z10}\\b\\@\\{+}\\{z}x",
       Pieces{"\\{z10}\\b\\@"} + sizeSequence(40) + Pieces{"x"} + Pieces{"CR"}},
      {"a line of commands only: no line end of its own", "-C \\", "\\{z}\nab",
       sizeSequence(40) + Pieces{"LF", "ab", "CR"}},
      {"a form feed after a line of commands still ends the page", "-C \\", "a\n\\{z}\fb",
       Pieces{"a", "CR", "LF"} + sizeSequence(40) + newPage() + Pieces{"b", "CR"}},
      {"a prefix byte inside a Shift JIS character", "-C \\", "\x95\x5C" "a", {"LS2", "I=", "SI", "a", "CR"}},
      {"a prefix byte as the first byte of a JIS character", "-J s -C $", "\x1b$B$\"\x1b(B", {"LS2", "$\"", "SI", "CR"}},
      {"no prefix: no markup", "", "\\{z12}\\\\", {"\\{z12}\\\\", "CR"}},
  });
}

// The bars of the header option place fields at the left edge, the centre and the right edge of
// the line.
TEST(Reader, HeaderAndFooterText) {
  // L, 50 spaces, C, 51 spaces and R make 104 columns across.
  const Pieces fields = {"L" + std::string(50, ' ') + "C" + std::string(51, ' ') + "R"};
  // Bytes inside a kanji are never read as a bar or a directive, whether the bar is the second
  // byte or '%' is the first byte of a JIS character. A sequence, command or prefix cut off by the
  // end of the header prints as text before belowHeader.
  expectPrinted({
      {"the bars split the fields", "-H L|C|R", "body", fields + belowHeader() + Pieces{"body", "CR"}},
      {"a kanji whose second byte is a bar is no separator", "-H \x83\x7C", "b",
       Pieces{"LS2", "%]", "SI"} + belowHeader() + Pieces{"b", "CR"}},
      {"a JIS kanji whose first byte is '%'", "-H \x1b$B%]\x1b(B", "b",
       Pieces{"LS2", "%]", "SI"} + belowHeader() + Pieces{"b", "CR"}},
      {"'%' and the byte after it", "-H 100%%%x", "b", Pieces{"100%x"} + belowHeader() + Pieces{"b", "CR"}},
      {"a comment ends with the header text", "-C \\ -H x\\;y", "body", Pieces{"x"} + belowHeader() + Pieces{"body", "CR"}},
      {"a sequence cut off by the end of the header", "-H A\x1b$", "body",
       Pieces{"A", "ESC$"} + belowHeader() + Pieces{"body", "CR"}},
      {"a command open at the end of the header", "-C \\ -H A\\{z1", "body",
       Pieces{"A\\{z1"} + belowHeader() + Pieces{"body", "CR"}},
      {"a prefix at the end of the header", "-C \\ -H A\\", "body",
       Pieces{"A\\"} + belowHeader() + Pieces{"body", "CR"}},
  });
}

class TextCommands : public FreshState {};

// Runs single commands straight through runTextCommand and then reads back the setting or pass
// field each one changes.
TEST_F(TextCommands, SettingsTheyChange) {
  // A number or a flag of the settings or of the pass.
  using Field = std::variant<int16_t*, bool*>;
  // The first byte of command is the letter and the rest is the argument; field points at the
  // value read back and expect is the value it should hold afterwards.
  struct Case {
    const char* command;
    Field field;
    int16_t expect;
  };
  PrintSettings& s = settings;
  PassState& pass = engine.pass;
  // These cases check clamping and defaults: f-200 becomes -99, an empty t gives 8, an empty z, f
  // or c gives AUTO, and g3 sets font 83. T-4,6 appears twice so that both indents are checked.
  const Case cases[] = {
      {"o1", &s.kinsoku, 1},           {"k1", &s.keisenJoin, 1},       {"t99", &s.tabWidth, 80},
      {"t", &s.tabWidth, 8},           {"z", &s.letterSize, AUTO},     {"f", &s.lineGap, AUTO},
      {"c", &s.columnGap, AUTO},       {"f-200", &s.lineGap, -99},     {"T-4,6", &pass.indentLeft, -4},
      {"T-4,6", &pass.indentRight, 6}, {"T", &pass.indentLeft, 0},     {"g3", &s.font, 83},
      {"j7", &s.vertical, 1},          {"-", &s.commandsEnabled, 0},
  };
  std::string out;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Every case starts from reset state and the same option line.
    resetAllState();
    parseLine("-C \\ -t 2 -s 20 -h 3 -w 4");
    // A nonzero left indent lets the empty T case show that it sets the indent back to 0.
    engine.pass.indentLeft = 9;
    // The argument is the command text after its letter; for "-" it is empty.
    std::string argument = c.command + 1;
    // snprintf writes the argument into the reader's buffer with a terminating null, cut to the
    // size of the buffer.
    std::snprintf(engine.pass.reader.commandArgument, sizeof engine.pass.reader.commandArgument, "%s", argument.c_str());
    // Anything the command sends goes to out, which is not checked.
    runTextCommand(c.command[0], memoryHandle(out));
    // The variant holds either field type, and both are read and converted to int16_t, so a flag
    // compares as 0 or 1.
    EXPECT_EQ(c.expect, std::visit([](auto* field) { return static_cast<int16_t>(*field); }, c.field));
  }
}

// Checks every nonzero byte against each letter's allowed characters at the first position and at
// a later one, position 5. Bytes from 128 up are expected to be rejected. Starting at 1 keeps
// strchr from matching a string's terminating null.
TEST_F(TextCommands, ArgumentCharacters) {
  struct Case {
    int letter;
    const char* allowedFirst;  // characters allowed at position 0
    const char* allowedLater;  // at position 1
  };
  // In this table '+' accepts nothing, the space letter accepts only spaces, and g takes one digit
  // with nothing after it.
  const Case cases[] = {
      {'z', "-0123456789", "0123456789"},
      {'T', "-0123456789", ",0123456789"},
      {'g', "0123456789", ""},
      {'C', "#%0123456789abcdefABCDEF", "0123456789abcdefABCDEF"},
      {' ', " ", " "},
      {'+', "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<char>(c.letter));
    for (int ch = 1; ch < 256; ++ch) {
      const bool first = ch < 128 && std::strchr(c.allowedFirst, ch) != nullptr;
      const bool later = ch < 128 && std::strchr(c.allowedLater, ch) != nullptr;
      EXPECT_EQ(first, argumentAccepts(c.letter, ch, 0)) << ch;
      EXPECT_EQ(later, argumentAccepts(c.letter, ch, 5)) << ch;
    }
  }
}

}  // namespace

namespace {

// A doubling decoration (b; w across, l along vertical lines) makes each
// byte take two columns. A tab ends at a stop whatever wraps come between;
// a header that comes while the text's decoration is on counts its
// characters as the printer draws them.
TEST(Reader, DoublingDecorationsInTabsAndHeaders) {
  // Each scale is sent twice, once before LS2 and again before SI, with kScaleOff ending the
  // decoration in the same way.
  const Pieces kDoubleOn = {"ESC[200;200 B", "LS2", "ESC[200;200 B", "SI"};
  // Wide in horizontal writing; tall in vertical writing, where height and
  // width are exchanged so that both run across the line.
  const Pieces kAcrossOn = {"ESC[100;200 B", "LS2", "ESC[100;200 B", "SI"};
  const Pieces kScaleOff = {"ESC[100;100 B", "LS2", "ESC[100;100 B", "SI"};
  // x, then a doubled character and doubled spaces from column 3 to 41 on
  // a line of 40, the wrap, and four more to the stop at 8.
  auto tabPastTheWrap = [&](const Pieces& on) {
    // The same expected pieces serve b, w and l in vertical writing, since each of them doubles
    // the width across the line.
    return Pieces{"x"} + on + Pieces{"a" + std::string(19, ' '), "CR", "LF", "    b"} + kScaleOff + Pieces{"CR"};
  };
  // The header of page 1 comes before the decoration, that of page 2 in the
  // middle of the doubled line: XY is four columns there, centred on 20.
  // (The last line of a page goes out without its carriage return.)
  const std::string a15(15, 'a');
  // With -l 1 each page holds one line, and -c 20 fits ten doubled a's, so the fifteen a's print
  // as ten, a new page, then five. Page 1's XY takes two columns after nine spaces, and page 2's
  // takes four columns after eight.
  auto headersAroundTheWrap = [&](const Pieces& on) {
    return Pieces{std::string(9, ' ') + "XY"} + belowHeader() + on + Pieces{std::string(10, 'a')} + newPage() + Pieces{std::string(8, ' ') + "XY"} + belowHeader() + Pieces{"aaaaa"} + kScaleOff;
  };
  // In the last case the header's own \b toggles the text's doubling. On page 1 it turns doubling
  // on for XY and then off; on page 2, where doubling is already on, it turns it off for XY and
  // back on before the body goes on.
  expectPrinted({
      {"tab after a doubled space from an odd column", "-C \\ -c 40", "x\\ba\tb", tabPastTheWrap(kDoubleOn)},
      {"the same with wide", "-C \\ -c 40", "x\\wa\tb", tabPastTheWrap(kAcrossOn)},
      {"the same with tall in vertical writing", "-C \\ -v -c 40", "x\\la\tb", tabPastTheWrap(kAcrossOn)},
      // The spaces go into the open command until its 79 characters
      // abandon it; then on to the stop at 88.
      {"a tab's spaces in an open command", "-C \\", "a\\{\tb", {"a\\{" + std::string(85, ' ') + "b", "CR"}},
      {"header at a wrap with double size on", "-C \\ -H |XY -l 1 -c 20", "\\b" + a15,
       headersAroundTheWrap(kDoubleOn)},
      {"the same with wide", "-C \\ -H |XY -l 1 -c 20", "\\w" + a15, headersAroundTheWrap(kAcrossOn)},
      {"the same with tall in vertical writing", "-C \\ -v -H |XY -l 1 -c 20", "\\l" + a15,
       headersAroundTheWrap(kAcrossOn)},
      // What the header switches ends with it; the text's decoration stays.
      {"a header's own underline", "-C \\ -H |\\uXY -l 1 -c 20", "\\b" + a15,
       Pieces{std::string(9, ' '), "ESC[4m", "XY", "ESC[24m"} + belowHeader() + kDoubleOn +
           Pieces{std::string(10, 'a')} + newPage() + Pieces{std::string(8, ' '), "ESC[4m", "XY", "ESC[24m"} +
           belowHeader() + Pieces{"aaaaa"} + kScaleOff},
      {"a header that switches the text's size off and back", "-C \\ -H |\\bXY -l 1 -c 20", "\\b" + a15,
       Pieces{std::string(8, ' ')} + kDoubleOn + Pieces{"XY"} + kScaleOff + belowHeader() + kDoubleOn +
           Pieces{std::string(10, 'a')} + newPage() + Pieces{std::string(9, ' ')} + kScaleOff + Pieces{"XY"} +
           kDoubleOn + belowHeader() + Pieces{"aaaaa"} + kScaleOff},
  });
}

}  // namespace
