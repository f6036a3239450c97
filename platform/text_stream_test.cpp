#include "platform/text_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/devices.h"
#include "tests/run_program.h"

namespace {

std::string readAll(TextInput& in) {
  std::string text;
  for (int c; (c = in.getByte()) != TextInput::kEndOfText;) text += static_cast<char>(c);
  return text;
}

class TextStreamTest : public ::testing::Test {
 protected:
  std::string dir = makeScratchDirectory();
};

TEST_F(TextStreamTest, InputDropsCarriageReturnsAndEndsAtCtrlZ) {
  TextInput in;
  ASSERT_EQ(0, in.open(writeFile(dir + "/a.txt", "ab\r\ncd\r\r\n\x1a" "after").c_str()));
  EXPECT_EQ("ab\ncd\n", readAll(in));
  EXPECT_EQ(TextInput::kEndOfText, in.getByte()) << "the text stays ended";
  ASSERT_EQ(0, in.rewind());
  EXPECT_EQ("ab\ncd\n", readAll(in));
  FileStatus status;
  ASSERT_EQ(0, in.status(&status));
  EXPECT_EQ(15, status.size);
}

TEST_F(TextStreamTest, PushedBytesComeBackLastPushedFirst) {
  TextInput in;
  ASSERT_EQ(0, in.open(writeFile(dir + "/b.txt", "xyz").c_str()));
  EXPECT_EQ('x', in.getByte());
  in.pushBack('3');
  in.pushBack('2');
  in.pushBack(TextInput::kEndOfText);  // does nothing
  in.pushBack('1');
  EXPECT_EQ("123yz", readAll(in));
  in.pushBack('!');
  EXPECT_EQ('!', in.getByte()) << "bytes pushed back after the end are read again";
  EXPECT_EQ(TextInput::kEndOfText, in.getByte());
}

TEST_F(TextStreamTest, LongTextsCrossTheBuffer) {
  std::string text;
  for (int i = 0; i < 200000; ++i) text += static_cast<char>('a' + i % 26);
  TextInput in;
  ASSERT_EQ(0, in.open(writeFile(dir + "/long.txt", text).c_str()));
  EXPECT_EQ(text, readAll(in));
}

TEST_F(TextStreamTest, APipeIsKeptForRewinding) {
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  const std::string text = "first\r\nsecond\n";
  ASSERT_EQ(static_cast<ssize_t>(text.size()), write(fds[1], text.data(), text.size()));
  close(fds[1]);
  int saved = dup(0);
  dup2(fds[0], 0);
  close(fds[0]);
  {
    TextInput in;
    in.attachStandardInput();
    EXPECT_EQ('f', in.getByte());
    in.pushBack('f');
    ASSERT_EQ(0, in.keepForRewind());
    EXPECT_EQ("first\nsecond\n", readAll(in));
    ASSERT_EQ(0, in.rewind());
    EXPECT_EQ("first\nsecond\n", readAll(in));
  }
  dup2(saved, 0);
  close(saved);
}

TEST_F(TextStreamTest, OutputTurnsLineFeedsIntoCrLf) {
  TextOutput out;
  const std::string path = dir + "/out.lips";
  ASSERT_EQ(0, out.open(path.c_str(), false));
  out.putByte('a');
  out.putByte('\n');
  out.write("b\r\n", 3);
  ASSERT_EQ(0, out.close());
  EXPECT_EQ("a\r\nb\r\r\n", readFile(path));
  ASSERT_EQ(0, out.open(path.c_str(), true));
  out.putByte('c');
  ASSERT_EQ(0, out.close());
  EXPECT_EQ("a\r\nb\r\r\nc", readFile(path)) << "append keeps what is there";
}

TEST_F(TextStreamTest, AFailedWriteIsRemembered) {
  TextOutput out;
  ASSERT_EQ(0, out.open("/dev/full", false));
  out.putByte('x');
  EXPECT_EQ(-1, out.close());
  EXPECT_TRUE(out.failed());
  EXPECT_EQ(ENOSPC, out.writeError());
}

TEST(Devices, NamesStandForDevices) {
  setenv("LPT2", "/tmp/printer-two", 1);
  unsetenv("LPT3");
  EXPECT_EQ("/dev/null", devicePath("nul"));
  EXPECT_EQ("/dev/tty", devicePath("CON"));
  EXPECT_EQ("/tmp/printer-two", devicePath("lpt2"));
  EXPECT_EQ("/dev/lp2", devicePath("LPT3"));
  EXPECT_EQ("LPT10", devicePath("LPT10"));
  EXPECT_EQ("memo.txt", devicePath("memo.txt"));
  unsetenv("LPT2");
}

}  // namespace
