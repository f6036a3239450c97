// Text queues on a real CUPS server: jobs printed with lp reach the queue's
// file device as the same bytes that zeraf, run directly with the options
// the job stands for, writes to a file; and zeraf's local printer is such a
// queue.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cups_server.h"
#include "tests/environment.h"
#include "tests/lips_raster.h"
#include "tests/notation.h"
#include "tests/run_program.h"
#include "tests/sample_pdf.h"

namespace {

const std::string kZeraf = builtProgram("zeraf");
const std::string kFilter = builtProgram("texttolips");
const std::string kPpd = sourcePath("cups/lips-text.ppd");

// Four pages of a fixture text, so that page ranges have pages to choose.
std::string fourPagesOf(const char* fixture) {
  const std::string text = readFile(sourcePath(std::string("tests/fixtures/") + fixture));
  return text + "\f" + text + "\f" + text + "\f" + text;
}

// The job number in lp's "request id is text-3 (1 file(s))", or -1.
int requestId(const std::string& said) {
  const size_t dash = said.find('-');
  return dash == std::string::npos ? -1 : std::atoi(said.c_str() + dash + 1);
}

// A job on a queue, and the zeraf command line it stands for. Without
// ZerafInputCode the code is decided from the text; zeraf is told it.
struct QueueCase {
  const char* name;
  const char* queue;
  const char* fixture;
  std::vector<std::string> lp;     // lp's options
  std::vector<std::string> zeraf;  // zeraf's options for the same job
};

const QueueCase kQueueCases[] = {
    {"A5 landscape, pages 2 to 3", "text", "sample_sjis.txt",
     {"-o", "media=A5", "-o", "landscape", "-o", "page-ranges=2-3"},
     {"-J", "sjis", "-p", "A5", "-d", "Landscape", "-r", "2-3"}},
    {"UTF-8 text, B5, two-sided, 2 copies", "text", "sample_utf8.txt",
     {"-o", "ZerafInputCode=UTF8", "-o", "media=B5", "-o", "sides=two-sided-long-edge", "-o", "LIPSLevel=LIPS4",
      "-n", "2"},
     {"-J", "utf8", "-p", "B5", "-4", "-X", "d", "-#", "2"}},
    {"EUC text, LIPS III, 2 columns, Gothic", "text", "sample_euc.txt",
     {"-o", "ZerafInputCode=EUC", "-o", "LIPSLevel=LIPS3", "-o", "columns=2", "-o", "ZerafFont=Gothic"},
     {"-J", "euc", "-3", "-S", "2", "-f", "Gothic"}},
    {"UTF-8 text in the code decided from it", "text", "sample_utf8.txt", {"-o", "orientation-requested=5"},
     {"-J", "utf8", "-d", "Landscape"}},
    {"queue defaults set with lpadmin -o", "defaults", "sample_jis.txt", {},
     {"-J", "jis", "-p", "B5", "-f", "Gothic", "-4", "-X", "f"}},
    {"a job's options over the queue's defaults", "defaults", "sample_jis.txt",
     {"-o", "media=jpn_hagaki_100x148mm", "-o", "orientation-requested=4", "-o", "InputSlot=Manual"},
     {"-J", "jis", "-p", "Hagaki", "-d", "Landscape", "-m", "Manual", "-f", "Gothic", "-4", "-X", "f"}},
};

class CupsQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = PrivateCupsServer::unavailableBecause();
    if (!why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(server.start(kFilter)) << server.failure();
    const ProgramRun added = server.addQueue("text", kPpd);
    ASSERT_EQ(0, added.status) << added.err;
  }

  // Prints path on queue with lp and the options; returns the device file
  // after the job ended, "" when it did not complete.
  std::string printWithLp(const std::string& queue, const std::vector<std::string>& options, const std::string& path) {
    std::vector<std::string> args = {"lp", "-d", queue};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(path);
    std::filesystem::remove(server.deviceFile(queue));
    const ProgramRun lp = server.client(args);
    EXPECT_EQ(0, lp.status) << lp.err;
    const int id = requestId(lp.out);
    EXPECT_LT(0, id) << lp.out;
    const std::string outcome = server.waitForJob(id);
    EXPECT_EQ("completed", outcome) << server.logTail();
    return outcome == "completed" ? readFile(server.deviceFile(queue)) : "";
  }

