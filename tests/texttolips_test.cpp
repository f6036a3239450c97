// The built texttolips as CUPS runs it: arguments, environment, the job on
// standard output and the message lines on standard error.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "tests/notation.h"
#include "tests/run_program.h"

namespace {

const std::string kFilter = builtProgram("texttolips");
const std::string kZeraf = builtProgram("zeraf");

std::string fixture(const char* name) { return sourcePath(std::string("tests/fixtures/") + name); }

// The filter's arguments after the queue name: job-id user title copies
// options, and the file when there is one.
std::vector<std::string> filterArgs(const std::string& copies, const std::string& options, const std::string& file) {
  std::vector<std::string> args = {"lips", "17", "someone", "memo", copies, options};
  if (!file.empty()) args.push_back(file);
  return args;
}

TEST(TextToLips, TextJobIsTheJobZerafWritesToAFile) {
  const std::string dir = makeScratchDirectory();
  // A queue whose defaults lpadmin -o changed.
  std::string ppd = readFile(sourcePath("cups/lips-text.ppd"));
  for (const auto& [from, to] : {std::pair{"*DefaultPageSize: A4", "*DefaultPageSize: B5"},
                                 std::pair{"*DefaultZerafInputCode: Auto", "*DefaultZerafInputCode: EUC"},
                                 std::pair{"*DefaultZerafSteps: 1", "*DefaultZerafSteps: 2"}})
    ppd.replace(ppd.find(from), std::string(from).size(), to);
  const std::string changedPpd = writeFile(dir + "/changed.ppd", ppd);

  struct Case {
    const char* name;
    std::string ppd;  // $PPD; empty: unset
    std::string options;
    std::string copies;
    std::vector<std::string> zeraf;
    const char* text;
    bool fromStandardInput;
  };
  const Case cases[] = {
      {"no PPD", "", "ZerafInputCode=SJIS", "1", {"-J", "sjis"}, "sample_sjis.txt", false},
      {"the PPD we ship", sourcePath("cups/lips-text.ppd"), "ZerafInputCode=JIS media=A3 landscape", "3",
       {"-J", "jis", "-p", "A3", "-d", "Landscape", "-#", "3"}, "sample_jis.txt", false},
      {"changed queue defaults", changedPpd, "", "1", {"-J", "euc", "-p", "B5", "-S", "2"}, "sample_euc.txt", false},
      {"standard input", changedPpd, "ZerafFont=Gothic LIPSLevel=LIPS4 Resolution=1200dpi", "1",
       {"-J", "euc", "-p", "B5", "-S", "2", "-f", "Gothic", "-4", "-X", "f"}, "sample_euc.txt", true},
      {"UTF-8 in the code decided from the text", sourcePath("cups/lips-text.ppd"), "", "1", {"-J", "utf8"},
       "sample_utf8.txt", false},
      {"Shift JIS in the code decided, from a pipe", sourcePath("cups/lips-text.ppd"), "", "1", {"-J", "sjis"},
       "sample_sjis.txt", true},
      {"JIS in the code decided", sourcePath("cups/lips-text.ppd"), "", "1", {"-J", "jis"}, "sample_jis.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> zerafArgs = {"zeraf"};
    zerafArgs.insert(zerafArgs.end(), c.zeraf.begin(), c.zeraf.end());
    zerafArgs.push_back(fixture(c.text));
    const ProgramRun expected = runProgram(kZeraf, zerafArgs);
    ASSERT_EQ(0, expected.status) << expected.err;

    ProgramOptions options;
    if (!c.ppd.empty()) options.environment.push_back("PPD=" + c.ppd);
    options.environment.push_back("CONTENT_TYPE=text/plain");
    if (c.fromStandardInput) options.input = readFile(fixture(c.text));
    const ProgramRun run =
        runProgram(kFilter, filterArgs(c.copies, c.options, c.fromStandardInput ? "" : fixture(c.text)), options);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.err);
    EXPECT_EQ(notationOf(expected.out), notationOf(run.out));
    // A printer stream: the engine's CR LF at a line end goes out as CR CR LF.
    EXPECT_NE(std::string::npos, run.out.find("\r\r\n"));
  }
}

// Each range is a pass of its own on a new sheet; a range beyond the text
// leaves no blank sheet. The job is the one zeraf prints from the pages as
// files of their own.
TEST(TextToLips, SeveralPageRangesAreOnePassEach) {
  const std::string dir = makeScratchDirectory();
  const std::string text = writeFile(dir + "/three.txt", "page one\fpage two\fpage three\n");
  const ProgramRun expected =
      runProgram(kZeraf, {"zeraf", "-J", "sjis", writeFile(dir + "/one.txt", "page one"),
                          writeFile(dir + "/three-only.txt", "page three\n")});
  ASSERT_EQ(0, expected.status) << expected.err;
  struct Case {
    const char* name;
    const char* ranges;
    bool fromStandardInput;
  };
  const Case cases[] = {
      {"pages 1 and 3", "1,3", false},
      {"a range beyond the text first", "5-9,1,3-3", false},
      {"from a pipe, read again for each pass", "1,3", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string options = std::string("ZerafInputCode=SJIS page-ranges=") + c.ranges;
    const ProgramRun run = runProgram(kFilter, filterArgs("1", options, c.fromStandardInput ? "" : text),
                                      {.input = c.fromStandardInput ? readFile(text) : ""});
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ(notationOf(expected.out), notationOf(run.out));
  }
}

// Bytes already in the printer's language reach it as they are: no CR added,
// nothing dropped at a Ctrl-Z or a NUL.
TEST(TextToLips, RawJobsPassUnchanged) {
  const std::string dir = makeScratchDirectory();
  const char bytes[] = "\x1b%@\x1bP31;300;1J\x1b\\line\nnext\r\n\x1a\0after\x0c\xff";
  const std::string job(bytes, sizeof bytes - 1);
  const std::string file = writeFile(dir + "/job.lips", job);
  for (const char* type : {"application/vnd.cups-raw", "application/octet-stream"}) {
    for (bool fromStandardInput : {false, true}) {
      SCOPED_TRACE(std::string(type) + (fromStandardInput ? " from standard input" : " from a file"));
      ProgramOptions options;
      options.environment = {std::string("CONTENT_TYPE=") + type, "PPD=" + sourcePath("cups/lips-text.ppd")};
      if (fromStandardInput) options.input = job;
      const ProgramRun run =
          runProgram(kFilter, filterArgs("2", "media=A5 bogus=1", fromStandardInput ? "" : file), options);
      EXPECT_EQ(0, run.status);
      EXPECT_EQ("", run.err) << "options do not apply to a raw job";
      EXPECT_EQ(notationOf(job), notationOf(run.out));
      EXPECT_EQ(job.size(), run.out.size());
    }
  }
}

TEST(TextToLips, MessagesAndStatuses) {
  const std::string dir = makeScratchDirectory();
  const std::string text = fixture("sample_sjis.txt");
  // Two characters that JIS lacks, in a job whose title tries a line of its own.
  const std::string outsideJis = writeFile(dir + "/smile.txt", "\xE3\x81\x82\xF0\x9F\x98\x80\xE2\x98\x83\n");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> environment;
    std::string err;
    int status;
    bool printsAJob;
  };
  const Case cases[] = {
      {"too few arguments", {"lips", "1", "u", "t", "1"}, {}, "Usage: texttolips job-id user title copies options [file]\n",
       1, false},
      {"too many arguments", {"lips", "1", "u", "t", "1", "", text, text}, {},
       "Usage: texttolips job-id user title copies options [file]\n", 1, false},
      {"options it cannot honour", filterArgs("1", "ZerafInputCode=SJIS number-up=2 sides=two-sided-long-edge", text),
       {},
       "WARNING: texttolips: number-up=2: not an option of this printer; ignored\n"
       "WARNING: texttolips: sides=two-sided-long-edge: two-sided printing needs LIPSLevel=LIPS4; printing one side\n",
       0, true},
      {"a PPD it cannot read", filterArgs("1", "ZerafInputCode=SJIS", text), {"PPD=" + dir + "/missing.ppd"},
       "WARNING: texttolips: PPD file " + dir + "/missing.ppd: No such file or directory; using the built-in defaults\n",
       0, true},
      {"a text it cannot read", filterArgs("1", "ZerafInputCode=SJIS", dir + "/missing.txt"), {},
       "ERROR: texttolips: " + dir + "/missing.txt: No such file or directory\n", 1, false},
      {"a directory for a text", filterArgs("1", "ZerafInputCode=SJIS", dir), {},
       "ERROR: texttolips: " + dir + ": Is a directory\n", 1, false},
      {"characters JIS lacks", {"lips", "1", "u", "memo\nERROR: gone", "1", "", outsideJis}, {},
       "WARNING: texttolips: memo?ERROR: gone: 2 characters printed as \xE3\x80\x93 (not in CP932)\n", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = runProgram(kFilter, c.args, {.environment = c.environment});
    EXPECT_EQ(c.err, run.err);
    EXPECT_EQ(c.status, run.status);
    EXPECT_EQ(c.printsAJob, run.out.rfind("\x1b%@", 0) == 0) << notationOf(run.out.substr(0, 40));
  }
}

// Whatever the options hold stays text: nothing in them is run or opened.
TEST(TextToLips, OptionsAreTextNotCommands) {
  const std::string dir = makeScratchDirectory();
  const std::string marker = dir + "/ran";
  const std::string options = "ZerafInputCode=SJIS title='$(touch " + marker + ")' media=`touch\\ " + marker +
                              "` ZerafFont=\";touch " + marker + "\" -@" + marker + " page-ranges=1;touch";
  const ProgramRun run = runProgram(kFilter, filterArgs("1", options, fixture("sample_sjis.txt")));
  EXPECT_EQ(0, run.status) << run.err;
  EXPECT_EQ(0u, run.out.rfind("\x1b%@", 0));
  EXPECT_TRUE(readFile(marker).empty() && access(marker.c_str(), F_OK) != 0) << "a command ran";
}

}  // namespace
