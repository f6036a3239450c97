#include "platform/outside_command.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/devices.h"
#include "platform/raw_copy.h"

extern char** environ;

namespace {

constexpr char kShell[] = "/bin/sh";

}  // namespace

const char* pagerCommand() {
  const char* text = std::getenv("PAGER");
  if (text == nullptr) return nullptr;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p != ' ' && *p != '\t') return text;
  }
  return nullptr;
}

int runCommandOnFile(const char* command, const char* fileName) {
  // The name is the script's first positional parameter, expanded inside
  // double quotes: one word, no globbing, no command substitution.
  const std::string script = std::string(command) + " \"$1\"";
  const std::string argument = fileName[0] == '-' ? std::string("./") + fileName : std::string(fileName);
  char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(script.c_str()),
                  const_cast<char*>("sh"), const_cast<char*>(argument.c_str()), nullptr};

  // As system() does: the keys that signal the terminal's foreground group
  // are meant for the command; this program ignores them until it is back.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction savedInterrupt {};
  struct sigaction savedQuit {};
  sigaction(SIGINT, &ignore, &savedInterrupt);
  sigaction(SIGQUIT, &ignore, &savedQuit);

  int status = -1;
  const pid_t child = fork();
  if (child == 0) {
    sigaction(SIGINT, &savedInterrupt, nullptr);
    sigaction(SIGQUIT, &savedQuit, nullptr);
    execve(kShell, argv, environ);
    _exit(127);
  }
  int error = errno;
  if (child > 0) {
    while (waitpid(child, &status, 0) < 0) {
      if (errno != EINTR) {
        error = errno;
        status = -1;
        break;
      }
    }
  }
  sigaction(SIGINT, &savedInterrupt, nullptr);
  sigaction(SIGQUIT, &savedQuit, nullptr);
  errno = error;
  return status;
}

pid_t spawnProgram(char* const* argv, int input, int output, int errors) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, 0);
  if (output < 0)
    posix_spawn_file_actions_addopen(&actions, 1, kNullDevicePath, O_WRONLY, 0);
  else
    posix_spawn_file_actions_adddup2(&actions, output, 1);
  posix_spawn_file_actions_adddup2(&actions, errors, 2);
  pid_t child = -1;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    errno = spawned;
    return -1;
  }
  return child;
}

int waitForChild(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

namespace {

// The start of what the open temporary file errorsFd holds.
std::string keptErrors(int errorsFd) {
  std::string kept(kKeptErrorBytes, '\0');
  const long n = readFileStart(errorsFd, kept.data(), kept.size());
  kept.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return kept;
}

}  // namespace

int runProgramReadingOutput(const std::vector<std::string>& args, int input,
                            const std::function<void(const unsigned char*, size_t)>& take, std::string* errors) {
  errors->clear();
  // Standard error goes to a file, so that neither it nor the output pipe
  // can fill up while the other is read.
  const int errorsFd = openTemporaryFile();
  if (errorsFd < 0) return -1;
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) < 0) {
    const int error = errno;
    ::close(errorsFd);
    errno = error;
    return -1;
  }
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const pid_t child = spawnProgram(argv.data(), input, pipeFds[1], errorsFd);
  const int spawnError = errno;
  ::close(pipeFds[1]);
  if (child < 0) {
    ::close(pipeFds[0]);
    ::close(errorsFd);
    errno = spawnError;
    return -1;
  }

  int readError = 0;
  unsigned char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n > 0) {
      take(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      readError = errno;
      break;
    }
  }
  ::close(pipeFds[0]);
  const int status = waitForChild(child);
  const int waitError = errno;
  *errors = keptErrors(errorsFd);
  ::close(errorsFd);
  if (status < 0 || readError != 0) {
    errno = status < 0 ? waitError : readError;
    return -1;
  }
  return status;
}
