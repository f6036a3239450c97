#include "tests/lips_raster.h"

#include <cstdlib>

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kCsi = 0x9B;
constexpr unsigned char kDcs = 0x90;
constexpr unsigned char kSt = 0x9C;
constexpr unsigned char kFormFeed = 0x0C;

unsigned char at(const std::string& s, size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; }

// From the first parameter byte of a control sequence: the index after it,
// and after its image data when it is a raster image.
size_t skipControlSequence(const std::string& job, size_t i) {
  const size_t parameters = i;
  while (at(job, i) >= 0x30 && at(job, i) <= 0x3F) ++i;
  const size_t intermediates = i;
  while (at(job, i) >= 0x20 && at(job, i) <= 0x2F) ++i;
  const std::string between = job.substr(intermediates, i - intermediates);
  const unsigned char final = at(job, i++);
  if (between == "." && final == 'r') i += std::strtoul(job.c_str() + parameters, nullptr, 10);
  return i;
}

// From the first byte of a device control string: the index after its ST.
size_t skipString(const std::string& job, size_t i) {
  for (; i < job.size(); ++i) {
    if (at(job, i) == kSt) return i + 1;
    if (at(job, i) == kEsc && at(job, i + 1) == '\\') return i + 2;
  }
  return i;
}

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int rasterJobPages(const std::string& job) {
  if (job.rfind("\x1b%@", 0) != 0) return -1;
  if (!endsWith(job, "\x90" "0J\x9c") && !endsWith(job, "\x1bP0J\x1b\\")) return -1;
  int pages = 0;
  for (size_t i = 3; i < job.size();) {
    const unsigned char c = at(job, i);
    if (c == kEsc && at(job, i + 1) == '[') {
      i = skipControlSequence(job, i + 2);
    } else if (c == kCsi) {
      i = skipControlSequence(job, i + 1);
    } else if (c == kEsc && at(job, i + 1) == 'P') {
      i = skipString(job, i + 2);
    } else if (c == kDcs) {
      i = skipString(job, i + 1);
    } else {
      if (c == kFormFeed) ++pages;
      ++i;
    }
  }
  return pages;
}
