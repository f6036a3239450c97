/*
 * Exercises TextInput and TextOutput against real files, pipes and devices, and the printer-name
 * rules of devices.h. Each fixture test writes into its own scratch directory. The pipe tests put
 * a pipe in place of descriptor 0, because attachStandardInput() reads only that descriptor, and
 * put the old standard input back afterwards so later tests see it.
 */
#include "platform/text_stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "platform/devices.h"
#include "tests/run_program.h"

namespace {

// Stops at the first kEndOfText, so a Ctrl-Z ends the result, and bytes pushed back before the
// call come out first.
std::string readAll(TextInput& in) {
  std::string text;
  for (int c; (c = in.getByte()) != TextInput::kEndOfText;) text += static_cast<char>(c);
  return text;
}

class TextStreamTest : public ::testing::Test {
 protected:
  // Each test object makes its own directory, so file names such as a.txt never meet across tests.
  std::string dir = makeScratchDirectory();
};

TEST_F(TextStreamTest, InputDropsCarriageReturnsAndEndsAtCtrlZ) {
  TextInput in;
  // The file is 15 bytes: 9 before the Ctrl-Z, the Ctrl-Z, and 5 after it. The literal is split
  // after \x1a because a hex escape goes on through every hex digit that follows, and "af" would
  // otherwise join it.
  ASSERT_EQ(0, in.open(writeFile(dir + "/a.txt", "ab\r\ncd\r\r\n\x1a" "after").c_str()));
  EXPECT_EQ("ab\ncd\n", readAll(in));
  EXPECT_EQ(TextInput::kEndOfText, in.getByte()) << "the text stays ended";
  // A file can seek, so rewind() works here without keepForRewind().
  ASSERT_EQ(0, in.rewind());
  EXPECT_EQ("ab\ncd\n", readAll(in));
  FileStatus status;
  ASSERT_EQ(0, in.status(&status));
  // The size is that of the file as stored, carriage returns and the bytes after Ctrl-Z included.
  EXPECT_EQ(15, status.size);
}

TEST_F(TextStreamTest, PushedBytesComeBackLastPushedFirst) {
  TextInput in;
  ASSERT_EQ(0, in.open(writeFile(dir + "/b.txt", "xyz").c_str()));
  EXPECT_EQ('x', in.getByte());
  // Pushed as 3, 2, then 1, and read back as 1, 2, 3, followed by the y and z still in the file.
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
  // 200000 bytes is more than three buffers of kBufferSize (65536), so the reader refills four
  // times.
  for (int i = 0; i < 200000; ++i) text += static_cast<char>('a' + i % 26);
  TextInput in;
  ASSERT_EQ(0, in.open(writeFile(dir + "/long.txt", text).c_str()));
  EXPECT_EQ(text, readAll(in));
}

TEST_F(TextStreamTest, APipeIsKeptForRewinding) {
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  const std::string text = "first\r\nsecond\n";
  // Fourteen bytes fit in a pipe's buffer, so this write finishes with nobody reading yet. Closing
  // the writing end then lets the reader see the end of the text.
  ASSERT_EQ(static_cast<ssize_t>(text.size()), write(fds[1], text.data(), text.size()));
  close(fds[1]);
  int saved = dup(0);
  dup2(fds[0], 0);
  close(fds[0]);
  {
    TextInput in;
    in.attachStandardInput();
    EXPECT_EQ('f', in.getByte());
    // Bytes pushed back before keepForRewind() are kept: readAll still begins with this f.
    in.pushBack('f');
    ASSERT_EQ(0, in.keepForRewind());
    EXPECT_EQ("first\nsecond\n", readAll(in));
    ASSERT_EQ(0, in.rewind());
    EXPECT_EQ("first\nsecond\n", readAll(in));
  }
  // Puts the saved standard input back for the tests that follow.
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
  // The LF from putByte becomes CR LF. The CR already in "b\r\n" is written as it stands, and its
  // LF gains a CR of its own.
  EXPECT_EQ("a\r\nb\r\r\n", readFile(path));
  ASSERT_EQ(0, out.open(path.c_str(), true));
  out.putByte('c');
  ASSERT_EQ(0, out.close());
  EXPECT_EQ("a\r\nb\r\r\nc", readFile(path)) << "append keeps what is there";
}

TEST_F(TextStreamTest, AFailedWriteIsRemembered) {
  TextOutput out;
  // Writes to /dev/full fail with ENOSPC. putByte only buffers, so the failure shows when close()
  // flushes.
  ASSERT_EQ(0, out.open("/dev/full", false));
  out.putByte('x');
  EXPECT_EQ(-1, out.close());
  EXPECT_TRUE(out.failed());
  EXPECT_EQ(ENOSPC, out.writeError());
}

// Standard input reading a pipe that a thread fills, for one test.
class PipedInput {
 public:
  // The thread writes while the test reads, so texts larger than a pipe's buffer can pass. text_
  // is declared before writer_, so it is set before the thread starts.
  explicit PipedInput(std::string text) : text_(std::move(text)) {
    int fds[2];
    EXPECT_EQ(0, pipe(fds));
    saved_ = dup(0);
    dup2(fds[0], 0);
    close(fds[0]);
    writer_ = std::thread([this, fd = fds[1]] {
      for (size_t at = 0; at < text_.size();) {
        const ssize_t n = write(fd, text_.data() + at, text_.size() - at);
        // Stops at a failed write, as when the reading end has gone.
        if (n <= 0) break;
        at += static_cast<size_t>(n);
      }
      close(fd);
    });
  }
  ~PipedInput() {
    // The reader's end goes first, so that a writer still waiting stops.
    dup2(saved_, 0);
    close(saved_);
    writer_.join();
  }

