// Throughput of zeraf beside iconv on the same large Shift JIS text.
//
// Generates a text of kanji, kana, half-width katakana, ASCII and tabs, about
// 64 columns a line, then runs `zeraf FILE > /dev/null` and
// `iconv -f SHIFT_JIS -t EUC-JP FILE > /dev/null` in turn, several rounds,
// and reports the best MB/s of input of each and zeraf's peak memory.
//
//   zeraf_throughput [--mb N] [--rounds N] [--zeraf PATH] [-- zeraf options]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"

int main(int argc, char** argv) {
  size_t megabytes = 40;
  int rounds = 3;
  std::string zeraf = inBuildTree("zeraf");
  std::vector<std::string> options;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--mb") && i + 1 < argc) {
      megabytes = std::strtoul(argv[++i], nullptr, 10);
    } else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--zeraf") && i + 1 < argc) {
      zeraf = argv[++i];
    } else if (!std::strcmp(argv[i], "--")) {
      options.assign(argv + i + 1, argv + argc);
      break;
    }
  }

  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/zeraf-bench-XXXXXX";
  int fd = mkstemp(path.data());
  if (fd < 0) {
    std::perror("mkstemp");
    return 1;
  }
  std::FILE* out = fdopen(fd, "w");
  const size_t size = generateText(megabytes << 20, out);
  if (std::fclose(out) != 0) {
    std::perror("write");
    return 1;
  }
  const double mb = static_cast<double>(size) / (1 << 20);

  std::vector<std::string> zerafArgs = {zeraf};
  zerafArgs.insert(zerafArgs.end(), options.begin(), options.end());
  zerafArgs.push_back(path);
  const std::vector<std::string> iconvArgs = {"iconv", "-f", "SHIFT_JIS", "-t", "EUC-JP", path};

  Measure bestZeraf, bestIconv;
  bestZeraf.seconds = bestIconv.seconds = 1e9;
  for (int round = 0; round < rounds; ++round) {
    Measure z = runPipeline({zerafArgs}, "/dev/null", "/dev/null");
    Measure c = runPipeline({iconvArgs}, "/dev/null", "/dev/null");
    if (z.status != 0) std::fprintf(stderr, "zeraf exited with status %d\n", z.status);
    if (z.seconds < bestZeraf.seconds) bestZeraf = z;
    if (c.seconds < bestIconv.seconds) bestIconv = c;
    if (z.peakKb > bestZeraf.peakKb) bestZeraf.peakKb = z.peakKb;
  }
  unlink(path.c_str());

  std::printf("input: %.1f MB of Shift JIS text, best of %d rounds\n", mb, rounds);
  std::printf("zeraf: %8.1f MB/s  (%.3f s, peak memory %.1f MB)\n", mb / bestZeraf.seconds, bestZeraf.seconds,
              bestZeraf.peakKb / 1024.0);
  std::printf("iconv: %8.1f MB/s  (%.3f s, peak memory %.1f MB)\n", mb / bestIconv.seconds, bestIconv.seconds,
              bestIconv.peakKb / 1024.0);
  std::printf("zeraf / iconv: %.2f\n", bestIconv.seconds / bestZeraf.seconds);
  return 0;
}
