// Screen tests that work in a directory of their own.
#pragma once

#include <string>

#include "tests/screen_fixture.h"

// A screen test with fresh process state and recorded error exits, in a
// fresh empty current directory; the directory the test started in is
// current again at the end. No error may have been reported.
class DirectoryScreenTest : public ScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string start;  // current before the test
  std::string dir;    // the test's directory, as the system names it
};
