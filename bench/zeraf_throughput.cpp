// Throughput of zeraf beside iconv on the same large text.
//
// Generates a Shift JIS text of kanji, kana, half-width katakana, ASCII and
// tabs, about 64 columns a line, then runs `zeraf FILE > /dev/null` and
// `iconv -f SHIFT_JIS -t EUC-JP FILE > /dev/null` in turn, several rounds,
// and reports the best MB/s of input of each and zeraf's peak memory. Then
// the same with the text in UTF-8: `zeraf -J utf8` beside
// `iconv -f UTF-8 -t SHIFT_JIS`.
//
//   zeraf_throughput [--mb N] [--rounds N] [--zeraf PATH] [-- zeraf options]
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace {

long fileSize(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

// Runs zeraf (with options, then code options) on text and iconv by turns,
// and prints the best of each; mb is the size of the text in MB as zeraf's
// Shift JIS input, so that both runs are measured against the same text.
void compare(const std::string& zeraf, const std::vector<std::string>& options,
             const std::vector<std::string>& codeOptions, const std::string& text,
             const std::vector<std::string>& iconvArgs, double mb, int rounds) {
  std::vector<std::string> zerafArgs = {zeraf};
  zerafArgs.insert(zerafArgs.end(), options.begin(), options.end());
  zerafArgs.insert(zerafArgs.end(), codeOptions.begin(), codeOptions.end());
  zerafArgs.push_back(text);

  Measure bestZeraf, bestIconv;
  bestZeraf.seconds = bestIconv.seconds = 1e9;
  for (int round = 0; round < rounds; ++round) {
    Measure z = runPipeline({zerafArgs}, "/dev/null", "/dev/null");
    Measure c = runPipeline({iconvArgs}, "/dev/null", "/dev/null");
    if (z.status != 0) std::fprintf(stderr, "zeraf exited with status %d\n", z.status);
    if (c.status != 0) std::fprintf(stderr, "iconv exited with status %d\n", c.status);
    if (z.seconds < bestZeraf.seconds) bestZeraf = z;
    if (c.seconds < bestIconv.seconds) bestIconv = c;
    if (z.peakKb > bestZeraf.peakKb) bestZeraf.peakKb = z.peakKb;
  }
  std::printf("zeraf: %8.1f MB/s  (%.3f s, peak memory %.1f MB)\n", mb / bestZeraf.seconds, bestZeraf.seconds,
              bestZeraf.peakKb / 1024.0);
  std::printf("iconv: %8.1f MB/s  (%.3f s, peak memory %.1f MB)\n", mb / bestIconv.seconds, bestIconv.seconds,
              bestIconv.peakKb / 1024.0);
  std::printf("zeraf / iconv: %.2f\n", bestIconv.seconds / bestZeraf.seconds);
}

}  // namespace

int main(int argc, char** argv) {
  const BenchArgs args = readBenchArgs(argc, argv, 40, 3);
  const size_t megabytes = args.megabytes;
  const int rounds = args.rounds;
  const std::string& zeraf = args.zeraf;
  const std::vector<std::string>& options = args.zerafOptions;

  const std::string path = temporaryPath("zeraf-bench");
  const size_t size = writeGeneratedText(path, megabytes << 20);
  if (size == 0) return 1;
  const double mb = static_cast<double>(size) / (1 << 20);

  // The same text in UTF-8, converted by iconv, for the run through the
  // UTF-8 layer.
  const std::string utf8Path = path + ".utf8";
  if (runPipeline({{"iconv", "-f", "SHIFT_JIS", "-t", "UTF-8", path}}, "/dev/null", utf8Path).status != 0) {
    std::fprintf(stderr, "iconv could not convert the text to UTF-8\n");
    return 1;
  }

  std::printf("input: %.1f MB of Shift JIS text, best of %d rounds\n", mb, rounds);
  compare(zeraf, options, {}, path, {"iconv", "-f", "SHIFT_JIS", "-t", "EUC-JP", path}, mb, rounds);
  std::printf("\nthe same text in UTF-8 (%.1f MB), zeraf -J utf8 beside iconv to Shift JIS\n",
              static_cast<double>(fileSize(utf8Path)) / (1 << 20));
  compare(zeraf, options, {"-J", "utf8"}, utf8Path, {"iconv", "-f", "UTF-8", "-t", "SHIFT_JIS", utf8Path}, mb,
          rounds);
  unlink(path.c_str());
  unlink(utf8Path.c_str());
  return 0;
}
