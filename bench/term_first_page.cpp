// Time to the first page in the terminal: `zeraview --term JOB --pages 1`
// from its start until it has drawn the page and ended, in each way a
// terminal draws it (block characters, kitty, sixel and iTerm2 images, as
// TERM and TERM_PROGRAM choose them), on a terminal of 200 x 60 cells
// (COLUMNS and LINES; output to /dev/null). Once for a job of one page and
// once for a long one (the generated text), since the whole job is read to
// count its pages.
//
// Then, inside a running program with the fonts loaded, as zera draws on a
// key: the time to open the long job (openTermJob, one pass) and to draw its
// first and its last page (drawTermPage): a page flip.
//
// Reports the best of several rounds.
//
//   term_first_page [--mb N] [--rounds N] [--zeraf PATH] [-- zeraf options]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "preview/term_page.h"

namespace {

constexpr int kColumns = 200;
constexpr int kLines = 60;

struct Way {
  const char* name;
  const char* term;     // TERM
  const char* program;  // TERM_PROGRAM, or null
  TermGraphics graphics;
};

const Way kWays[] = {
    {"blocks", "xterm-256color", nullptr, TermGraphics::blocks},
    {"kitty", "xterm-kitty", nullptr, TermGraphics::kitty},
    {"sixel", "mlterm", nullptr, TermGraphics::sixel},
    {"iterm2", "xterm-256color", "iTerm.app", TermGraphics::iterm2},
};


// The best time of `rounds` runs of zeraview on `job` the way `way` draws.
Measure firstPage(const std::string& job, const Way& way, int rounds) {
  setenv("TERM", way.term, 1);
  if (way.program)
    setenv("TERM_PROGRAM", way.program, 1);
  else
    unsetenv("TERM_PROGRAM");
  Measure best;
  best.seconds = 1e9;
  for (int round = 0; round < rounds; ++round) {
    Measure m = runPipeline({{inBuildTree("preview/zeraview"), job, "--term", "--pages", "1"}}, "/dev/null",
                            "/dev/null");
    if (m.status != 0) std::fprintf(stderr, "zeraview --term exited with status %d\n", m.status);
    if (m.seconds < best.seconds) best = m;
  }
  return best;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best time of opening `bytes` as a job in this process.
double openJob(const std::string& bytes, int rounds, TermJob& job) {
  double best = 1e9;
  for (int round = 0; round < rounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    std::string error;
    if (openTermJob(bytes, {}, job, error) != 0) std::fprintf(stderr, "openTermJob: %s\n", error.c_str());
    best = std::min(best, secondsSince(start));
  }
  return best;
}

// The best time of drawing a page of an opened job in this process, fonts
// loaded: a page flip.
double pageFlip(const TermJob& job, int pageIndex, const Way& way, int rounds) {
  TermView view;
  view.columns = kColumns;
  view.rows = kLines - 1;
  view.kind.graphics = way.graphics;
  view.kind.colors = TermColors::truecolor;
  TermPage page;
  drawTermPage(job, pageIndex, view, page);  // loads the fonts
  double best = 1e9;
  for (int round = 0; round < rounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    if (drawTermPage(job, pageIndex, view, page) != 0) std::fprintf(stderr, "drawTermPage: %s\n", page.error.c_str());
    best = std::min(best, secondsSince(start));
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const BenchArgs args = readBenchArgs(argc, argv, 4, 5);
  const size_t megabytes = args.megabytes;
  const int rounds = args.rounds;
  const std::vector<std::string>& zerafOptions = args.zerafOptions;

  // A page of text and the long text, each as zeraf's job.
  const std::string shortText = temporaryPath("term-bench", ".txt");
  const std::string longText = temporaryPath("term-bench", ".txt");
  const std::string shortJob = temporaryPath("term-bench", ".lips");
  const std::string longJob = temporaryPath("term-bench", ".lips");
  if (writeGeneratedText(shortText, 3000) == 0 || writeGeneratedText(longText, megabytes << 20) == 0) return 1;
  for (const auto& [text, job] : {std::pair{shortText, shortJob}, std::pair{longText, longJob}}) {
    std::vector<std::string> zeraf = {args.zeraf};
    zeraf.insert(zeraf.end(), zerafOptions.begin(), zerafOptions.end());
    zeraf.push_back(text);
    if (runPipeline({zeraf}, "/dev/null", job).status != 0) {
      std::fprintf(stderr, "zeraf failed\n");
      return 1;
    }
  }
  TermJob longOpened, shortOpened;
  const double openLong = openJob(readAll(longJob), rounds, longOpened);
  openJob(readAll(shortJob), 1, shortOpened);

  setenv("COLUMNS", std::to_string(kColumns).c_str(), 1);
  setenv("LINES", std::to_string(kLines).c_str(), 1);
  std::printf("first page in the terminal: zeraview --term JOB --pages 1, %d x %d cells, best of %d rounds\n",
              kColumns, kLines, rounds);
  std::printf("  %-8s %14s %22s\n", "", (std::to_string(shortOpened.pageCount) + "-page job").c_str(),
              (std::to_string(longOpened.pageCount) + "-page job (" + std::to_string(megabytes) + " MB)").c_str());
  for (const Way& way : kWays) {
    Measure one = firstPage(shortJob, way, rounds);
    Measure many = firstPage(longJob, way, rounds);
    std::printf("  %-8s %12.3f s %20.3f s   (peak memory %.1f MB)\n", way.name, one.seconds, many.seconds,
                many.peakKb / 1024.0);
  }
  std::printf("in a running program, fonts loaded (as zera flips pages): the %d-page job opened in %.0f ms;\n"
              "a page drawn, the first and the last:\n",
              longOpened.pageCount, openLong * 1000);
  for (const Way& way : kWays)
    std::printf("  %-8s %12.1f ms %12.1f ms\n", way.name, pageFlip(longOpened, 0, way, rounds) * 1000,
                pageFlip(longOpened, longOpened.pageCount - 1, way, rounds) * 1000);
  for (const std::string& path : {shortText, longText, shortJob, longJob}) unlink(path.c_str());
  return 0;
}
