// Fuzz targets: each runs arbitrary bytes through one parser of the system
// and checks what must hold whatever the bytes are, beyond "no crash".
//
// A target sits beside what it tests as foo_fuzz.cpp: a function of the
// bytes, then ZERA_FUZZ_TARGET("foo", function). The fuzz build (ZERA_FUZZ,
// clang, scripts/fuzz.sh) makes each such file a libFuzzer program. The
// ordinary build puts the same function into the test binary, which replays
// every committed input through it (tests/fuzz_replay_test.cpp):
//
//   tests/fuzz/corpus/foo/      seeds the runs start from
//   tests/fuzz/regression/foo/  every input that ever found a fault
//   tests/fuzz/dict/foo.dict    words the fuzzer may splice in (optional)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using FuzzFunction = void (*)(const uint8_t* data, size_t size);

struct FuzzTarget {
  const char* name;
  FuzzFunction run;
};

// The targets linked into this program.
std::vector<FuzzTarget>& fuzzTargets();

struct FuzzRegistration {
  FuzzRegistration(const char* name, FuzzFunction run) { fuzzTargets().push_back({name, run}); }
};

#ifdef ZERA_FUZZ_MAIN
#define ZERA_FUZZ_TARGET(name, function)                                     \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
    function(data, size);                                                   \
    return 0;                                                               \
  }
#else
#define ZERA_FUZZ_TARGET(name, function) static const FuzzRegistration fuzzRegistration_##function(name, function);
#endif

// Checks an invariant of the target. When it does not hold: in a fuzzer the
// text goes to standard error and the process aborts, so that libFuzzer keeps
// the input; under the replay test the installed handler records a failure
// and the target goes on. Returns holds, so that a target can stop early.
bool fuzzCheck(bool holds, const char* what);

using FuzzFailureHandler = void (*)(const char* what);
// Null puts the aborting handler back.
void setFuzzFailureHandler(FuzzFailureHandler handler);

// Takes an input from its front. Past the end, byte() gives 0 and the texts
// are empty, so that a short input is a valid one.
class FuzzBytes {
 public:
  FuzzBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return position_ >= size_; }
  uint8_t byte() { return empty() ? 0 : data_[position_++]; }
  // The bytes up to the next `stop` (which is taken but not returned), or up
  // to the end.
  std::string until(uint8_t stop);
  std::string rest();

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

// A small deterministic generator for targets that cut their input into
// pieces: the same seed gives the same pieces on every run.
class FuzzPieces {
 public:
  explicit FuzzPieces(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  // A length of 1 ... most bytes, short lengths more often than long ones.
  size_t next(size_t most);

 private:
  uint32_t state_;
};

// Cuts size bytes into pieces whose lengths come from pieces.
std::vector<size_t> cutLengths(size_t size, uint32_t seed, size_t most);
