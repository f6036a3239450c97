#include "tests/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

std::string builtProgram(const char* name) { return std::string(ZERA_BINARY_DIR) + "/" + name; }

std::string sourcePath(const std::string& relative) { return std::string(ZERA_SOURCE_DIR) + "/" + relative; }

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const ProgramOptions& options) {
  // A program that exits without reading all its input must not kill us.
  signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) return {};
  int terminal = -1;
  if (options.inputIsTerminal || options.outputIsTerminal) {
    terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) return {};
  }
  pid_t pid = fork();
  if (pid == 0) {
    if (terminal >= 0) {
      setsid();
      int slave = open(ptsname(terminal), O_RDWR);
      if (slave < 0) _exit(126);
      if (options.inputIsTerminal) dup2(slave, in[0]);
      if (options.outputIsTerminal) dup2(slave, out[1]);
    }
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(126);
    for (const std::string& e : options.environment) putenv(strdup(e.c_str()));
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execve(program.c_str(), argv.data(), environ);
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // Control-D at the start of a line: a program reading the terminal meets
  // the end of its input instead of waiting for a user.
  if (options.inputIsTerminal && write(terminal, "\x04", 1) != 1) return {};
  ProgramRun run;
  size_t written = 0;
  if (options.input.empty()) {
    close(in[1]);
    in[1] = -1;
  }
  if (in[1] >= 0) fcntl(in[1], F_SETFL, O_NONBLOCK);
  bool outOpen = true, errOpen = true;
  while (outOpen || errOpen) {
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
    if (!outOpen) fds[0].fd = -1;
    if (!errOpen) fds[1].fd = -1;
    if (poll(fds, 3, -1) < 0 && errno != EINTR) break;
    char buffer[65536];
    if (fds[0].revents) {
      ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n > 0) run.out.append(buffer, n);
      else if (n == 0 || errno != EINTR) outOpen = false;
    }
    if (fds[1].revents) {
      ssize_t n = read(err[0], buffer, sizeof buffer);
      if (n > 0) run.err.append(buffer, n);
      else if (n == 0 || errno != EINTR) errOpen = false;
    }
    if (in[1] >= 0 && fds[2].revents) {
      ssize_t n = write(in[1], options.input.data() + written, options.input.size() - written);
      if (n > 0) written += n;
      if (n < 0 || written == options.input.size()) {
        close(in[1]);
        in[1] = -1;
      }
    }
  }
  if (in[1] >= 0) close(in[1]);
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (terminal >= 0) close(terminal);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

namespace {
struct ScratchDirectories {
  std::vector<std::string> paths;
  ~ScratchDirectories() {
    for (const std::string& p : paths) {
      std::string command = "rm -rf '" + p + "'";
      if (std::system(command.c_str()) != 0) continue;
    }
  }
};
}  // namespace

std::string makeScratchDirectory() {
  static ScratchDirectories all;
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/zera-test-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return {};
  all.paths.push_back(pattern);
  return pattern;
}

std::string writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
