// Every print starts from the same state: in one process, zeraf's loop over
// its files, zera's print runs and texttolips' page-range passes print the
// same files the same way every time, whatever the file, pass or run before
// them left behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cups/text_to_lips.h"
#include "engine/input_file.h"
#include "filter/filter.h"
#include "settings/options.h"
#include "tests/environment.h"
#include "tests/notation.h"
#include "tests/options_helpers.h"
#include "tests/run_program.h"
#include "tests/state.h"
#include "ui/print_run.h"

namespace {

// A line that fills the line buffer to the byte, without a line end: the
// text ends inside a line that went out in pieces.
const std::string kFullBufferLine(512, 'a');
// An in-text command that indents the line by five columns.
const std::string kIndented = "\\{T5}x\n";
const std::string kFiveBlanksThenX = "     x";

class JobTwiceTest : public FreshState {
 protected:
  const std::string dir = makeScratchDirectory();

  std::string file(const std::string& name, const std::string& text) { return writeFile(dir + "/" + name, text); }

  // zeraf's print loop in this process, its job written to a file through
  // -N LPT1.
  std::string zerafJob(std::vector<std::string> words) {
    const std::string job = dir + "/zeraf.lips";
    ScopedVariable printer("LPT1", job);
    words.insert(words.begin(), {"zeraf", "-N", "LPT1"});
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());
    const int first = parseOptions(argc, argv.data(), 0);
    EXPECT_EQ(0, inputFile.open(argv[first]));
    EXPECT_EQ(0, runPrintLoop(argc, argv.data(), first, false));
    return readFile(job);
  }

  // One print run of zera on path, to a file.
  std::string zeraRun(const std::string& path) {
    const std::string job = dir + "/zera.lips";
    PrintOutput out{PrintOutput::Kind::stream, std::make_unique<TextOutput>(), "job"};
    EXPECT_EQ(0, out.stream->open(job.c_str(), false));
    printRun(path.c_str(), out);
    return readFile(job);
  }
};

TEST_F(JobTwiceTest, ZerafFilesAfterALineThatFilledTheBuffer) {
  const std::string full = file("long.txt", kFullBufferLine);
  const std::string indented = file("indented.txt", kIndented);
  const std::vector<std::string> words = {"-c", "0", "-C", "\\", full, indented};
  const std::string first = zerafJob(words);
  EXPECT_NE(std::string::npos, first.find(kFiveBlanksThenX)) << "the second file's line is indented";
  EXPECT_EQ(notationOf(first), notationOf(zerafJob(words))) << "and the same job a second time";
}

TEST_F(JobTwiceTest, ZerafCountingPassLeavesNothingForThePrintingPass) {
  // The counting pass ends inside a line that filled the buffer.
  const std::string text = file("both.txt", kIndented + "\f" + kFullBufferLine);
  const std::vector<std::string> words = {"-c", "0", "-C", "\\", "-H", "%p/%P", text, text};
  const std::string job = zerafJob(words);
  int indentedLines = 0;
  for (size_t at = job.find(kFiveBlanksThenX); at != std::string::npos; at = job.find(kFiveBlanksThenX, at + 1))
    ++indentedLines;
  EXPECT_EQ(2, indentedLines) << "in each file, after its counting pass";
  EXPECT_EQ(notationOf(job), notationOf(zerafJob(words)));
}

TEST_F(JobTwiceTest, ZeraPrintRunsOneAfterAnother) {
  parseLine("-c 0 -C \\");
  const std::string indented = file("indented.txt", kIndented);
  const std::string alone = zeraRun(indented);
  EXPECT_NE(std::string::npos, alone.find(kFiveBlanksThenX));
  zeraRun(file("long.txt", kFullBufferLine));
  EXPECT_EQ(notationOf(alone), notationOf(zeraRun(indented))) << "after a run that ended inside a long line";
}

TEST_F(JobTwiceTest, TexttolipsPageRangePasses) {
  // Page 1 is indented; the text ends inside a line that filled the buffer.
  const std::string text = file("ranges.txt", kIndented + "\f" + kFullBufferLine);
  TextJobPlan plan;
  plan.words = {"-c", "0", "-C", "\\"};
  plan.pageRanges = {"1", "1"};
  std::string first;
  ASSERT_EQ(0, printTextJob(plan, text.c_str(), memoryHandle(first)));
  const size_t one = first.find(kFiveBlanksThenX);
  ASSERT_NE(std::string::npos, one);
  EXPECT_NE(std::string::npos, first.find(kFiveBlanksThenX, one + 1)) << "the second pass indents page 1 too";
  std::string second;
  ASSERT_EQ(0, printTextJob(plan, text.c_str(), memoryHandle(second)));
  EXPECT_EQ(notationOf(first), notationOf(second));
}

}  // namespace