  PrivateCupsServer server;
};

TEST_F(CupsQueue, TextJobsPrintAsZerafPrintsThem) {
  const ProgramRun added = server.addQueue("defaults", kPpd);
  ASSERT_EQ(0, added.status) << added.err;
  const ProgramRun set = server.client({"lpadmin", "-p", "defaults", "-o", "PageSize=B5", "-o", "ZerafFont=Gothic",
                                        "-o", "LIPSLevel=LIPS4", "-o", "Resolution=1200dpi", "-o",
                                        "ZerafInputCode=JIS"});
  ASSERT_EQ(0, set.status) << set.err;

  const std::string dir = makeScratchDirectory();
  for (const QueueCase& c : kQueueCases) {
    SCOPED_TRACE(c.name);
    const std::string text = writeFile(dir + "/" + c.fixture, fourPagesOf(c.fixture));
    std::vector<std::string> args = {"zeraf"};
    args.insert(args.end(), c.zeraf.begin(), c.zeraf.end());
    args.push_back(text);
    const ProgramRun expected = runProgram(kZeraf, args);
    ASSERT_EQ(0, expected.status) << expected.err;
    const std::string printed = printWithLp(c.queue, c.lp, text);
    EXPECT_EQ(notationOf(expected.out), notationOf(printed));
    EXPECT_EQ(expected.out.size(), printed.size());
  }
}

TEST_F(CupsQueue, ZerafReachesTheQueueAsItsLocalPrinter) {
  const ProgramRun setDefault = server.client({"lpadmin", "-d", "text"});
  ASSERT_EQ(0, setDefault.status) << setDefault.err;
  const std::string dir = makeScratchDirectory();
  const std::string text = writeFile(dir + "/memo.txt", fourPagesOf("sample_sjis.txt"));
  const std::vector<std::string> args = {"zeraf", "-J", "sjis", "-S", "2", text};

  // What the printer gets: the job's bytes unchanged. A line ends in CR LF
  // as the engine makes it; a printer stream would make that CR CR LF.
  const ProgramRun direct =
      runProgram(kZeraf, args, {.environment = {"ZERA_PRINTER=" + dir + "/direct"}, .outputIsTerminal = true});
  ASSERT_EQ(0, direct.status) << direct.err;
  const std::string expected = readFile(dir + "/direct");
  ASSERT_NE(std::string::npos, expected.find("\r\n"));
  ASSERT_EQ(std::string::npos, expected.find("\r\r\n")) << "not a printer stream";

  struct Case {
    const char* name;
    std::vector<std::string> environment;
    const char* failure;  // the start of zeraf's message, or null when the job prints
  };
  const Case cases[] = {
      {"PRINTER names the queue", {"PRINTER=text"}, nullptr},
      {"LPDEST names the queue", {"LPDEST=text"}, nullptr},
      {"the server's default queue", {}, nullptr},
      {"no such queue", {"PRINTER=missing"}, "zeraf: printer: lp exited with status 1: lp: "},
      {"no server", {"CUPS_SERVER=" + dir + "/none.sock", "PRINTER=text"},
       "zeraf: printer: lp exited with status 1: lp: "},
  };
  int jobs = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(server.deviceFile("text"));
    std::vector<std::string> environment = server.clientEnvironment();
    environment.insert(environment.end(), c.environment.begin(), c.environment.end());
    const ProgramRun run = runProgram(kZeraf, args, {.environment = environment, .outputIsTerminal = true});
    if (c.failure != nullptr) {
      EXPECT_NE(0, run.status);
      EXPECT_EQ(0u, run.err.find(c.failure)) << run.err;
      EXPECT_EQ('\n', run.err.empty() ? ' ' : run.err.back()) << "one line";
      continue;
    }
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ("", run.err);
    const std::string outcome = server.waitForJob(++jobs);
    ASSERT_EQ("completed", outcome) << server.logTail();
    EXPECT_EQ(notationOf(expected), notationOf(readFile(server.deviceFile("text"))));
  }
}

