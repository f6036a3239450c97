// Whole jobs of the built zeraf: golden files for the sample text in each
// input code, and hostile input that must still give a well-formed job.
//
// Golden files under tests/golden/ hold the job in notation, one piece per
// line. They change only on purpose: run the tests with ZERA_REGENERATE=1
// to write them anew, then review the diff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/notation.h"
#include "tests/run_program.h"

namespace {

const std::string kZeraf = builtProgram("zeraf");

std::string pieceLines(const std::string& bytes) {
  std::string notation = notationOf(bytes);
  std::string lines;
  for (size_t from = 0;;) {
    const size_t bar = notation.find(" | ", from);
    lines += notation.substr(from, bar - from) + "\n";
    if (bar == std::string::npos) break;
    from = bar + 3;
  }
  return lines;
}

void expectGolden(const std::string& name, const std::string& bytes) {
  const std::string path = sourcePath("tests/golden/" + name);
  const std::string actual = pieceLines(bytes);
  const char* regenerate = std::getenv("ZERA_REGENERATE");
  if (regenerate != nullptr && std::string(regenerate) == "1") {
    writeFile(path, actual);
    return;
  }
  EXPECT_EQ(readFile(path), actual) << "job differs from " << path;
}

// The job frame every run must have: job start first, job end last.
const std::string kJobStart = "\x1b%@\x1bP31;300;1J\x1b\\";
const std::string kJobEnd = "\f\x1bP0J\x1b\\\x1b" "c\x1bH";

void expectWellFormedJob(const ProgramRun& run) {
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("", run.err);
  EXPECT_EQ(0u, run.out.rfind(kJobStart, 0)) << "starts with the job start";
  ASSERT_GE(run.out.size(), kJobEnd.size());
  EXPECT_EQ(kJobEnd, run.out.substr(run.out.size() - kJobEnd.size())) << "ends with the job end";
}

TEST(ZerafGolden, SampleInEachCode) {
  struct Case {
    const char* fixture;
    const char* code;
    const char* golden;
  };
  const Case cases[] = {
      {"sample_sjis.txt", "-Js", "sample_sjis.txt"},
      {"sample_euc.txt", "-Je", "sample_euc.txt"},
      {"sample_jis.txt", "-Jj", "sample_jis.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    const ProgramRun run = runProgram(kZeraf, {"zeraf", c.code, "-K", "-k", "-C^", "-c40", "-l12", "-HSAMPLE|zera|end",
                                               sourcePath(std::string("tests/fixtures/") + c.fixture)});
    expectWellFormedJob(run);
    expectGolden(c.golden, run.out);
  }
}

// A style file read with -@ sets the markup prefix, twelve lines a step, two
// steps and a header with an underlined name; the text centres, underlines
// and emboldens its title and ends with a right-aligned line of double size.
TEST(ZerafGolden, StyleWithHeaderStepsAndMarkup) {
  const ProgramRun run =
      runProgram(kZeraf, {"zeraf", "-@", "style.ZRS", "memo.txt"}, {.directory = sourcePath("tests/fixtures/style")});
  expectWellFormedJob(run);
  expectGolden("memo_style.txt", run.out);
  const std::string header = bytesOf({"ESC[4m", "memo.txt", "ESC[24m"}) + std::string(42, ' ');
  EXPECT_NE(std::string::npos, run.out.find(header + "1/2")) << "page 1 of 2";
  EXPECT_NE(std::string::npos, run.out.find(header + "2/2"));
  EXPECT_NE(std::string::npos, run.out.find(std::string(22, ' ') + bytesOf({"ESC[1m", "LS2", "ESC[1m", "SI", "ESC[4m"})))
      << "the title, centred on a step of 52 columns";
}

TEST(ZerafGolden, ShiftJisAndEucPrintAlike) {
  std::vector<std::string> jobs;
  for (const char* name : {"sample_sjis.txt", "sample_euc.txt"})
    jobs.push_back(readFile(sourcePath(std::string("tests/golden/") + name)));
  EXPECT_EQ(jobs[0], jobs[1]);
}

// Any byte sequence is a text: nothing crashes, and the job stays whole.
TEST(ZerafHostile, FixturesGiveWellFormedJobs) {
  const std::vector<std::vector<std::string>> optionSets = {
      {},
      {"-Je", "-K", "-k"},
      {"-Jj", "-C\\", "-H%|a|%", "-F|%%|\\{z"},
      {"-C{", "-S3", "-c1", "-l3", "-v"},
      {"-C\\", "-t0", "-c0", "-l0", "-Ju", "-HA\x1b$(\\;"},
      {"-4", "-Xc", "-C\\", "-i"},
  };
  for (const char* fixture : {"binary.bin", "truncated.txt", "markup.txt", "sample_jis.txt"}) {
    for (const std::vector<std::string>& options : optionSets) {
      std::vector<std::string> args = {"zeraf"};
      args.insert(args.end(), options.begin(), options.end());
      args.push_back(sourcePath(std::string("tests/fixtures/") + fixture));
      SCOPED_TRACE(fixture + (options.empty() ? std::string() : " " + options[0]));
      const ProgramRun run = runProgram(kZeraf, args);
      if (!options.empty() && options.back() == "-i") {
        EXPECT_EQ(0, run.status);
        EXPECT_EQ("", run.err);
        continue;
      }
      expectWellFormedJob(run);
    }
  }
}

TEST(ZerafHostile, LineOfMegabytesWithoutALineEnd) {
  // Kanji, a lead byte cut off at the end, no line end at all: on a line of
  // 0 columns (no wrap) and on a narrow one.
  std::string text;
  for (int i = 0; i < 400000; ++i) text += (i % 3 == 0) ? "\x88\x9F" : "ab";
  text += "\x88";
  for (const char* columns : {"-c0", "-c7"}) {
    SCOPED_TRACE(columns);
    expectWellFormedJob(runProgram(kZeraf, {"zeraf", columns, "-C\\", "-H|%p|"}, {.input = text}));
  }
}

}  // namespace
