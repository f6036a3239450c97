// The built zeraf deciding each file's code by itself, as it does without
// -J: the same text gives the same job in every code, wherever its first
// Japanese character stands; a UTF-8 header prints alike over a file in any
// code; a close decision is said.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/text_stream.h"
#include "tests/iconv_text.h"
#include "tests/notation.h"
#include "tests/run_program.h"

namespace {

const std::string kZeraf = builtProgram("zeraf");

std::string fixture(const char* name) { return readFile(sourcePath(std::string("tests/fixtures/") + name)); }

// text in another code, as iconv writes it.
std::string convert(const std::string& text, const char* to) {
  const std::optional<std::string> converted = iconvFromUtf8(text, to);
  EXPECT_TRUE(converted) << "iconv to " << to;
  return converted.value_or("");
}

class ZerafCodes : public ::testing::Test {
 protected:
  std::string dir = makeScratchDirectory();
  std::string file(const std::string& name, const std::string& text) { return writeFile(dir + "/" + name, text); }
  static ProgramRun zeraf(std::vector<std::string> words, const ProgramOptions& options = {}) {
    words.insert(words.begin(), "zeraf");
    return runProgram(kZeraf, words, options);
  }
};

// The sample in its four codes and in UTF-16 of either order, with no
// options: each gives the job of its code named with -J.
TEST_F(ZerafCodes, EachCodeWithoutOptionsAsWithItsName) {
  const std::string utf8 = fixture("sample_utf8.txt");
  const struct {
    const char* name;
    std::string text;
    const char* code;
    bool asShiftJis;  // the very job of the Shift JIS text (JIS designates its sets)
  } cases[] = {
      {"sjis", fixture("sample_sjis.txt"), "-Js", true},
      {"euc", fixture("sample_euc.txt"), "-Je", true},
      {"jis", fixture("sample_jis.txt"), "-Jj", false},
      {"utf8", utf8, "-Jutf8", true},
      {"utf16le", "\xFF\xFE" + convert(utf8, "UTF-16LE"), "-Jutf16", true},
      {"utf16be", "\xFE\xFF" + convert(utf8, "UTF-16BE"), "-Jutf-16", true},
  };
  const ProgramRun sjis = zeraf({"-Js", sourcePath("tests/fixtures/sample_sjis.txt")});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = file(c.name, c.text);
    const ProgramRun decided = zeraf({path});
    const ProgramRun named = zeraf({c.code, path});
    EXPECT_EQ(0, decided.status);
    EXPECT_EQ("", decided.err);
    EXPECT_EQ(notationOf(named.out), notationOf(decided.out));
    if (c.asShiftJis) {
      EXPECT_EQ(notationOf(sjis.out), notationOf(decided.out)) << "the same characters as the Shift JIS job";
    }
    const ProgramRun piped = zeraf({}, {.input = c.text});
    EXPECT_EQ(notationOf(named.out), notationOf(piped.out)) << "from standard input";
  }
}

// The first Japanese character far into the text still decides: anywhere
// in a file, and within the first megabyte of standard input.
TEST_F(ZerafCodes, FirstJapaneseFarFromTheStart) {
  const std::string japanese = fixture("sample_utf8.txt");
  for (size_t ascii : {size_t{70000}, size_t{900000}, size_t{3000000}}) {
    SCOPED_TRACE(ascii);
    std::string text;
    while (text.size() < ascii) text += "plain ASCII text before the first Japanese character\n";
    text += japanese;
    const std::string path = file("far.txt", text);
    const ProgramRun named = zeraf({"-Jutf8", path});
    EXPECT_EQ(notationOf(named.out), notationOf(zeraf({path}).out));
    if (ascii < TextInput::kHoldLimit) {
      EXPECT_EQ(notationOf(named.out), notationOf(zeraf({}, {.input = text}).out)) << "from standard input";
    }
  }
}

// A header typed on a UTF-8 terminal prints the same characters over a file
// in any code: 社外秘 is JIS 0x3C52 0x3330 0x486B.
TEST_F(ZerafCodes, Utf8HeaderOverEveryCode) {
  const std::string shown = bytesOf({"LS2", "<R30Hk", "SI"});
  const std::string typed = "\xE7\xA4\xBE\xE5\xA4\x96\xE7\xA7\x98";  // 社外秘
  const struct {
    const char* file;
    const char* code;  // empty: none
  } cases[] = {
      {"sample_sjis.txt", ""}, {"sample_euc.txt", ""},  {"sample_jis.txt", ""},  {"sample_utf8.txt", ""},
      {"sample_sjis.txt", "-Js"}, {"sample_euc.txt", "-Je"}, {"sample_jis.txt", "-Jj"}, {"sample_utf8.txt", "-Jutf8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.code);
    std::vector<std::string> args = {"-H" + typed + "|%p"};
    if (c.code[0] != '\0') args.push_back(c.code);
    args.push_back(sourcePath(std::string("tests/fixtures/") + c.file));
    const ProgramRun run = zeraf(args);
    EXPECT_EQ(0, run.status);
    EXPECT_NE(std::string::npos, run.out.find(shown)) << notationOf(run.out.substr(0, 400));
  }
  // From a style file too; and a header in the file's own code as before.
  const std::string style = file("style.ZRS", ";memo\n-H \"" + typed + "\"\n");
  EXPECT_NE(std::string::npos, zeraf({"-@", style, sourcePath("tests/fixtures/sample_euc.txt")}).out.find(shown));
  EXPECT_NE(std::string::npos,
            zeraf({"-H\x8E\xD0\x8A\x4F\x94\xE9", sourcePath("tests/fixtures/sample_sjis.txt")}).out.find(shown))
      << "a Shift JIS header over a Shift JIS file";
}

// Only when two codes read the text about equally well is the choice said.
TEST_F(ZerafCodes, ACloseDecisionIsSaid) {
  // 亜唖 in EUC is also four Shift JIS half-width katakana.
  const std::string close = file("notes.txt", "\xB0\xA1\xB0\xA2\n");
  ProgramRun run = zeraf({close});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("zeraf: " + close + ": read as Shift JIS; -J chooses\n", run.err);
  run = zeraf({"-Je", close});
  EXPECT_EQ("", run.err) << "not when -J names the code";
  run = zeraf({sourcePath("tests/fixtures/sample_euc.txt")});
  EXPECT_EQ("", run.err) << "not when the decision is clear";
}

// Files that are no text still give a whole job.
TEST_F(ZerafCodes, NoTextStillAWholeJob) {
  const std::string kJobEnd = "\f\x1bP0J\x1b\\\x1b" "c\x1bH";
  const std::string utf8 = fixture("sample_utf8.txt");
  const std::string texts[] = {
      convert(utf8, "UTF-16LE"),                            // UTF-16 without its mark
      fixture("sample_sjis.txt") + fixture("sample_euc.txt"),  // two codes in one file
      fixture("binary.bin"),
      std::string("\xFF\xFE\x00", 3),                        // a mark and a byte left over
  };
  for (const std::string& text : texts) {
    const ProgramRun run = zeraf({file("odd", text)});
    EXPECT_EQ(0, run.status);
    ASSERT_GE(run.out.size(), kJobEnd.size());
    EXPECT_EQ(kJobEnd, run.out.substr(run.out.size() - kJobEnd.size()));
  }
}

}  // namespace
