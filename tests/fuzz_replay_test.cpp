// Replays every committed fuzz input through its target (tests/fuzz_target.h):
// the seeds, and every input that ever found a fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fuzz_target.h"
#include "tests/run_program.h"

// Names the target in failure messages.
void PrintTo(const FuzzTarget& target, std::ostream* out) { *out << target.name; }

namespace {

namespace fs = std::filesystem;

class FuzzReplay : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzReplay, CommittedInputsKeepTheInvariants) {
  const FuzzTarget& target = GetParam();
  setFuzzFailureHandler([](const char* what) { ADD_FAILURE() << what; });
  std::vector<fs::path> inputs;
  for (const char* kind : {"corpus", "regression"}) {
    const fs::path dir = fs::path(ZERA_SOURCE_DIR) / "tests/fuzz" / kind / target.name;
    if (!fs::is_directory(dir)) continue;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) inputs.push_back(e.path());
  }
  std::sort(inputs.begin(), inputs.end());
  EXPECT_FALSE(inputs.empty()) << "no seeds under tests/fuzz/corpus/" << target.name;
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    const std::string bytes = readFile(input.string());
    target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  setFuzzFailureHandler(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(fuzzTargets()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

}  // namespace