 private:
  std::string text_;
  int saved_ = -1;
  std::thread writer_;
};

std::string peekText(TextInput& in, size_t offset, size_t length, bool* atEnd) {
  std::string bytes(length, '\0');
  // Sized for length bytes, then cut to the count peek() returns.
  bytes.resize(in.peek(offset, reinterpret_cast<unsigned char*>(bytes.data()), length, atEnd));
  return bytes;
}

TEST_F(TextStreamTest, AFileIsLookedAtAnywhereWithoutTakingIt) {
  std::string text(200000, 'a');
  text += "\r\nJ";
  TextInput in;
  ASSERT_EQ(0, in.open(writeFile(dir + "/far.txt", text).c_str()));
  bool atEnd;
  EXPECT_EQ("aa", peekText(in, 0, 2, &atEnd));
  EXPECT_FALSE(atEnd);
  // The text is 200003 bytes. From offset 199999 only the last four remain, so 4 of the 100 come
  // back and atEnd is set.
  EXPECT_EQ("a\r\nJ", peekText(in, 199999, 100, &atEnd)) << "the bytes as they stand";
  EXPECT_TRUE(atEnd);
  // An offset past the end gives no bytes and sets atEnd.
  EXPECT_EQ("", peekText(in, 300000, 10, &atEnd));
  EXPECT_TRUE(atEnd);
  EXPECT_EQ(std::string(200000, 'a') + "\nJ", readAll(in)) << "read from the start, once";
}

TEST_F(TextStreamTest, APipeIsHeldToBeLookedAtAndReadOnce) {
  std::string text;
  // Numbered lines up to kHoldLimit + 300000 bytes (1348576): digits and LF only, so readAll must
  // return the text unchanged.
  for (size_t i = 0; text.size() < TextInput::kHoldLimit + 300000; ++i) text += std::to_string(i) + "\n";
  PipedInput piped(text);
  TextInput in;
  in.attachStandardInput();
  bool atEnd;
  EXPECT_EQ(text.substr(900000, 10), peekText(in, 900000, 10, &atEnd));
  EXPECT_FALSE(atEnd);
  // Only 4 bytes lie before the hold limit. atEnd stays false, because the pipe goes on beyond it.
  EXPECT_EQ(text.substr(TextInput::kHoldLimit - 4, 4), peekText(in, TextInput::kHoldLimit - 4, 100, &atEnd))
      << "no more than the hold limit";
  EXPECT_FALSE(atEnd);
  EXPECT_EQ(text, readAll(in)) << "every byte once, in order";
  EXPECT_FALSE(in.failed());
}

TEST_F(TextStreamTest, AShortPipeEndsWhileHeld) {
  PipedInput piped("short\r\n");
  TextInput in;
  in.attachStandardInput();
  bool atEnd;
  EXPECT_EQ("short\r\n", peekText(in, 0, 100, &atEnd));
  EXPECT_TRUE(atEnd);
  // The 7 bytes were all held during peek, and keepForRewind() still takes them into its copy.
  ASSERT_EQ(0, in.keepForRewind()) << "the held start is kept too";
  EXPECT_EQ("short\n", readAll(in));
  ASSERT_EQ(0, in.rewind());
  EXPECT_EQ("short\n", readAll(in));
}

TEST_F(TextStreamTest, RawBytesKeepCarriageReturnsAndCtrlZ) {
  TextInput in;
  // The bytes are CR, Ctrl-Z, LF and x.
  ASSERT_EQ(0, in.open(writeFile(dir + "/raw", std::string("\r\x1a\n", 3) + "x").c_str()));
  in.setRawBytes(true);
  EXPECT_EQ(std::string("\r\x1a\nx"), readAll(in));
  in.close();
  ASSERT_EQ(0, in.open((dir + "/raw").c_str()));
  // With raw bytes off after close, the CR is dropped and the Ctrl-Z ends the text before any
  // byte.
  EXPECT_EQ("", readAll(in)) << "closing ends raw bytes";
}

TEST_F(TextStreamTest, NamesOfDevicesAreFilesForInputAndOutput) {
  // Inside a directory path these names open plain files, each written and read back like any
  // other.
  for (const char* name : {"con", "NUL", "LPT1", "lpt9"}) {
    SCOPED_TRACE(name);
    const std::string path = dir + "/" + name;
    TextOutput out;
    ASSERT_EQ(0, out.open(path.c_str(), false));
    out.write("text", 4);
    ASSERT_EQ(0, out.close());
    TextInput in;
    ASSERT_EQ(0, in.open(path.c_str()));
    EXPECT_EQ("text", readAll(in));
  }
}

TEST(Devices, PrinterDevicesAreOpenedNeverMade) {
  const std::string dir = makeScratchDirectory();
  // LPT2 is given a path through its environment variable. LPT9 is left without one, so it falls
  // back to /dev/lp8.
  setenv("LPT2", (dir + "/printer-two").c_str(), 1);
  unsetenv("LPT9");
  bool configured;
  EXPECT_EQ(dir + "/printer-two", printerDevicePath("lpt2", &configured));
  EXPECT_TRUE(configured);
  EXPECT_EQ("/dev/lp8", printerDevicePath("LPT9", &configured));
  EXPECT_FALSE(configured);
  EXPECT_FALSE(isPrinterDeviceName("LPT10"));
  EXPECT_FALSE(isPrinterDeviceName("LPT0"));
  EXPECT_TRUE(isPrinterDeviceName("Lpt3"));

  TextOutput out;
  ASSERT_EQ(0, out.openPrinterDevice("LPT2")) << "a configured path is made when missing";
  out.write("job", 3);
  ASSERT_EQ(0, out.close());
  EXPECT_EQ("job", readFile(dir + "/printer-two"));
  struct stat st;
  // Runs only where /dev/lp8 is missing, so a machine that has that device does not fail the test.
  if (stat("/dev/lp8", &st) != 0) {
    EXPECT_EQ(-1, out.openPrinterDevice("LPT9"));
    EXPECT_EQ(ENODEV, errno);
    EXPECT_NE(0, stat("/dev/lp8", &st)) << "no file is made in /dev";
  }
  // Removes the variable so that later tests see no configured LPT2.
  unsetenv("LPT2");
}

}  // namespace
