#include "platform/outside_command.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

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
