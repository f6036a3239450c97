#include "platform/directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "tests/run_program.h"

namespace {

namespace fs = std::filesystem;

class DirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = makeScratchDirectory();
    ASSERT_EQ(0, changeDirectory(dir.c_str()));
  }
  void TearDown() override { ASSERT_EQ(0, changeDirectory(start.c_str())); }
  std::string start = currentDirectory();
  std::string dir;
};

TEST_F(DirectoryTest, ListsEveryNameIncludingDotAndDotDot) {
  writeFile("a.txt", "12345");
  fs::create_directory("sub");
  std::vector<std::string> names;
  ASSERT_EQ(0, listCurrentDirectory(names));
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{".", "..", "a.txt", "sub"}), names);
}

TEST_F(DirectoryTest, FactsOfFilesDirectoriesAndLinks) {
  writeFile("a.txt", "12345");
  fs::permissions("a.txt", fs::perms::owner_read | fs::perms::group_write);
  fs::create_directory("sub");
  fs::create_symlink("sub", "to-sub");
  fs::create_symlink("gone", "dangling");

  FileFacts facts;
  ASSERT_EQ(0, readFileFacts("a.txt", facts));
  EXPECT_EQ(kModeRegular | kModeOwnerRead | kModeOwnerWrite >> kModeGroupShift, facts.mode);
  EXPECT_EQ(5, facts.size);
  ASSERT_EQ(0, readFileFacts("to-sub", facts));
  EXPECT_TRUE(facts.mode & kModeDirectory) << "a link to a directory lists as one";
  ASSERT_EQ(0, readFileFacts("dangling", facts)) << "a dangling link still lists, as itself";
  EXPECT_FALSE(facts.mode & kModeDirectory);
  EXPECT_EQ(-1, readFileFacts("absent", facts));
  EXPECT_EQ(ENOENT, errno);
  ASSERT_EQ(0, mkfifo("pipe", 0600));
  ASSERT_EQ(0, readFileFacts("pipe", facts));
  EXPECT_EQ(0, facts.mode & (kModeRegular | kModeDirectory)) << "a pipe is neither";

  EXPECT_EQ(0, checkReadable("a.txt"));
  fs::permissions("a.txt", fs::perms::none);
  if (geteuid() != 0) {  // root reads everything
    EXPECT_EQ(-1, checkReadable("a.txt"));
    EXPECT_EQ(EACCES, errno);
  }

  EXPECT_TRUE(pathExists("dangling"));
  EXPECT_TRUE(pathExists("sub"));
  EXPECT_FALSE(pathExists("absent"));
  EXPECT_FALSE(pathExists(""));
}

}  // namespace
