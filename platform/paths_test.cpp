#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Paths, LastSlash) {
  struct Case {
    const char* path;
    long slashAt;  // -1: none
  };
  const Case cases[] = {
      {"memo.txt", -1},
      {"/memo.txt", 0},
      {"docs/memo.txt", 4},
      {"a/b/c", 3},
      {"\x95\x5c/x", 2},   // a kanji whose second byte is 0x5C, then a slash
      {"a/\x81", 1},       // a lead byte at the end
      {"\x81/b", 1},       // no Shift JIS character ends in 0x2F
      {"\xe3\x81\x81/x", 3},  // ぁ in UTF-8: its bytes look like Shift JIS lead bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const char* slash = findLastSlash(c.path);
    EXPECT_EQ(c.slashAt, slash ? slash - c.path : -1);
  }
  EXPECT_STREQ("memo.txt", fileNamePart("/home/a/memo.txt"));
  EXPECT_STREQ("zeraf", fileNamePart("zeraf"));
}

TEST(Paths, DrivePrefixIsDropped) {
  EXPECT_STREQ("/doc/a.txt", dropDrivePrefix("B:/doc/a.txt"));
  EXPECT_STREQ("", dropDrivePrefix("b:"));
  EXPECT_STREQ("a.txt", dropDrivePrefix("a.txt"));
  EXPECT_STREQ("1:x", dropDrivePrefix("1:x"));
}

}  // namespace
