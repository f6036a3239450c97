// Headers of the built zeraf: the file's name, the page of the pages
// counted beforehand, and the date, for a named file and for standard input
// from a pipe (kept for the counting pass).
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "tests/notation.h"
#include "tests/run_program.h"

namespace {

const std::string kZeraf = builtProgram("zeraf");

// The date as %Y-%m-%d shows it in UTC.
std::string dateOf(time_t when) {
  std::tm t = {};
  gmtime_r(&when, &t);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &t);
  return text;
}

// A header line of three fields on the default 104 columns: the centre
// field centred, the right one ending at the last column.
std::string fieldLine(const std::string& left, const std::string& centre, const std::string& right) {
  const int total = 104;
  const int l = static_cast<int>(left.size());
  const int m = l + static_cast<int>(centre.size());
  const int w = m + static_cast<int>(right.size());
  const int pad1 = (total - (m - l)) / 2 - l;
  const int pad2 = total - (w - m) - m - pad1;
  return left + std::string(pad1, ' ') + centre + std::string(pad2, ' ') + right;
}

TEST(ZerafHeader, NamePagesAndDateFromAFileAndAPipe) {
  const std::string memo = sourcePath("samples/memo.txt");
  const std::string format = "%f|%p/%P|%Y-%m-%d";
  // Twenty lines, ten a page: two full pages and the empty third that the
  // last line feed begins.
  const time_t before = std::time(nullptr);
  const ProgramRun fromFile = runProgram(kZeraf, {"zeraf", "-l", "10", "-H", format, memo}, {.environment = {"TZ=UTC"}});
  const ProgramRun fromPipe =
      runProgram(kZeraf, {"zeraf", "-l", "10", "-H", format}, {.input = readFile(memo), .environment = {"TZ=UTC"}});
  const time_t after = std::time(nullptr);

  struct Case {
    const char* name;
    const ProgramRun& run;
    const char* shownName;
  };
  for (const Case& c : {Case{"file", fromFile, "memo.txt"}, Case{"pipe", fromPipe, "( STDIN )"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(0, c.run.status);
    EXPECT_EQ("", c.run.err);
    for (const char* page : {"1/3", "2/3", "3/3"}) {
      SCOPED_TRACE(page);
      // Each header line is followed by the move to the first text line.
      const std::string below = bytesOf({"ESC[?6 I", "ESC[11h"});
      const bool found = c.run.out.find(fieldLine(c.shownName, page, dateOf(before)) + below) != std::string::npos ||
                         c.run.out.find(fieldLine(c.shownName, page, dateOf(after)) + below) != std::string::npos;
      EXPECT_TRUE(found) << notationOf(c.run.out);
    }
    EXPECT_EQ(std::string::npos, c.run.out.find("4/3"));
  }
}

}  // namespace
