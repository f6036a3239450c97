// The built zeraf as a user meets it: usage, option errors, inputs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/run_program.h"

namespace {

// The path of the built filter. Each run passes its own argv[0], and the messages and the usage
// text use that name.
const std::string kZeraf = builtProgram("zeraf");

// Returns the usage text that -? writes to standard error for a program started as name. Its first
// line carries that name, so an expectation must use the same argv[0] as the run it is compared
// with.
std::string usageText(const std::string& name) {
  // The first line names the program; the other 22 are fixed.
  ProgramRun run = runProgram(kZeraf, {name, "-?"});
  return run.err;
}

int lineCount(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

// The usage text has 23 lines. Its first two lines sit at its very start, and the last line ends
// it exactly, so nothing follows it.
TEST(Zeraf, HelpWritesTheUsageAndSucceeds) {
  ProgramRun run = runProgram(kZeraf, {"zeraf", "-?"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("", run.out);
  EXPECT_EQ(23, lineCount(run.err));
  EXPECT_EQ(0u, run.err.find("Usage: zeraf [-pmdfJshwCA#tclTBLRHFOSrPvkKi234X@?] [file ...]\n"
                             "    -p: Paper Size            {A3, A4(default), A5, B4, B5, Hagaki}\n"));
  EXPECT_NE(std::string::npos,
            run.err.find("    -#: Number of Copies (def.   1)      -t: Tab Position     (def.  8)   \n"));
  EXPECT_NE(std::string::npos, run.err.find("    -T: Top Margin       (def. 10 mm)    -B: Bottom Margin    (def. Auto)\n"));
  const std::string last = "    -@: Argument List File               -?: help (Show This)\n";
  EXPECT_EQ(run.err.size() - last.size(), run.err.find(last));
}

// --help writes the same text as -?, but to standard output, and leaves standard error empty.
TEST(Zeraf, HelpWordWritesTheUsageToStandardOutput) {
  ProgramRun run = runProgram(kZeraf, {"zeraf", "--help"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("", run.err);
  EXPECT_EQ(usageText("zeraf"), run.out);
  EXPECT_NE(std::string::npos, run.out.find("    -J: Japanese Kanji Code   {Auto(default), SJIS, EUC, JIS, UTF8}\n"));
  run = runProgram(kZeraf, {"zeraf", "--version"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(0u, run.out.find("zeraf ")) << "one line with the version";
  EXPECT_EQ(1, lineCount(run.out));
}

// Argument words: the exit status, and what is said on standard error
// before the usage text (which follows errors in the options only).
TEST(Zeraf, MessagesAndStatuses) {
  const std::string dir = makeScratchDirectory();
  // nested.arg names a further argument file with -@, which fails with status 24. leftover.arg
  // names a plain file, memo.txt, which is refused with status 22.
  const std::string nested = writeFile(dir + "/nested.arg", "-@ other.arg\n");
  const std::string leftover = writeFile(dir + "/leftover.arg", "-v memo.txt\n");
  const std::string memo = writeFile(dir + "/memo.txt", "memo\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
    bool usage;  // the usage text follows
    int status;
  };
  // The statuses are 2 for an unknown option or a missing argument and 22 for a bad value. An
  // input or argument file that cannot be opened gives 255, with no usage text. A warning about a
  // number leaves the status at 0.
  const Case cases[] = {
      {{"zeraf", "-x"}, "zeraf: illegal option -- x\n", true, 2},
      {{"zeraf", "--verbose"}, "zeraf: illegal option -- -\n", true, 2},
      {{"zeraf", "-v", "-p"}, "zeraf: option requires an argument -- p\n", true, 2},
      {{"zeraf", "-?"}, "", true, 0},
      {{"zeraf", "-p", "A6"}, "zeraf: -p A6: Invalid argument\n\a", true, 22},
      {{"zeraf", "-pA6"}, "zeraf: -p A6: Invalid argument\n\a", true, 22},
      {{"zeraf", "-J", "utf_8"}, "zeraf: -J utf_8: Invalid argument\n\a", true, 22},
      {{"zeraf", "-J", "iso-2022-kr"}, "zeraf: -J iso-2022-kr: Invalid argument\n\a", true, 22},
      {{"zeraf", "-N", "prn"}, "zeraf: -N prn: Invalid argument\n\a", true, 22},
      {{"zeraf", dir + "/missing.txt"}, "zeraf: " + dir + "/missing.txt: No such file or directory\n", false, 255},
      {{"zeraf", dir}, "zeraf: " + dir + ": Is a directory\n", false, 255},
      {{"zeraf", "-@", dir + "/missing.arg"}, "zeraf: " + dir + "/missing.arg: No such file or directory\n", false,
       255},
      {{"zeraf", "-@", nested}, "zeraf: -@ other.arg: Too many open files\n\a", true, 24},
      {{"zeraf", "-@", leftover}, "zeraf: " + leftover + ": memo.txt: Invalid argument\n\a", true, 22},
      {{"/usr/local/bin/zf", "-p", "A6"}, "zf: -p A6: Invalid argument\n\a", true, 22},
      {{"zeraf", "-l", "abc", "-i", memo}, "zeraf: -l abc: not a number; 0 is used\n", false, 0},
      {{"zeraf", "-s", "5", "-i", memo, memo}, "zeraf: -s 5: out of range (10 to 420); 10 is used\n", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    // Every run gets a line on standard input, so a case that names no file still has text to
    // read.
    ProgramRun run = runProgram(kZeraf, c.args, {.input = "text\n"});
    EXPECT_EQ(c.status, run.status);
    // Only a failing run must print nothing; the cases that end with 0 go on to print.
    if (c.status != 0) {
      EXPECT_EQ("", run.out);
    }
    // For /usr/local/bin/zf the expected usage text is built with that same argv[0], so it begins
    // with zf.
    EXPECT_EQ(c.message + (c.usage ? usageText(c.args[0]) : ""), run.err);
  }
}

TEST(Zeraf, ReadsNamedFilesAndRedirectedInput) {
  const std::string dir = makeScratchDirectory();
  const std::string memo = writeFile(dir + "/memo.txt", "memo\n");
  EXPECT_EQ(0, runProgram(kZeraf, {"zeraf", memo}).status);
  EXPECT_EQ(0, runProgram(kZeraf, {"zeraf", "-v"}, {.input = "memo\n"}).status);
}

// A file named "-" is standard input; files named as the devices of DOS
// are files.
TEST(Zeraf, DashIsStandardInputAndDeviceNamesAreFiles) {
  const std::string dir = makeScratchDirectory();
  const std::string memo = writeFile(dir + "/memo.txt", "memo\n");
  // The report line for the second input, "-", names STDIN and counts its two lines.
  ProgramRun run = runProgram(kZeraf, {"zeraf", "-i", memo, "-"}, {.input = "a\nb\n"});
  EXPECT_EQ(0, run.status);
  EXPECT_NE(std::string::npos, run.out.find("   0P + 0S +   2L ( STDIN )")) << run.out;
  run = runProgram(kZeraf, {"zeraf", "-"}, {.input = "from the pipe\n"});
  EXPECT_NE(std::string::npos, run.out.find("from the pipe\r"));
  for (const char* name : {"con", "NUL", "LPT1", "aux"}) {
    SCOPED_TRACE(name);
    writeFile(dir + "/" + name, std::string("in ") + name + "\n");
    // Each DOS device name is created as a file in dir and named relative to it. It must be read
    // as that file, with no error.
    run = runProgram(kZeraf, {"zeraf", name}, {.directory = dir});
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.err);
    EXPECT_NE(std::string::npos, run.out.find(std::string("in ") + name + "\r"));
  }
}

// zeraf in a pipeline whose reader stops after 100 bytes, reading an input
// that never ends: it must end there, quietly, whether its parent left
// SIGPIPE as it is or ignored it (the tests run with it ignored). A zeraf
// that went on composing would be stopped by the timeout, status 124.
TEST(Zeraf, EndsAtOnceAndQuietlyWhenItsReaderGoesAway) {
  const std::string dir = makeScratchDirectory();
  struct Case {
    const char* name;
    const char* start;
  };
  const Case cases[] = {
      {"SIGPIPE ignored", ""},
      {"SIGPIPE as the shell leaves it", "env --default-signal=PIPE "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // $0 and $1 are kZeraf and dir, passed after the script. zeraf's standard error and exit
    // status go to files because the pipeline's own status is head's.
    const std::string script = std::string("yes 'a line of text' 2>/dev/null | { ") + c.start +
                               "timeout 60 \"$0\" 2>\"$1/err\"; echo $? >\"$1/status\"; } | head -c 100 >\"$1/out\"";
    const ProgramRun run = runProgram("/bin/sh", {"sh", "-c", script, kZeraf, dir});
    EXPECT_EQ(0, run.status) << run.err;
    // 141 is 128 plus 13, the number of SIGPIPE. In both cases zeraf ends by that signal rather
    // than by an error of its own.
    EXPECT_EQ("141\n", readFile(dir + "/status")) << "ended by SIGPIPE";
    EXPECT_EQ("", readFile(dir + "/err"));
    const std::string out = readFile(dir + "/out");
    EXPECT_EQ(100u, out.size());
    EXPECT_EQ(0u, out.find("\x1b%@")) << "the job start went out first";
  }
}

class StartingZera : public ::testing::Test {
 protected:
  // A copy of zeraf in a directory of its own, and a stand-in for zera that
  // leaves a mark in the directory it runs in.
  std::string dir = makeScratchDirectory();
  std::string work = makeScratchDirectory();
  std::string zeraf = dir + "/zeraf";

  void SetUp() override {
    writeFile(zeraf, readFile(kZeraf));
    chmod(zeraf.c_str(), 0755);
  }
  static void fakeZera(const std::string& where) {
    std::string path = writeFile(where + "/zera", "#!/bin/sh\necho started > zera-ran\nexit 7\n");
    chmod(path.c_str(), 0755);
  }
  // These are the conditions under which runFilter hands over to zera: a terminal on standard
  // input, no file named, and a narrowed PATH.
  ProgramRun runOnTerminal(const std::string& path) {
    return runProgram(zeraf, {"zeraf"},
                      {.environment = {"PATH=" + path}, .directory = work, .inputIsTerminal = true});
  }
  bool zeraRan() { return !readFile(work + "/zera-ran").empty(); }
};

TEST_F(StartingZera, FromItsOwnDirectoryFirst) {
  fakeZera(dir);
  ProgramRun run = runOnTerminal("/usr/bin:/bin");
  EXPECT_TRUE(zeraRan());
  EXPECT_EQ(7, run.status) << "zera's status is zeraf's";
}

TEST_F(StartingZera, ThenFromPath) {
  const std::string bin = makeScratchDirectory();
  fakeZera(bin);
  EXPECT_EQ(7, runOnTerminal("/nonexistent:" + bin).status);
  EXPECT_TRUE(zeraRan());
}

TEST_F(StartingZera, NeverFromTheCurrentDirectory) {
  fakeZera(work);
  ProgramRun run = runOnTerminal(".::relative");
  EXPECT_FALSE(zeraRan()) << "only the stand-in in the current directory could have run";
  EXPECT_EQ(0, run.status);
}

TEST_F(StartingZera, NotWhenInputIsRedirected) {
  fakeZera(dir);
  // Standard input is a pipe here rather than a terminal, so zeraf prints it even though zera sits
  // beside the copy.
  ProgramRun run = runProgram(zeraf, {"zeraf"}, {.input = "memo\n", .directory = work});
  EXPECT_FALSE(zeraRan());
  EXPECT_EQ(0, run.status);
}

}  // namespace