// What a desktop program prints, a PDF, goes through CUPS' pdftopdf and
// then Ghostscript: a whole LIPS job, a page for each of the PDF's.
TEST_F(CupsQueue, PdfJobsPrintThroughGhostscript) {
  const std::string why = pdfPrintingUnavailableBecause();
  if (!why.empty()) GTEST_SKIP() << why;
  const std::string dir = makeScratchDirectory();
  int pages = 0;
  const std::string pdf = writeSamplePdf(dir, &pages);
  ASSERT_LT(1, pages);
  const std::string printed = printWithLp("text", {}, pdf);
  EXPECT_EQ(pages, rasterJobPages(printed)) << notationOf(printed.substr(0, 60));
  EXPECT_EQ(3u, printed.find("\x90" "31;300;0J")) << "LIPS III, the queue's level";
  const std::string two = printWithLp("text", {"-o", "page-ranges=2-3", "-o", "LIPSLevel=LIPS4"}, pdf);
  EXPECT_EQ(2, rasterJobPages(two));
  EXPECT_EQ(3u, two.find("\x90" "41;600;0J"));
}

// A PDF that cannot be read stops that job with an ERROR line (CUPS'
// pdftopdf, which comes first, may be the one to find it out); the queue
// goes on with the next one.
TEST_F(CupsQueue, ABrokenPdfStopsItsJobNotTheQueue) {
  const std::string why = pdfPrintingUnavailableBecause();
  if (!why.empty()) GTEST_SKIP() << why;
  const std::string dir = makeScratchDirectory();
  const std::string broken = writeFile(dir + "/broken.pdf", "%PDF-1.4\n1 0 obj << /Type /Catalog >>\nbroken\n");
  const ProgramRun lp = server.client({"lp", "-d", "text", broken});
  ASSERT_EQ(0, lp.status) << lp.err;
  EXPECT_EQ("stopped", server.waitForJob(requestId(lp.out))) << server.logTail();
  EXPECT_NE(std::string::npos, server.logTail().find("] texttolips: broken.pdf: ")) << server.logTail();
  const std::string text = writeFile(dir + "/memo.txt", readFile(sourcePath("tests/fixtures/sample_sjis.txt")));
  EXPECT_EQ(0u, printWithLp("text", {}, text).rfind("\x1b%@", 0)) << "the queue prints the next job";
}

