#include "tests/directory_screen_test.h"

#include <filesystem>
#include <vector>

#include "platform/paths.h"
#include "tests/run_program.h"
#include "tests/state.h"

void DirectoryScreenTest::SetUp() {
  resetAllState();
  ScreenTest::SetUp();
  recordErrorExits();
  start = currentDirectory();
  dir = std::filesystem::canonical(makeScratchDirectory()).string();
  ASSERT_EQ(0, changeDirectory(dir.c_str()));
}

void DirectoryScreenTest::TearDown() {
  EXPECT_EQ(std::vector<int>{}, recordedErrors());
  EXPECT_EQ(0, changeDirectory(start.c_str()));
  ScreenTest::TearDown();
}
