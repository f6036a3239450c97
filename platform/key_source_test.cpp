#include "platform/key_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

// Keystrokes from a pipe that holds the input and then ends.
class PipeKeys {
 public:
  explicit PipeKeys(const std::string& input) {
    EXPECT_EQ(0, pipe(fds_));
    EXPECT_EQ(static_cast<ssize_t>(input.size()), write(fds_[1], input.data(), input.size()));
    close(fds_[1]);
    source.setFd(fds_[0]);
  }
  ~PipeKeys() { close(fds_[0]); }
  DecodingKeySource source{-1};

 private:
  int fds_[2];
};

TEST(DecodingKeySource, ReadsKeysUntilTheInputEnds) {
  PipeKeys keys("x\x1b[B\xe6\xbc\xa2\x1b");
  EXPECT_EQ('x', keys.source.nextKeystroke());
  EXPECT_EQ(0, keys.source.nextKeystroke());
  EXPECT_EQ(0x50, keys.source.nextKeystroke());
  EXPECT_EQ(0x8A, keys.source.nextKeystroke());
  EXPECT_EQ(0xBF, keys.source.nextKeystroke());
  EXPECT_EQ(0x1B, keys.source.nextKeystroke());  // the lone ESC at the end still counts
  EXPECT_EQ(-1, keys.source.nextKeystroke());
  EXPECT_EQ(EIO, errno);
}

TEST(DecodingKeySource, RingsForDroppedCharacters) {
  PipeKeys keys("\xf0\x9f\x98\x80y");
  EXPECT_EQ('y', keys.source.nextKeystroke());
  EXPECT_EQ(1, keys.source.bellsRung);
}

TEST(DecodingKeySource, DiscardsWhatWasTypedAhead) {
  PipeKeys keys("abc");
  EXPECT_EQ('a', keys.source.nextKeystroke());
  keys.source.discardTypedAhead();
  EXPECT_EQ(-1, keys.source.nextKeystroke());
}

// The suspend key is no keystroke: the source calls its suspend action (the
// terminal stops the program there) and reads on.
TEST(DecodingKeySource, TheSuspendKeySuspendsAndIsNoKey) {
  static int suspended = 0;
  suspended = 0;
  PipeKeys keys("a\x1a" "b");
  keys.source.decoder.suspendByte = kCtrlZ;
  keys.source.suspend = [] { ++suspended; };
  EXPECT_EQ('a', keys.source.nextKeystroke());
  EXPECT_EQ('b', keys.source.nextKeystroke());
  EXPECT_EQ(1, suspended);
}

// A byte on the wake descriptor (a signal handler's) is one change of the
// window among the keys, however many bytes came.
TEST(DecodingKeySource, AWakeIsAWindowChangeAmongTheKeys) {
  int wake[2];
  ASSERT_EQ(0, pipe(wake));
  ASSERT_EQ(2, write(wake[1], "\0\0", 2));
  close(wake[1]);
  PipeKeys keys("x");
  keys.source.wakeFd = wake[0];
  EXPECT_EQ(0, keys.source.nextKeystroke());
  EXPECT_EQ(kScanWindowChanged, keys.source.nextKeystroke());
  EXPECT_EQ('x', keys.source.nextKeystroke());
  keys.source.wakeFd = -1;
  close(wake[0]);
}

TEST(DecodingKeySource, WithoutInputItFails) {
  DecodingKeySource source(-1);
  EXPECT_EQ(-1, source.nextKeystroke());
  EXPECT_EQ(EBADF, errno);
}

}  // namespace