// Two hundred jobs at once from eight clients on four queues: text in the
// four codes, raw jobs and PDF. Every job completes, and each one's output
// is what zeraf makes of it (a raw job: itself; a PDF: what CUPS' pdftopdf
// and then the filter, through Ghostscript, make of it run by hand).
TEST(CupsLoad, TwoHundredJobsFromSeveralClients) {
  for (const std::string& why : {PrivateCupsServer::unavailableBecause(), pdfPrintingUnavailableBecause()})
    if (!why.empty()) GTEST_SKIP() << why;
  const std::string pdftopdf = "/usr/lib/cups/filter/pdftopdf";
  if (access(pdftopdf.c_str(), X_OK) != 0) GTEST_SKIP() << "no pdftopdf: scripts/deps.sh installs cups-filters";
  PrivateCupsServer server;
  // The log at info level: debug lines of two hundred jobs would make the
  // waiting slow to read.
  ASSERT_TRUE(server.start(kFilter, "info")) << server.failure();
  constexpr int kQueues = 4;
  constexpr int kClients = 8;
  constexpr int kJobsPerClient = 25;
  for (int q = 0; q < kQueues; ++q) {
    const ProgramRun added = server.addJobFileQueue("load" + std::to_string(q), kPpd);
    ASSERT_EQ(0, added.status) << added.err;
  }

  const std::string dir = makeScratchDirectory();
  struct Kind {
    std::string name;
    std::string file;
    const char* lpOption;  // one lp option, or null
    std::string expected;
  };
  std::vector<Kind> kinds;
  for (const char* code : {"sjis", "euc", "jis", "utf8"}) {
    const std::string fixture = std::string("sample_") + code + ".txt";
    const std::string text = writeFile(dir + "/" + fixture, fourPagesOf(fixture.c_str()));
    const ProgramRun zeraf = runProgram(kZeraf, {"zeraf", "-J", code, text});
    ASSERT_EQ(0, zeraf.status) << zeraf.err;
    kinds.push_back({code, text, nullptr, zeraf.out});
  }
  const ProgramRun raw = runProgram(kZeraf, {"zeraf", "-J", "sjis", "-S", "2", kinds[0].file});
  ASSERT_EQ(0, raw.status) << raw.err;
  kinds.push_back({"raw", writeFile(dir + "/job.lips", raw.out), "raw", raw.out});
  int pages = 0;
  const std::string pdf = writeSamplePdf(dir, &pages);
  const std::vector<std::string> filterEnvironment = {"PPD=" + kPpd, "CONTENT_TYPE=application/pdf",
                                                      "FINAL_CONTENT_TYPE=application/vnd.cups-pdf"};
  const ProgramRun madeByCups =
      runProgram(pdftopdf, {"pdftopdf", "1", "someone", "memo.pdf", "1", "", pdf}, {.environment = filterEnvironment});
  ASSERT_EQ(0, madeByCups.status) << madeByCups.err;
  const ProgramRun drawn = runProgram(kFilter, {"lips", "1", "someone", "memo.pdf", "1", ""},
                                      {.input = madeByCups.out, .environment = filterEnvironment});
  ASSERT_EQ(0, drawn.status) << drawn.err;
  ASSERT_EQ(pages, rasterJobPages(drawn.out));
  kinds.push_back({"pdf", pdf, nullptr, drawn.out});

  // Each client a subshell sending its jobs one after another, all clients
  // at once; each line tells a job's kind and lp's answer.
  std::string script;
  for (int c = 0; c < kClients; ++c) {
    script += "(";
    for (int j = 0; j < kJobsPerClient; ++j) {
      const Kind& k = kinds[(c * kJobsPerClient + j) % kinds.size()];
      script += " echo \"" + k.name + " $(lp -d load" + std::to_string(c % kQueues) +
                (k.lpOption != nullptr ? std::string(" -o ") + k.lpOption : "") + " '" + k.file + "')\";";
    }
    script += ") &\n";
  }
  script += "wait\n";
  const ProgramRun clients = runProgram("/bin/sh", {"sh", "-c", script}, {.environment = server.clientEnvironment()});
  ASSERT_EQ(0, clients.status) << clients.err;

  std::vector<int> ids;
  std::vector<const Kind*> kindOf;
  for (size_t start = 0; start < clients.out.size();) {
    const size_t end = clients.out.find('\n', start);
    const std::string line = clients.out.substr(start, end - start);
    start = end == std::string::npos ? clients.out.size() : end + 1;
    const std::string name = line.substr(0, line.find(' '));
    for (const Kind& k : kinds)
      if (k.name == name) kindOf.push_back(&k);
    ids.push_back(requestId(line.substr(name.size())));
  }
  ASSERT_EQ(size_t{kClients * kJobsPerClient}, ids.size()) << clients.out << clients.err;
  ASSERT_EQ(ids.size(), kindOf.size());

  const std::vector<std::string> outcomes = server.waitForJobs(ids, std::chrono::seconds(150));
  int completed = 0;
  int same = 0;
  for (size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE("job " + std::to_string(ids[i]) + ", " + kindOf[i]->name);
    EXPECT_EQ("completed", outcomes[i]);
    if (outcomes[i] != "completed") continue;
    ++completed;
    const std::string printed = readFile(server.jobFile(ids[i]));
    if (printed == kindOf[i]->expected) {
      ++same;
    } else {
      EXPECT_EQ(notationOf(kindOf[i]->expected.substr(0, 400)), notationOf(printed.substr(0, 400)));
      EXPECT_EQ(kindOf[i]->expected.size(), printed.size());
    }
  }
  EXPECT_EQ(kClients * kJobsPerClient, completed) << server.logTail();
  EXPECT_EQ(completed, same);
}

TEST(CupsPpd, CupstestppdPassesIt) {
  const std::string why = PrivateCupsServer::unavailableBecause();
  if (!why.empty()) GTEST_SKIP() << why;
  // cupstestppd looks for the filter under its root's CUPS filter directory.
  const std::string root = makeScratchDirectory();
  const std::string filters = root + "/usr/lib/cups/filter";
  std::filesystem::create_directories(filters);
  std::filesystem::copy_file(kFilter, filters + "/texttolips");
  chmod((filters + "/texttolips").c_str(), 0755);
  const ProgramRun run = runProgram("/usr/bin/cupstestppd", {"cupstestppd", "-W", "all", "-R", root, kPpd});
  EXPECT_EQ(0, run.status) << run.out << run.err;
  EXPECT_EQ(kPpd + ": PASS\n", run.out);
}

