#include "lips/printer_channel.h"

#include <gtest/gtest.h>

#include "tests/notation.h"

namespace {

TEST(PrinterChannel, FormattedOutputCountsOnEveryHandle) {
  std::string out;
  EXPECT_EQ(8, printToPrinter(dryRunHandle, "\033[%d;%dG", 48, 22));
  EXPECT_EQ(8, printToPrinter(memoryHandle(out), "\033[%d;%dG", 48, 22));
  EXPECT_EQ(notationOf(bytesOf({"ESC[48;22G"})), notationOf(out));
  out.clear();
  sendCommand(memoryHandle(out), ruleStrokeCommand(kStrokeArm, 5, 2, 1));
  EXPECT_EQ(notationOf(bytesOf({"ESC[2;1;4{", "ESC[5}"})), notationOf(out));
}

}  // namespace
