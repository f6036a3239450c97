#include "ui/print_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "settings/settings.h"
#include "tests/directory_screen_test.h"
#include "tests/environment.h"
#include "tests/notation.h"
#include "tests/options_helpers.h"
#include "tests/run_program.h"
#include "tests/state.h"
#include "ui/console.h"

namespace {

namespace fs = std::filesystem;

const char kSeenQuestion[] = "  確認よろしいですか？[Y/N]";

std::string lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class PrintRunTest : public DirectoryScreenTest {
 protected:
  void SetUp() override {
    DirectoryScreenTest::SetUp();
    parseLine("");  // the settings and geometry zera starts with
  }

  // An output stream on path, as the print screen opens a file.
  static PrintOutput fileOutput(const std::string& path, const std::string& name) {
    PrintOutput out{PrintOutput::Kind::stream, std::make_unique<TextOutput>(), name};
    EXPECT_EQ(0, out.stream->open(path.c_str(), false));
    return out;
  }
  static PrintOutput localMark() { return {PrintOutput::Kind::localPrinter}; }

  // The bottom row as it stands when the next key is read.
  void watchBottomRow() {
    keys.onRead = [this] { asked.push_back(row(24)); };
  }

  std::vector<std::string> asked;
};

TEST_F(PrintRunTest, OutputCheckShowsPagesStepsAndLines) {
  struct Case {
    const char* name;
    const char* options;
    std::string text;
    int pages, steps, lines;              // as shown
    int pageIndex, stepIndex, lineCount;  // where the pass ended
  };
  const Case kCases[] = {
      {"empty file", "-l 60", "", 1, 1, 0, 0, 0, 0},
      {"exactly one page", "-l 60", lines(60), 1, 1, 60, 1, 0, 0},
      {"one and a half steps", "-l 60 -S 2", lines(90), 1, 2, 30, 0, 1, 30},
      {"two full steps", "-l 60 -S 2", lines(120), 1, 2, 60, 1, 0, 0},
      {"three pages", "-l 60", lines(130), 3, 1, 10, 2, 0, 10},
  };
  ScopedVariable printer("ZERA_PRINTER", dir + "/printer");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    resetAllState();
    parseLine(c.options);
    settings.infoOnly = 1;
    writeFile("text.txt", c.text);
    asked.clear();
    watchBottomRow();
    keys.type({kKeyEnter});
    PrintOutput out = localMark();
    printRun("text.txt", out);

    EXPECT_EQ((std::vector<std::string>{kSeenQuestion}), asked);
    char expected[3][80];
    std::snprintf(expected[0], sizeof expected[0], "  総印刷ページ数          : %4d ページ", c.pages);
    std::snprintf(expected[1], sizeof expected[1], "  最終ページの印刷段数    : %4d 段", c.steps);
    std::snprintf(expected[2], sizeof expected[2], "  最終ページ・段の印刷行数: %4d 行", c.lines);
    EXPECT_EQ(expected[0], row(13));
    EXPECT_EQ(expected[1], row(14));
    EXPECT_EQ(expected[2], row(15));
    EXPECT_EQ("", row(24)) << "the question is gone";
    const PageState& page = engine.pass.page;
    EXPECT_EQ((std::vector<int>{c.pageIndex, c.stepIndex, c.lineCount}),
              (std::vector<int>{page.pageIndex, page.stepIndex, page.lineCount}))
        << "the counters themselves are not adjusted";
  }
  EXPECT_FALSE(fs::exists(dir + "/printer")) << "the output check sends nothing";
}

// The header shows the page number over the total: the counting pass has
// set the total (the page index reached, 2) before the printing pass sends
// the three pages.
TEST_F(PrintRunTest, TotalPagesCountedFirst) {
  parseLine("-l 60 -H page%p/%P");
  writeFile("text.txt", lines(130));
  PrintOutput out = fileOutput(dir + "/job.lips", "job.lips");
  printRun("text.txt", out);
  EXPECT_EQ(2, engine.job.totalPages);
  const std::string job = readFile(dir + "/job.lips");
  EXPECT_EQ(3, occurrences(job, "page")) << "three headers";
  EXPECT_EQ(1, occurrences(job, "line 0\r")) << "the text printed once";
  EXPECT_EQ(1, occurrences(job, "line 129\r"));
  EXPECT_FALSE(out.stream->isOpen()) << "the output is closed";
  EXPECT_EQ("", row(24));
}

TEST_F(PrintRunTest, ExactlyOnePagePrintedEndsWithAPageOfHeaderAlone) {
  parseLine("-l 60 -H head");
  writeFile("text.txt", lines(60));
  PrintOutput out = fileOutput(dir + "/job.lips", "job.lips");
  printRun("text.txt", out);
  const std::string job = readFile(dir + "/job.lips");
  EXPECT_EQ(2, occurrences(job, "head"));
  EXPECT_NE(std::string::npos, job.find("head", job.find("line 59"))) << "the second header follows the last line";
}

