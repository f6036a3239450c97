// Throughput of the preview, `zeraf FILE | zeraview - -o OUT.pdf`, beside
// paps, which lays out the same text in UTF-8 as PostScript (the paps of
// Debian 12 writes no PDF), on a large generated Japanese text.
//
// Reports for each the best time of several rounds as MB/s of the Shift JIS
// text, the pages it made, and the peak memory of its largest process.
//
//   preview_throughput [--mb N] [--rounds N] [-- zeraf options]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace {

// Occurrences of `word` in the file that are not followed by `notBefore`.
int countWord(const std::string& path, const std::string& word, char notBefore) {
  const std::string text = readAll(path);
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
    if (at + word.size() >= text.size() || text[at + word.size()] != notBefore) ++n;
  return n;
}

void report(const char* name, const Measure& m, double mb, int pages) {
  std::printf("%-18s %6.2f MB/s  %7.0f pages/s  (%.2f s, %d pages, peak memory %.1f MB)\n", name, mb / m.seconds,
              pages / m.seconds, m.seconds, pages, m.peakKb / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  const BenchArgs args = readBenchArgs(argc, argv, 4, 3);
  const size_t megabytes = args.megabytes;
  const int rounds = args.rounds;
  std::vector<std::string> zerafArgs = {args.zeraf};
  zerafArgs.insert(zerafArgs.end(), args.zerafOptions.begin(), args.zerafOptions.end());

  const std::string sjis = temporaryPath("preview-bench", ".txt");
  const std::string utf8 = temporaryPath("preview-bench", ".utf8.txt");
  const std::string pdf = temporaryPath("preview-bench", ".pdf");
  const std::string ps = temporaryPath("preview-bench", ".ps");
  const size_t size = writeGeneratedText(sjis, megabytes << 20);
  if (size == 0) return 1;
  if (runPipeline({{"iconv", "-f", "SHIFT_JIS", "-t", "UTF-8"}}, sjis, utf8).status != 0) {
    std::fprintf(stderr, "iconv failed\n");
    return 1;
  }
  const double mb = static_cast<double>(size) / (1 << 20);
  const double utf8Mb = static_cast<double>(readAll(utf8).size()) / (1 << 20);

  zerafArgs.push_back(sjis);
  const std::vector<std::string> zeraview = {inBuildTree("preview/zeraview"), "-", "-o", pdf};
  const std::vector<std::string> paps = {"paps", utf8};

  Measure bestPreview, bestPaps;
  bestPreview.seconds = bestPaps.seconds = 1e9;
  int status = 0;
  for (int round = 0; round < rounds; ++round) {
    Measure v = runPipeline({zerafArgs, zeraview}, "/dev/null", "/dev/null");
    Measure p = runPipeline({paps}, "/dev/null", ps);
    if (v.status != 0) std::fprintf(stderr, "zeraf | zeraview exited with status %d\n", status = v.status);
    if (p.status != 0) std::fprintf(stderr, "paps exited with status %d\n", status = p.status);
    if (v.seconds < bestPreview.seconds) bestPreview = v;
    if (p.seconds < bestPaps.seconds) bestPaps = p;
  }
  const int previewPages = countWord(pdf, "/Type /Page", 's');
  const int papsPages = countWord(ps, "%%Page:", 's');
  for (const std::string& path : {sjis, utf8, pdf, ps}) unlink(path.c_str());

  std::printf("input: %.1f MB of Shift JIS text (%.1f MB as UTF-8 for paps), best of %d rounds\n", mb, utf8Mb,
              rounds);
  report("zeraf | zeraview:", bestPreview, mb, previewPages);
  report("paps:", bestPaps, mb, papsPages);
  std::printf("preview / paps: %.2f (above 1: the preview is faster)\n", bestPaps.seconds / bestPreview.seconds);
  return status == 0 ? 0 : 1;
}
