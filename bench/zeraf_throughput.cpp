// Throughput of zeraf beside iconv on the same large Shift JIS text.
//
// Generates a text of kanji, kana, half-width katakana, ASCII and tabs, about
// 64 columns a line, then runs `zeraf FILE > /dev/null` and
// `iconv -f SHIFT_JIS -t EUC-JP FILE > /dev/null` in turn, several rounds,
// and reports the best MB/s of input of each and zeraf's peak memory.
//
//   zeraf_throughput [--mb N] [--rounds N] [--zeraf PATH] [-- zeraf options]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A small deterministic generator, so that every run measures the same text.
struct Random {
  uint64_t state = 0x9E3779B97F4A7C15ull;
  uint32_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state);
  }
  uint32_t below(uint32_t n) { return next() % n; }
};

// Appends one Shift JIS character of a random kind; returns its columns.
int appendCharacter(Random& r, std::string& out) {
  const uint32_t kind = r.below(100);
  if (kind < 45) {  // kanji of the first level, JIS rows 0x30..0x4E
    const int row = 0x30 + static_cast<int>(r.below(0x1F));
    const int cell = 0x21 + static_cast<int>(r.below(0x5E));
    // JIS to Shift JIS.
    int first = (row + 1) / 2 + (row <= 0x5E ? 0x70 : 0xB0);
    int second = (row & 1) ? cell + (cell >= 0x60 ? 0x20 : 0x1F) : cell + 0x7E;
    out += static_cast<char>(first);
    out += static_cast<char>(second);
    return 2;
  }
  if (kind < 70) {  // hiragana あ..ん
    out += static_cast<char>(0x82);
    out += static_cast<char>(0x9F + r.below(0x53));
    return 2;
  }
  if (kind < 75) {  // half-width katakana
    out += static_cast<char>(0xA6 + r.below(0x38));
    return 1;
  }
  if (kind < 77) {
    out += '\t';
    return 8;
  }
  if (kind < 85) {
    out += ' ';
    return 1;
  }
  out += static_cast<char>('a' + r.below(26));
  return 1;
}

// Writes about bytes of text to out a line at a time, so that this process
// stays small (a child inherits its peak memory). Returns the bytes written.
size_t generateText(size_t bytes, std::FILE* out) {
  Random r;
  size_t written = 0;
  std::string line;
  while (written < bytes) {
    line.clear();
    for (int columns = 0; columns < 64;) columns += appendCharacter(r, line);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
    written += line.size();
  }
  return written;
}

struct Measure {
  double seconds = 0;
  long peakKb = 0;
  int status = 0;
};

Measure runToNull(const std::vector<std::string>& args) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  Measure m;
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  m.peakKb = usage.ru_maxrss;
  m.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return m;
}

std::string besideThisProgram(const char* name) {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return name;
  self[n] = '\0';
  std::string dir(self);
  dir.resize(dir.rfind('/'));
  // bench/ sits inside the build tree; zeraf one level up.
  return dir + "/../" + name;
}

}  // namespace

int main(int argc, char** argv) {
  size_t megabytes = 40;
  int rounds = 3;
  std::string zeraf = besideThisProgram("zeraf");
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
    Measure z = runToNull(zerafArgs);
    Measure c = runToNull(iconvArgs);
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