// zera prints to a file exactly what zeraf writes for the same settings and
// text.
TEST_F(PrintRunTest, FileOutputIsWhatZerafWrites) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string text;
  };
  const std::string memo = readFile(sourcePath("samples/memo.txt"));
  const Case kCases[] = {
      {"defaults", {}, lines(3)},
      {"total pages in the header, two steps", {"-l", "20", "-S", "2", "-H", "%f %p/%P"}, lines(130)},
      {"footer, page range, landscape", {"-d", "l", "-F", "- %p -", "-r", "2-3", "-l", "10"}, lines(50)},
      {"the sample memo with markup", {"-C", "\\", "-k", "-H", "%f"}, memo},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    resetAllState();
    parseWords(c.options);
    writeFile("text.txt", c.text);
    PrintOutput out = fileOutput(dir + "/zera.lips", "zera.lips");
    printRun("text.txt", out);

    std::vector<std::string> args{"zeraf"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("text.txt");
    const ProgramRun zeraf = runProgram(builtProgram("zeraf"), args, {.directory = dir});
    ASSERT_EQ(0, zeraf.status) << zeraf.err;
    EXPECT_EQ(notationOf(zeraf.out), notationOf(readFile(dir + "/zera.lips")));
  }
  EXPECT_EQ("", row(24));
}

// Without a file or without an output nothing is opened: not the file, not
// the printer.
TEST_F(PrintRunTest, NothingChosenPrintsNothing) {
  ScopedVariable printer("ZERA_PRINTER", dir + "/printer");
  PrintOutput local = localMark();
  printRun(nullptr, local);
  PrintOutput none;
  printRun("missing.txt", none);  // would show an error box if it were opened
  EXPECT_FALSE(fs::exists(dir + "/printer"));
  EXPECT_EQ("", row(24));
  EXPECT_EQ(0, console.bells);
}

TEST_F(PrintRunTest, FileThatCannotBeOpened) {
  ScopedVariable printer("ZERA_PRINTER", dir + "/printer");
  watchBottomRow();
  keys.type({'y'});
  PrintOutput out = localMark();
  printRun("missing.txt", out);
  EXPECT_EQ((std::vector<std::string>{"  missing.txt: No such file or directory[Y/N]"}), asked);
  EXPECT_EQ(1, console.bells);
  EXPECT_FALSE(fs::exists(dir + "/printer")) << "no job was started";
}

TEST_F(PrintRunTest, LocalPrinterGetsTheBytesUnchanged) {
  ScopedVariable printer("ZERA_PRINTER", dir + "/printer");
  writeFile("text.txt", "abc\n");
  PrintOutput out = localMark();
  printRun("text.txt", out);
  const std::string job = readFile(dir + "/printer");
  EXPECT_EQ(0u, job.find("\x1b%@\x1bP31;300;1J"));
  EXPECT_NE(std::string::npos, job.find("abc\r\n")) << "the line ends as the engine sends it";
  EXPECT_EQ(std::string::npos, job.find("\r\r\n")) << "no LF became CR LF";
  EXPECT_EQ("", row(24));
}

// A stand-in for lp on PATH that fails after reading the job.
std::string failingLp(const std::string& dir) {
  writeFile(dir + "/lp", "#!/bin/sh\ncat >/dev/null\necho 'lp: no default destination' >&2\nexit 1\n");
  chmod((dir + "/lp").c_str(), 0755);
  return dir + ":" + std::getenv("PATH");
}

// A printer that fails does not stop the job; once it has ended, the failure
// is shown in a box and nothing reaches standard error, which is the screen.
TEST_F(PrintRunTest, PrinterThatFailsIsShownAfterTheJob) {
  struct Case {
    const char* name;
    std::optional<std::string> printer;  // ZERA_PRINTER
    bool fakeLp;
    std::string box;
  };
  const std::string unreachable = dir + "/no/printer";
  const Case kCases[] = {
      {"unreachable device", unreachable, false, "  printer: " + unreachable + ": No such file or directory[Y/N]"},
      {"queue that refuses the job", std::nullopt, true,
       "  printer: lp exited with status 1: lp: no default destination[Y/N]"},
  };
  writeFile("text.txt", lines(100));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScopedVariable printer("ZERA_PRINTER", c.printer);
    ScopedVariable path("PATH", c.fakeLp ? failingLp(dir) : std::getenv("PATH"));
    asked.clear();
    watchBottomRow();
    keys.type({'y'});
    PrintOutput out = localMark();
    testing::internal::CaptureStderr();
    printRun("text.txt", out);
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ((std::vector<std::string>{c.box}), asked);
    EXPECT_EQ(1, engine.pass.page.pageIndex) << "the whole text was composed";
  }
}

TEST_F(PrintRunTest, OutputWhoseWritesFailIsShown) {
  writeFile("text.txt", lines(3));
  watchBottomRow();
  keys.type({'y'});
  PrintOutput out = fileOutput("/dev/full", "FULL.LIS");
  printRun("text.txt", out);
  EXPECT_EQ((std::vector<std::string>{"  FULL.LIS: No space left on device[Y/N]"}), asked);
}

TEST_F(PrintRunTest, ADirectoryIsRefusedBeforeAnyJob) {
  fs::create_directory("folder");
  watchBottomRow();
  keys.type({'y'});
  PrintOutput out = fileOutput(dir + "/job.lips", "job.lips");
  printRun("folder", out);
  EXPECT_EQ((std::vector<std::string>{"  folder: Is a directory[Y/N]"}), asked);
  EXPECT_EQ("", readFile(dir + "/job.lips")) << "nothing is sent";
}

}  // namespace
