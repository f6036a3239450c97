#include "tests/fuzz_target.h"

#include <cstdio>
#include <cstdlib>

namespace {

void abortOnFailure(const char* what) {
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::abort();
}

FuzzFailureHandler failureHandler = abortOnFailure;

}  // namespace

std::vector<FuzzTarget>& fuzzTargets() {
  static std::vector<FuzzTarget> targets;
  return targets;
}

bool fuzzCheck(bool holds, const char* what) {
  if (!holds) failureHandler(what);
  return holds;
}

void setFuzzFailureHandler(FuzzFailureHandler handler) { failureHandler = handler ? handler : abortOnFailure; }

std::string FuzzBytes::until(uint8_t stop) {
  std::string text;
  while (!empty()) {
    const uint8_t b = data_[position_++];
    if (b == stop) break;
    text += static_cast<char>(b);
  }
  return text;
}

std::string FuzzBytes::rest() {
  std::string text;
  if (!empty()) text.assign(reinterpret_cast<const char*>(data_ + position_), size_ - position_);
  position_ = size_;
  return text;
}

size_t FuzzPieces::next(size_t most) {
  state_ = state_ * 1103515245u + 12345u;
  const uint32_t r = state_ >> 8;
  // Three in four pieces are short (1 ... 8 bytes): they cut sequences apart.
  const size_t limit = (r & 3) != 0 ? 8 : most;
  return 1 + (r >> 2) % (limit < most ? limit : most);
}

std::vector<size_t> cutLengths(size_t size, uint32_t seed, size_t most) {
  std::vector<size_t> lengths;
  FuzzPieces pieces(seed);
  for (size_t done = 0; done < size;) {
    size_t n = pieces.next(most);
    if (n > size - done) n = size - done;
    lengths.push_back(n);
    done += n;
  }
  return lengths;
}