// The queue's dialogs in a Japanese locale: CUPS' own ppdLocalize, which
// its web interface and the print dialogs call, gives every option and
// choice its Japanese name. libcups is opened as the programs open it; its
// PPD records are read by their layout, the same since CUPS 1.2.
TEST(CupsPpd, JapaneseNamesAsCupsShowsThem) {
  void* cups = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (cups == nullptr) GTEST_SKIP() << "no libcups.so.2: scripts/deps.sh installs cups-client";
  using Open = void* (*)(const char*);
  using Localize = int (*)(void*);
  using FindOption = char* (*)(void*, const char*);
  using FindChoice = char* (*)(char*, const char*);
  using Close = void (*)(void*);
  const auto open = reinterpret_cast<Open>(dlsym(cups, "ppdOpenFile"));
  const auto localize = reinterpret_cast<Localize>(dlsym(cups, "ppdLocalize"));
  const auto findOption = reinterpret_cast<FindOption>(dlsym(cups, "ppdFindOption"));
  const auto findChoice = reinterpret_cast<FindChoice>(dlsym(cups, "ppdFindChoice"));
  const auto close = reinterpret_cast<Close>(dlsym(cups, "ppdClose"));
  ASSERT_TRUE(open && localize && findOption && findChoice && close);
  constexpr size_t kMaxName = 41;                          // PPD_MAX_NAME
  constexpr size_t kOptionText = 1 + kMaxName + kMaxName;  // after conflicted, keyword, defchoice
  constexpr size_t kChoiceText = 1 + kMaxName;             // after marked, choice

  ScopedVariable language("LC_ALL", "ja_JP.UTF-8");
  void* ppd = open(kPpd.c_str());
  ASSERT_NE(nullptr, ppd);
  ASSERT_EQ(0, localize(ppd));
  struct Case {
    const char* option;
    const char* text;
    const char* choice;
    const char* choiceText;
  };
  const Case cases[] = {
      {"PageSize", "用紙サイズ", "Postcard", "はがき"},
      {"Duplex", "両面", "DuplexNoTumble", "長辺とじ"},
      {"LIPSLevel", "LIPS レベル", "LIPS4", "LIPS IV (600 dpi)"},
      {"ZerafFont", "書体", "Gothic", "ゴシック体"},
      {"ZerafSteps", "段数", "2", "2 段"},
      {"ZerafInputCode", "文字コード", "SJIS", "シフト JIS"},
      {"InputSlot", "給紙方法", "Manual", "手差し"},
      {"Resolution", "解像度", "1200dpi", "1200 dpi (LIPS IV)"},
      {"ZerafControls", "テキスト中の制御コード", "Text", "印刷しない"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    char* option = findOption(ppd, c.option);
    ASSERT_NE(nullptr, option);
    EXPECT_STREQ(c.text, option + kOptionText);
    char* choice = findChoice(option, c.choice);
    ASSERT_NE(nullptr, choice);
    EXPECT_STREQ(c.choiceText, choice + kChoiceText);
  }
  close(ppd);
  // libcups stays loaded: what it keeps for the process (its language
  // cache) must stay reachable for the leak checker.
}

// Every option of the PPD and each of its choices has a Japanese name.
TEST(CupsPpd, EveryOptionHasItsJapaneseName) {
  const std::string ppd = readFile(kPpd);
  std::vector<std::string> missing;
  std::string option;
  for (size_t start = 0; start < ppd.size();) {
    size_t end = ppd.find('\n', start);
    if (end == std::string::npos) end = ppd.size();
    const std::string line = ppd.substr(start, end - start);
    start = end + 1;
    if (line.rfind("*OpenUI *", 0) == 0) {
      option = line.substr(9, line.find_first_of("/:") - 9);
      if (ppd.find("\n*ja.Translation " + option + "/") == std::string::npos) missing.push_back(option);
    } else if (line.rfind("*CloseUI", 0) == 0) {
      option.clear();
    } else if (!option.empty() && line.rfind("*" + option + " ", 0) == 0) {
      const std::string choice = line.substr(option.size() + 2, line.find_first_of("/:") - option.size() - 2);
      if (ppd.find("\n*ja." + option + " " + choice + "/") == std::string::npos)
        missing.push_back(option + " " + choice);
    }
  }
  EXPECT_EQ(std::vector<std::string>{}, missing);
}

}  // namespace
