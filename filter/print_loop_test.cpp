// The print loop of the built zeraf: outputs, counting passes, the -i line,
// several files in one job, and failures during and after the job.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/notation.h"
#include "tests/run_program.h"

namespace {

const std::string kZeraf = builtProgram("zeraf");

const std::string kJobStart = "\x1bP31;300;1J";
const std::string kJobEnd = "\f\x1bP0J\x1b\\\x1b" "c\x1bH";
// The return to the text origin between two files, at 300 dpi with 10 mm
// margins.
const std::string kOrigin = bytesOf({"ESC[?6 I", "ESC[11h", "ESC[500;500f", "ESC[7 I", "ESC[11h", "ESC[0a",
                                     "ESC[7 I", "ESC[11h", "ESC[23k", "ESC[0;2t"});

int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

class PrintLoop : public ::testing::Test {
 protected:
  std::string dir = makeScratchDirectory();
  std::string file(const std::string& name, const std::string& text) { return writeFile(dir + "/" + name, text); }
};

TEST_F(PrintLoop, InfoLinesForEachFile) {
  const std::string first = file("first.txt", lines(30));
  const std::string second = file("second.txt", lines(150));
  const ProgramRun run = runProgram(kZeraf, {"zeraf", "-i", "-S", "2", first, second});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("", run.err);
  // 69 lines a step, two steps a page: 150 lines are one page, one step
  // and 12 lines.
  EXPECT_EQ("   0P + 0S +  30L first.txt" + std::string(51, ' ') + "\n" +
                "   1P + 0S +  12L second.txt" + std::string(50, ' ') + "\n",
            run.out);
}

TEST_F(PrintLoop, InfoLineOfStandardInput) {
  const ProgramRun run = runProgram(kZeraf, {"zeraf", "-i", "-A", "L"}, {.input = lines(3)});
  EXPECT_EQ("   0P + 0S +   3L ( stdin )" + std::string(51, ' ') + "\n", run.out);
}

TEST_F(PrintLoop, TwoFilesInOneJob) {
  // The in-text size of the first file is gone in the second, which starts
  // on a new page of the same job.
  const std::string first = file("first.txt", "\\{z20}one");
  const std::string second = file("second.txt", "two");
  const ProgramRun run = runProgram(kZeraf, {"zeraf", "-C", "\\", first, second});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(1, occurrences(run.out, kJobStart));
  EXPECT_EQ(1, occurrences(run.out, kJobEnd));
  EXPECT_NE(std::string::npos, run.out.find("one\r\f" + kOrigin + "two\r" + kJobEnd));
  const size_t between = run.out.find("one\r\f");
  EXPECT_EQ(2, occurrences(run.out.substr(0, between), "\x1b[20 C")) << "the size of both sets, in the first file";
  EXPECT_EQ(std::string::npos, run.out.find("\x1b[", between + kOrigin.size() + 5)) << "the second file: text only";
}

// A fatal error after the job has begun ends the job first: the printer is
// never left inside it.
TEST_F(PrintLoop, SecondFileMissingEndsTheJobFirst) {
  const std::string first = file("first.txt", "one\n");
  const std::string missing = dir + "/missing.txt";
  for (bool toPrinter : {false, true}) {
    SCOPED_TRACE(toPrinter ? "the local printer" : "standard output");
    const std::string printer = dir + "/printer";
    const ProgramRun run =
        runProgram(kZeraf, {"zeraf", first, missing},
                   {.environment = {"ZERA_PRINTER=" + printer}, .outputIsTerminal = toPrinter});
    EXPECT_EQ(255, run.status);
    EXPECT_EQ("zeraf: " + missing + ": No such file or directory\n", run.err);
    const std::string job = toPrinter ? readFile(printer) : run.out;
    EXPECT_NE(std::string::npos, job.find(toPrinter ? "one\r\n" : "one\r\r\n")) << "the first file is printed";
    ASSERT_GE(job.size(), kJobEnd.size());
    EXPECT_EQ(kJobEnd, job.substr(job.size() - kJobEnd.size())) << "the job ends with its end";
  }
}

TEST_F(PrintLoop, UnreadableInput) {
  const ProgramRun run = runProgram(kZeraf, {"zeraf", dir});
  EXPECT_EQ(255, run.status);
  EXPECT_EQ("zeraf: " + dir + ": Is a directory\n", run.err);
  EXPECT_EQ("", run.out) << "no job begins";
}

// -N LPTn: the path in LPTn, else /dev/lp(n-1) when it exists; nothing is
// made in /dev.
TEST_F(PrintLoop, PrinterDeviceThatIsNotThere) {
  struct stat st;
  if (stat("/dev/lp8", &st) == 0) GTEST_SKIP() << "this machine has /dev/lp8";
  const ProgramRun run = runProgram(kZeraf, {"zeraf", "-N", "LPT9", file("memo.txt", "memo\n")});
  EXPECT_EQ(255, run.status);
  EXPECT_EQ("zeraf: LPT9: No such device\n", run.err);
  EXPECT_EQ("", run.out);
  EXPECT_NE(0, stat("/dev/lp8", &st)) << "no file is made in /dev";
}

TEST_F(PrintLoop, CountingPassOnAPipe) {
  // "%P" needs the page count first: standard input from a pipe is kept so
  // that it can be read twice, and prints as the same text in a file does.
  const std::string text = lines(100);
  const ProgramRun fromPipe = runProgram(kZeraf, {"zeraf", "-H", "%p/%P"}, {.input = text});
  const ProgramRun fromFile = runProgram(kZeraf, {"zeraf", "-H", "%p/%P", file("text.txt", text)});
  EXPECT_EQ(0, fromPipe.status);
  EXPECT_EQ("", fromPipe.err);
  EXPECT_EQ(fromFile.out, fromPipe.out);
  EXPECT_EQ(1, occurrences(fromPipe.out, "line 99\r"));
}

TEST_F(PrintLoop, CountingPassLeavesTheDesignationsToThePrintingPass) {
  const std::string text = "\x1b$@0!\x1b(J\n";
  const ProgramRun run = runProgram(kZeraf, {"zeraf", "-J", "j", "-H", "%P", file("old.txt", text)});
  EXPECT_EQ(1, occurrences(run.out, "\x1b$*,0")) << "the old JIS set is designated once";
}

TEST_F(PrintLoop, PageRange) {
  const ProgramRun run = runProgram(kZeraf, {"zeraf", "-l", "2", "-r", "2", file("text.txt", lines(5))});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(std::string::npos, run.out.find("line 1"));
  EXPECT_NE(std::string::npos, run.out.find("line 2\r\r\nline 3"));
  EXPECT_EQ(std::string::npos, run.out.find("line 4"));
}

TEST_F(PrintLoop, PrinterDevice) {
  const std::string device = dir + "/lpt2";
  const ProgramRun run =
      runProgram(kZeraf, {"zeraf", "-N", "LPT2", file("text.txt", "abc\n")}, {.environment = {"LPT2=" + device}});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("", run.out);
  const std::string job = readFile(device);
  EXPECT_EQ(0u, job.find("\x1b%@" + kJobStart));
  EXPECT_NE(std::string::npos, job.find("abc\r\r\n"));
}

TEST_F(PrintLoop, FullOutputIsReported) {
  const ProgramRun run =
      runProgram(kZeraf, {"zeraf", "-N", "lpt3", file("text.txt", lines(2000))}, {.environment = {"LPT3=/dev/full"}});
  EXPECT_EQ(28, run.status);  // ENOSPC
  EXPECT_EQ("zeraf: lpt3: No space left on device\n", run.err);
}

TEST_F(PrintLoop, LocalPrinterWhenOutputIsATerminal) {
  const std::string printer = dir + "/printer";
  const ProgramRun run = runProgram(kZeraf, {"zeraf", file("text.txt", "abc\n")},
                                    {.environment = {"ZERA_PRINTER=" + printer}, .outputIsTerminal = true});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("", run.err);
  const std::string job = readFile(printer);
  EXPECT_EQ(0u, job.find("\x1b%@" + kJobStart));
  EXPECT_NE(std::string::npos, job.find("abc\r\n")) << "the local printer gets bytes unchanged";
  EXPECT_EQ(kJobEnd, job.substr(job.size() - kJobEnd.size()));
}

TEST_F(PrintLoop, LocalPrinterThatFails) {
  const std::string printer = dir + "/no/such/printer";
  const ProgramRun run = runProgram(kZeraf, {"zeraf", file("text.txt", "abc\n")},
                                    {.environment = {"ZERA_PRINTER=" + printer}, .outputIsTerminal = true});
  EXPECT_EQ(2, run.status);  // ENOENT
  EXPECT_EQ("zeraf: printer: " + printer + ": No such file or directory\n", run.err);
}

}  // namespace
