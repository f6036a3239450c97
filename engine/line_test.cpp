#include "engine/line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "engine/engine_state.h"
#include "lips/job_frame.h"
#include "platform/local_printer.h"
#include "tests/environment.h"
#include "tests/notation.h"
#include "tests/options_helpers.h"
#include "tests/run_program.h"
#include "tests/state.h"

namespace {

class LineRoadTest : public FreshState {};

void putLine(const std::string& bytes, const PrinterHandle& h) {
  for (unsigned char c : bytes) putLineByte(c, h);
}

TEST_F(LineRoadTest, LineRoadFlushesAtLineEndsAndVerticalMoves) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string sent;     // what reached the printer
    int pending;          // bytes left in the buffer
  };
  const Case cases[] = {
      {"text stays in the buffer", "abc", "", 3},
      {"carriage return", "abc\r", "abc\r", 0},
      {"line feed", "\n", "\n", 0},
      {"partial line forward", "ab\x1bK", "ab\x1bK", 0},
      {"vertical move L", "\x1bL", "\x1bL", 0},
      {"vertical move M", "x\x1bM", "x\x1bM", 0},
      {"other escape", "ab\x1bX", "", 4},
      {"K without escape", "K", "", 1},
      {"bytes after a flush start a new buffer", "a\x1bKbc", "a\x1bK", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetAllState();
    std::string out;
    putLine(c.bytes, memoryHandle(out));
    EXPECT_EQ(notationOf(c.sent), notationOf(out));
    EXPECT_EQ(c.pending, engine.pass.line.lineBufferCount);
  }
}

TEST_F(LineRoadTest, FormattedTextGoesThroughTheBuffer) {
  std::string out;
  EXPECT_EQ(5, printToLine(memoryHandle(out), "a%sb", "\r\n\r"));
  EXPECT_EQ("a\r\n\r", out);
  EXPECT_EQ(1, engine.pass.line.lineBufferCount);
  EXPECT_EQ(1, printToLine(memoryHandle(out), "%c%c", 'x', 0)) << "ends at the first NUL";
}

TEST_F(LineRoadTest, CommandsKeepTheirPlaceAmongTheText) {
  parseLine("-4");
  std::string out;
  const PrinterHandle h = memoryHandle(out);
  putLineByte('a', h);
  putLineCommand(h, emphasis(true));
  putLineCommand(h, dotUnit());
  putLineCommand(h, baseColor(3));
  putLineByte('b', h);
  EXPECT_EQ("", out);
  putLineByte('\r', h);
  EXPECT_EQ(notationOf(bytesOf({"a", "ESC[1m", "ESC[?7;600 I", "ESC[0;3%p", "b", "CR"})), notationOf(out));
}

// A line end as the reader makes it: CR, the line counted, LF.
void endLine(const PrinterHandle& h) {
  putLineByte('\r', h);
  ++engine.pass.page.lineCount;
  putLineByte('\n', h);
}

// A small job: frame, a line, lines of 600 bytes, end. The output kinds
// are tested under it: what the line road sends goes out as every other
// byte of the job.
void runJob(const PrinterHandle& h, int longLines = 1) {
  startJob(h);
  putLine("first", h);
  endLine(h);
  for (int i = 0; i < longLines; ++i) {
    putLine(std::string(600, 'x'), h);
    endLine(h);
  }
  endJob(h);
}

TEST_F(LineRoadTest, DryRunComposesAndCountsLikeAPrintingRun) {
  parseLine("-l 2");
  std::string out;
  runJob(memoryHandle(out), 4);
  const PageState printed = engine.pass.page;
  resetAllState();
  parseLine("-l 2");
  runJob(dryRunHandle, 4);
  EXPECT_EQ(2, printed.pageIndex);
  EXPECT_EQ(printed.pageIndex, engine.pass.page.pageIndex);
  EXPECT_EQ(printed.lineCount, engine.pass.page.lineCount);
}

std::string jobBytes() {
  std::string out;
  runJob(memoryHandle(out));
  return out;
}

