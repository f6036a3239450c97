// The built texttolips as CUPS runs it: arguments, environment, the job on
// standard output and the message lines on standard error.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "tests/lips_raster.h"
#include "tests/notation.h"
#include "tests/run_program.h"
#include "tests/sample_pdf.h"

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

// A queue's text commands no printer: its control bytes and escape
// sequences are left out, and the job is the one zeraf prints from the text
// without them; a queue set to obey them prints what zeraf prints.
TEST(TextToLips, TheTextsControlsAreLeftOut) {
  const std::string dir = makeScratchDirectory();
  struct Case {
    const char* name;
    const char* options;
    std::string text;
    const char* code;   // zeraf's -J
    std::string plain;  // the text zeraf is given
    const char* info;   // the INFO line, or ""
  };
  const std::string memo = readFile(fixture("sample_sjis.txt"));
  const std::string jis = readFile(fixture("sample_jis.txt"));
  const Case cases[] = {
      {"a log with colours", "ZerafInputCode=SJIS", "\x1b[31mERROR\x1b[0m disk full\n\x1b[1;32mok\x1b[m\n", "sjis",
       "ERROR disk full\nok\n", "INFO: texttolips: memo: 4 control codes left out (ZerafControls=Text)\n"},
      {"a reset and a job end in the middle of a memo", "ZerafInputCode=SJIS",
       memo + "\x1b" "c\x1bP0J\x1b\\" + memo, "sjis", memo + memo,
       "INFO: texttolips: memo: 2 control codes left out (ZerafControls=Text)\n"},
      {"a JIS text keeps its designations", "", jis + "\x07", "jis", jis,
       "INFO: texttolips: memo: 1 control code left out (ZerafControls=Text)\n"},
      {"a text without controls", "", memo, "sjis", memo, ""},
      {"a trusted queue obeys them", "ZerafInputCode=SJIS ZerafControls=Obey", "a\x1b[31mb\n", "sjis",
       "a\x1b[31mb\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun expected = runProgram(kZeraf, {"zeraf", "-J", c.code, writeFile(dir + "/plain.txt", c.plain)});
    ASSERT_EQ(0, expected.status) << expected.err;
    const ProgramRun run = runProgram(kFilter, filterArgs("1", c.options, writeFile(dir + "/text.txt", c.text)));
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(c.info, run.err);
    EXPECT_EQ(notationOf(expected.out), notationOf(run.out));
  }
}

// Whatever a text holds, the printer gets one whole job: the job start and
// the job end that the filter sends, and no other.
TEST(TextToLips, EmptyAndBinaryTextsAreWholeJobs) {
  const std::string dir = makeScratchDirectory();
  std::string binary;
  for (int round = 0; round < 4; ++round)
    for (int c = 0; c < 256; ++c) binary += static_cast<char>((c * 37 + round * 11) & 0xFF);
  binary += "\x1b" "c\x1bP0J\x1b\\\x90" "0J\x9c\x1b%@";
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"binary", binary},
      {"binary as JIS", "\x1b$B" + binary},
      {"binary as EUC", "\xb0\xa1" + binary},
  };
  auto count = [](const std::string& in, const std::string& what) {
    int n = 0;
    for (size_t at = in.find(what); at != std::string::npos; at = in.find(what, at + 1)) ++n;
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = runProgram(kFilter, filterArgs("1", "", writeFile(dir + "/text", c.text)));
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ(0u, run.out.rfind("\x1b%@\x1bP", 0)) << notationOf(run.out.substr(0, 40));
    EXPECT_EQ(run.out.size() - 11, run.out.rfind("\f\x1bP0J\x1b\\\x1b" "c\x1bH")) << "ends with the job end";
    EXPECT_EQ(1, count(run.out, "\x1b%@"));
    EXPECT_EQ(2, count(run.out, "\x1bP"));  // the job start and end
    EXPECT_EQ(1, count(run.out, "\x1b" "c"));
    for (unsigned char control = 0x80; control < 0xA0; ++control)
      EXPECT_EQ(std::string::npos, run.out.find(static_cast<char>(control))) << int(control);
  }
}

