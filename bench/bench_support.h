// Shared by the benchmarks: a deterministic Japanese text in Shift JIS, and
// the time and peak memory of programs run as children.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
inline int appendCharacter(Random& r, std::string& out) {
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

// Writes about `bytes` of text to out, lines of about 64 columns, a line at a
// time so that this process stays small (a child inherits its peak memory).
// Returns the bytes written.
inline size_t generateText(size_t bytes, std::FILE* out) {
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
  long peakKb = 0;  // of the largest child
  int status = 0;   // the first non-zero exit status, or 0
};

// Runs a pipeline of programs (each argv[0] found on PATH or given as a path),
// the first reading `input`, the last writing to `output`, and waits for all.
inline Measure runPipeline(const std::vector<std::vector<std::string>>& commands, const std::string& input,
                           const std::string& output) {
  auto start = std::chrono::steady_clock::now();
  std::vector<pid_t> children;
  int previous = open(input.c_str(), O_RDONLY);
  for (size_t i = 0; i < commands.size(); ++i) {
    int pipeEnds[2] = {-1, -1};
    bool last = i + 1 == commands.size();
    if (!last && pipe(pipeEnds) != 0) break;
    pid_t pid = fork();
    if (pid == 0) {
      int out = last ? open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644) : pipeEnds[1];
      dup2(previous, 0);
      dup2(out, 1);
      if (!last) close(pipeEnds[0]);
      std::vector<char*> argv;
      for (const std::string& a : commands[i]) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    children.push_back(pid);
    close(previous);
    if (!last) {
      close(pipeEnds[1]);
      previous = pipeEnds[0];
    }
  }
  Measure m;
  for (pid_t pid : children) {
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    if (usage.ru_maxrss > m.peakKb) m.peakKb = usage.ru_maxrss;
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (m.status == 0) m.status = code;
  }
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return m;
}

// A new empty file under $TMPDIR (else /tmp), named name-XXXXXX and suffix;
// empty when none can be made.
inline std::string temporaryPath(const char* name, const char* suffix = "") {
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + "-XXXXXX" + suffix;
  const int fd = mkstemps(path.data(), static_cast<int>(std::strlen(suffix)));
  if (fd >= 0) close(fd);
  return fd >= 0 ? path : std::string();
}

// Writes about bytes of generated text (generateText) to path. Returns what
// was written, or 0 after a message when the file cannot be written.
inline size_t writeGeneratedText(const std::string& path, size_t bytes) {
  std::FILE* out = path.empty() ? nullptr : std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    std::perror("temporary file");
    return 0;
  }
  const size_t size = generateText(bytes, out);
  if (std::fclose(out) != 0) {
    std::perror("write");
    return 0;
  }
  return size;
}

// The bytes of the file at path.
inline std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// What every benchmark takes on its command line:
//   --mb N          the size of the generated text in MB
//   --rounds N      how often each run is repeated (the best counts)
//   --zeraf PATH    the zeraf to measure (default: the one built here)
//   -- options...   options for zeraf
struct BenchArgs {
  size_t megabytes;
  int rounds;
  std::string zeraf;
  std::vector<std::string> zerafOptions;
};

inline std::string inBuildTree(const char* relative);

inline BenchArgs readBenchArgs(int argc, char** argv, size_t megabytes, int rounds) {
  BenchArgs a{megabytes, rounds, inBuildTree("zeraf"), {}};
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--mb") && i + 1 < argc) {
      a.megabytes = std::strtoul(argv[++i], nullptr, 10);
    } else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) {
      a.rounds = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--zeraf") && i + 1 < argc) {
      a.zeraf = argv[++i];
    } else if (!std::strcmp(argv[i], "--")) {
      a.zerafOptions.assign(argv + i + 1, argv + argc);
      break;
    }
  }
  return a;
}

// The path of a program built beside the benchmarks: bench/ sits inside the
// build tree, the programs one level up (zeraf) or in preview/ (zeraview).
inline std::string inBuildTree(const char* relative) {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return relative;
  self[n] = '\0';
  std::string dir(self);
  dir.resize(dir.rfind('/'));
  return dir + "/../" + relative;
}
