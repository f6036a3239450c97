// Text queues on a real CUPS server: jobs printed with lp reach the queue's
// file device as the same bytes that zeraf, run directly with the options
// the job stands for, writes to a file; and zeraf's local printer is such a
// queue.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cups_server.h"
#include "tests/notation.h"
#include "tests/run_program.h"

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

}  // namespace
