#include "platform/local_printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/devices.h"
#include "platform/outside_command.h"


LocalPrinterPort localPrinterPort;

namespace {

// What stands behind the port during one job, and how the job went.
struct PrinterJob {
  int fd = -1;                     // the pipe to lp, or the ZERA_PRINTER file
  pid_t lp = -1;                   // lp's process; -1 when printing to a file
  std::FILE* lpErrors = nullptr;   // what lp writes to its standard error
  struct sigaction savedPipeAction = {};
  char target[256] = {};           // "lp" or the path, for messages
  int error = 0;                   // errno of the first failure; 0 none
  char failure[512] = {};          // the first failure as a text
};

PrinterJob job;

// Remembers the first failure of the job and stops taking bytes.
void remember(int error, const char* format, ...) __attribute__((format(printf, 2, 3)));
void remember(int error, const char* format, ...) {
  localPrinterPort.accepting = false;
  localPrinterPort.used = 0;
  if (job.error != 0) return;
  job.error = error;
  va_list args;
  va_start(args, format);
  std::vsnprintf(job.failure, sizeof job.failure, format, args);
  va_end(args);
}

// Remembers errno as the failure of the target and returns -1 with it set.
int failWithErrno() {
  int error = errno;
  remember(error, "%s: %s", job.target, std::strerror(error));
  errno = error;
  return -1;
}

int openTargetFile(const char* path) {
  std::snprintf(job.target, sizeof job.target, "%s", path);
  do {
    job.fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (job.fd < 0 && errno == EINTR);
  return job.fd < 0 ? failWithErrno() : 0;
}

// Starts `lp -s -o raw` (silent: no request id; raw: the queue's filters
// leave the job alone) reading the job from a pipe, without a shell; lp
// chooses the queue from LPDEST, PRINTER or the server's default. Its
// standard output goes to the null device; its standard error is kept for
// the failure report, since a full-screen program cannot let it reach the
// terminal.
int startLp() {
  std::snprintf(job.target, sizeof job.target, "lp");
  job.lpErrors = std::tmpfile();
  if (job.lpErrors == nullptr) return failWithErrno();
  const int errorsFd = fileno(job.lpErrors);
  fcntl(errorsFd, F_SETFD, FD_CLOEXEC);
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) < 0) return failWithErrno();

  char lp[] = "lp", silent[] = "-s", option[] = "-o", raw[] = "raw";
  char* argv[] = {lp, silent, option, raw, nullptr};
  job.lp = spawnProgram(argv, pipeFds[0], -1, errorsFd);
  const int spawnError = errno;
  ::close(pipeFds[0]);
  if (job.lp < 0) {
    ::close(pipeFds[1]);
    errno = spawnError;
    return failWithErrno();
  }
  job.fd = pipeFds[1];
  // A queue that gives up early must not kill the program with SIGPIPE: the
  // write fails instead, and lp's exit status tells why.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &job.savedPipeAction);
  return 0;
}

// Waits for lp; a non-zero exit is the failure that explains any broken pipe
// before it, so it replaces that.
void waitForLp() {
  const int status = waitForChild(job.lp);
  const int waitError = errno;
  sigaction(SIGPIPE, &job.savedPipeAction, nullptr);
  job.lp = -1;

  char said[200] = {};
  if (job.lpErrors != nullptr) {
    std::rewind(job.lpErrors);
    if (std::fgets(said, sizeof said, job.lpErrors) == nullptr) said[0] = '\0';
    said[std::strcspn(said, "\n")] = '\0';
    std::fclose(job.lpErrors);
    job.lpErrors = nullptr;
  }
  if (status < 0) {
    errno = waitError;
    failWithErrno();
    return;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  if (job.error == EPIPE) job.error = 0;
  char ending[64];
  if (WIFEXITED(status))
    std::snprintf(ending, sizeof ending, "exited with status %d", WEXITSTATUS(status));
  else
    std::snprintf(ending, sizeof ending, "was ended by signal %d", WTERMSIG(status));
  remember(EIO, "lp %s%s%s", ending, said[0] ? ": " : "", said);
}

}  // namespace

int openLocalPrinter() {
  finishLocalPrinter();
  job.error = 0;
  job.failure[0] = '\0';
  localPrinterPort.used = 0;
  const char* path = std::getenv("ZERA_PRINTER");
  const int opened = (path != nullptr && path[0] != '\0') ? openTargetFile(path) : startLp();
  localPrinterPort.accepting = opened == 0;
  return opened;
}

int drainLocalPrinter() {
  LocalPrinterPort& port = localPrinterPort;
  size_t done = 0;
  while (port.accepting && done < port.used) {
    ssize_t n = ::write(job.fd, port.buffer + done, port.used - done);
    if (n >= 0)
      done += static_cast<size_t>(n);
    else if (errno != EINTR)
      return failWithErrno();
  }
  port.used = 0;
  return port.accepting ? 0 : -1;
}

int finishLocalPrinter() {
  if (job.fd >= 0) {
    if (localPrinterPort.accepting) drainLocalPrinter();
    if (::close(job.fd) < 0) failWithErrno();
    job.fd = -1;
  }
  if (job.lp > 0) waitForLp();
  if (job.lpErrors != nullptr) {
    std::fclose(job.lpErrors);
    job.lpErrors = nullptr;
  }
  localPrinterPort.accepting = false;
  localPrinterPort.used = 0;
  if (job.error == 0) return 0;
  errno = job.error;
  return -1;
}

const char* localPrinterFailure() { return job.error != 0 ? job.failure : nullptr; }

bool reportLocalPrinterFailure(const char* programName) {
  const char* failure = localPrinterFailure();
  if (failure == nullptr) return false;
  std::fprintf(stderr, "%s: printer: %s\n", programName, failure);
  return true;
}
