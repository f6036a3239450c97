// Shared test fixtures: fresh process-wide state and recorded error exits.
#pragma once

#include <gtest/gtest.h>

#include <vector>

// Gives every process-wide struct its initial value, as at program start.
void resetAllState();

// What the error exit and the help handler were called with, in order; a help
// request is recorded as kHelpRequested.
inline constexpr int kHelpRequested = 1000;
std::vector<int>& recordedErrors();

// Installs an error exit and a help handler that record instead of ending
// the test program.
void recordErrorExits();

// A test with fresh state and recorded error exits.
class FreshState : public ::testing::Test {
 protected:
  void SetUp() override {
    resetAllState();
    recordErrorExits();
  }
};
