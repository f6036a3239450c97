// UTF-8 text and the automatic code decision, end to end through the built
// zeraf: the same text gives the same job in every code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/notation.h"
#include "tests/run_program.h"

namespace {

const std::string kZeraf = builtProgram("zeraf");

std::string fixture(const char* name) { return sourcePath(std::string("tests/fixtures/") + name); }

// The job of zeraf with options, markup, kinsoku and a header, for file.
ProgramRun printSample(const std::string& code, const std::string& file, const ProgramOptions& options = {}) {
  std::vector<std::string> args = {"zeraf", code, "-K", "-k", "-C^", "-c40", "-l12", "-H%p/%P|zera|end"};
  if (!file.empty()) args.push_back(file);
  return runProgram(kZeraf, args, options);
}

TEST(ZerafUtf8, SameJobAsInTheOtherCodes) {
  const ProgramRun sjis = printSample("-Js", fixture("sample_sjis.txt"));
  ASSERT_EQ(0, sjis.status);
  const struct {
    const char* code;
    const char* file;
    const char* sameAsCode;  // the job to compare with, by its code
    const char* sameAsFile;
  } cases[] = {
      {"-Jutf8", "sample_utf8.txt", "-Js", "sample_sjis.txt"},
      {"-Jauto", "sample_utf8.txt", "-Js", "sample_sjis.txt"},
      {"-Jauto", "sample_sjis.txt", "-Js", "sample_sjis.txt"},
      {"-Jauto", "sample_euc.txt", "-Je", "sample_euc.txt"},
      {"-Jauto", "sample_jis.txt", "-Jj", "sample_jis.txt"},
      {"-Jauto", "decorations_utf8.txt", "-Js", "decorations_sjis.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + c.file);
    const ProgramRun run = printSample(c.code, fixture(c.file));
    const ProgramRun expected = printSample(c.sameAsCode, fixture(c.sameAsFile));
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.err);
    EXPECT_EQ(notationOf(expected.out), notationOf(run.out));
  }
}

// Standard input is looked at without losing a byte, also when it is kept
// for the counting pass of %P; a byte-order mark is dropped.
TEST(ZerafUtf8, StandardInputDecidedAndCounted) {
  const ProgramRun sjis = printSample("-Js", "", {.input = readFile(fixture("sample_sjis.txt"))});
  const std::string utf8 = readFile(fixture("sample_utf8.txt"));
  for (const std::string& input : {utf8, "\xEF\xBB\xBF" + utf8}) {
    const ProgramRun run = printSample("-Jauto", "", {.input = input});
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(notationOf(sjis.out), notationOf(run.out));
  }
}

TEST(ZerafUtf8, JapaneseFileNameInAHeaderInEveryCode) {
  // 資料/日本語メモ.txt, named in UTF-8 as the file system keeps names.
  const std::string dir = makeScratchDirectory() + "/\xE8\xB3\x87\xE6\x96\x99";
  ASSERT_EQ(0, system(("mkdir '" + dir + "'").c_str()));
  const std::string path =
      writeFile(dir + "/\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x83\xA1\xE3\x83\xA2.txt", "text\n");
  // 資料 is JIS 0x3B71 0x4E41; 日本語メモ 0x467C 0x4B5C 0x386C 0x2561 0x2562.
  const std::string shown = bytesOf({"/", "LS2", ";qNA", "SI", "/", "LS2", "F|K\\8l%a%b", "SI", ".txt"});
  for (const char* code : {"-Js", "-Je", "-Jj", "-Jutf8", "-Jauto"}) {
    SCOPED_TRACE(code);
    const ProgramRun run = runProgram(kZeraf, {"zeraf", code, "-H%F/%f", path});
    EXPECT_EQ(0, run.status);
    EXPECT_NE(std::string::npos, run.out.find(shown)) << notationOf(run.out);
  }
}

TEST(ZerafUtf8, CharactersWithoutJisCodeAreSaidAtTheEnd) {
  const std::string dir = makeScratchDirectory();
  const std::string faces = writeFile(dir + "/faces.txt", "\xF0\x9F\x98\x80 caf\xC3\xA9\n");  // an emoji, café
  const std::string plain = writeFile(dir + "/plain.txt", "\xE3\x81\x82\n");
  const ProgramRun run = runProgram(kZeraf, {"zeraf", "-Jutf8", faces, plain, faces});
  EXPECT_EQ(0, run.status);
  const std::string said = "zeraf: " + faces + ": 2 characters printed as \xE3\x80\x93 (not in CP932)\n";
  EXPECT_EQ(said + said, run.err);
  EXPECT_NE(std::string::npos, run.out.find(bytesOf({"LS2", "\".", "SI", " caf", "LS2", "\".", "SI"})))
      << notationOf(run.out);
}

}  // namespace