// A document that is neither text nor raw comes as PDF, and Ghostscript's
// LIPS driver of the queue's level draws it as one whole job, a page for
// each page of the PDF.
TEST(TextToLips, PdfJobsAreDrawnByGhostscript) {
  const std::string why = pdfPrintingUnavailableBecause();
  if (!why.empty()) GTEST_SKIP() << why;
  const std::string dir = makeScratchDirectory();
  int pages = 0;
  const std::string pdf = writeSamplePdf(dir, &pages);
  ASSERT_EQ(3, pages);
  struct Case {
    const char* name;
    const char* contentType;
    const char* options;
    bool fromStandardInput;
    const char* jobStart;  // the driver's job start command
  };
  const Case cases[] = {
      {"a PDF at LIPS III", "application/pdf", "", false, "\x90" "31;300;0J"},
      {"pdftopdf's PDF at LIPS II+, from a pipe", "application/vnd.cups-pdf", "LIPSLevel=LIPS2", true,
       "\x90" "21;240;0J"},
      {"an image made PDF, at LIPS IV two-sided", "image/png", "LIPSLevel=LIPS4 sides=two-sided-long-edge", false,
       "\x90" "41;600;0J"},
      {"the fine mode", "application/postscript", "LIPSLevel=LIPS4 Resolution=1200dpi", true,
       "\x90" "41;1200;0J"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramOptions options;
    options.environment = {std::string("CONTENT_TYPE=") + c.contentType, "PPD=" + sourcePath("cups/lips-text.ppd")};
    if (c.fromStandardInput) options.input = readFile(pdf);
    const ProgramRun run = runProgram(kFilter, filterArgs("1", c.options, c.fromStandardInput ? "" : pdf), options);
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ(pages, rasterJobPages(run.out));
    EXPECT_EQ(3u, run.out.find(c.jobStart)) << notationOf(run.out.substr(0, 40));
  }
}

// A PDF that Ghostscript cannot read stops the job with one ERROR line; the
// printer gets nothing of it.
TEST(TextToLips, ABrokenPdfIsAnError) {
  const std::string why = pdfPrintingUnavailableBecause();
  if (!why.empty()) GTEST_SKIP() << why;
  const std::string dir = makeScratchDirectory();
  int pages = 0;
  const std::string whole = readFile(writeSamplePdf(dir, &pages));
  struct Case {
    const char* name;
    std::string document;
    const char* error;  // the start of the ERROR line
  };
  const Case cases[] = {
      {"a PDF header and nothing else", "%PDF-1.4\nbroken\n",
       "ERROR: texttolips: memo: Ghostscript cannot print this PDF ("},
      {"the first half of a PDF", whole.substr(0, whole.size() / 2),
       "ERROR: texttolips: memo: Ghostscript cannot print this PDF ("},
      {"PostScript, which Ghostscript would run", "%!PS\n(/etc/passwd) (r) file\n",
       "ERROR: texttolips: memo: not a PDF document"},
      {"empty", "", "ERROR: texttolips: memo: empty document"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = runProgram(kFilter, filterArgs("1", "", writeFile(dir + "/doc", c.document)),
                                      {.environment = {"CONTENT_TYPE=application/pdf"}});
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("", run.out) << notationOf(run.out);
    const size_t error = run.err.find("ERROR: ");
    ASSERT_NE(std::string::npos, error) << run.err;
    EXPECT_EQ(0u, run.err.compare(error, std::string(c.error).size(), c.error)) << run.err;
    // Every line is one of CUPS' messages; Ghostscript's own are DEBUG lines.
    for (size_t start = 0; start < run.err.size();) {
      const size_t end = run.err.find('\n', start);
      const std::string line = run.err.substr(start, end - start);
      EXPECT_TRUE(line.rfind("DEBUG: texttolips: gs: ", 0) == 0 || line.rfind("ERROR: ", 0) == 0) << line;
      start = end == std::string::npos ? run.err.size() : end + 1;
    }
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