std::string withCarriageReturns(const std::string& bytes) {
  std::string out;
  for (char c : bytes) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

TEST_F(LineRoadTest, StreamGetsCrLfAndTheLocalPrinterTheBytesUnchanged) {
  parseLine("");
  const std::string dir = makeScratchDirectory();
  const std::string expected = jobBytes();
  ASSERT_NE(std::string::npos, expected.find("first\r\n"));

  TextOutput stream;
  ASSERT_EQ(0, stream.open((dir + "/job.lips").c_str(), false));
  runJob(streamHandle(stream));
  ASSERT_EQ(0, stream.close());
  EXPECT_EQ(notationOf(withCarriageReturns(expected)), notationOf(readFile(dir + "/job.lips")));

  ScopedVariable printer("ZERA_PRINTER", dir + "/printer");
  runJob(initLocalPrinter());
  EXPECT_EQ(0, finishLocalPrinter());
  EXPECT_EQ(nullptr, localPrinterFailure());
  EXPECT_EQ(notationOf(expected), notationOf(readFile(dir + "/printer")));
}

TEST_F(LineRoadTest, UnreachablePrinterLetsTheJobEndThenReports) {
  const std::string path = makeScratchDirectory() + "/missing/printer";
  ScopedVariable printer("ZERA_PRINTER", path);
  parseLine("-l 1");
  const PrinterHandle h = initLocalPrinter();
  runJob(h);
  EXPECT_EQ(2, engine.pass.page.pageIndex) << "both lines were composed";
  errno = 0;
  EXPECT_EQ(-1, putPrinterByte('x', h));
  EXPECT_EQ(ENODEV, errno);
  EXPECT_EQ(-1, printToPrinter(h, "abc"));

  EXPECT_EQ(-1, finishLocalPrinter());
  EXPECT_EQ(ENOENT, errno);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(reportLocalPrinterFailure("zeraf"));
  EXPECT_EQ("zeraf: printer: " + path + ": No such file or directory\n", testing::internal::GetCapturedStderr());
}

// A stand-in for lp on PATH running body, after keeping its arguments.
std::string installFakeLp(const std::string& dir, const std::string& body) {
  const std::string script = dir + "/lp";
  writeFile(script, "#!/bin/sh\necho \"$@\" > \"" + dir + "/args\"\n" + body + "\n");
  chmod(script.c_str(), 0755);
  return dir + ":" + std::getenv("PATH");
}

TEST_F(LineRoadTest, PrintQueueTakesTheJobRawAndItsFailureIsReported) {
  struct Case {
    const char* name;
    const char* lp;        // the fake lp's script; "job" is what it read
    int longLines;
    const char* failure;
  };
  const Case cases[] = {
      {"takes the job", "cat > job", 1, nullptr},
      {"fails after reading", "cat > job; echo 'lp: no default destination' >&2; exit 1", 1,
       "lp exited with status 1: lp: no default destination"},
      // More than a pipe holds: the writes break off, the job goes on.
      {"gives up at once", "echo 'lp: no default destination' >&2; exit 2", 300,
       "lp exited with status 2: lp: no default destination"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetAllState();
    parseLine("");
    const std::string dir = makeScratchDirectory();
    ScopedVariable printer("ZERA_PRINTER", std::nullopt);
    ScopedVariable path("PATH", installFakeLp(dir, std::string("cd '") + dir + "' && " + c.lp));
    runJob(initLocalPrinter(), c.longLines);
    EXPECT_EQ(c.failure ? -1 : 0, finishLocalPrinter());
    EXPECT_EQ(c.failure ? std::string(c.failure) : "(none)",
              localPrinterFailure() ? localPrinterFailure() : "(none)");
    EXPECT_EQ("-s -o raw\n", readFile(dir + "/args"));
    if (c.longLines == 1) {
      EXPECT_EQ(notationOf(jobBytes()), notationOf(readFile(dir + "/job"))) << "the whole job, unchanged";
    }
  }
}

}  // namespace
