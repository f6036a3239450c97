/*
 * Runs a private cupsd as a child process for tests, with all of its configuration, spool, logs
 * and job output kept under one temporary directory. start builds that directory (config files,
 * ServerBin links to the stock programs, the filter under test, a jobfile backend) and then waits
 * for the server's socket; it must succeed before queues are added or clients run. Clients reach
 * the server through clientEnvironment, and jobs are followed by reading the server's error_log
 * for each job's end line. stop, also run by the destructor, ends the server and deletes the
 * directory.
 */
#include "tests/cups_server.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>


namespace fs = std::filesystem;

namespace {

// cupsd is run with -f so that it stays in the foreground; the forked child is then the server
// itself, and stop can signal and reap it by pid_.
constexpr const char kCupsd[] = "/usr/sbin/cupsd";
// Where Debian keeps CUPS' backends, filters and helpers.
constexpr const char kStockServerBin[] = "/usr/lib/cups";

// How long the server may take to answer, and a job to end: far beyond what
// either takes, only so that a lost job fails the test instead of hanging it.
constexpr auto kStartDeadline = std::chrono::seconds(20);
// Job waits poll the error_log every kPollInterval, or every ten intervals when several jobs are
// awaited at once.
constexpr auto kJobDeadline = std::chrono::seconds(60);
constexpr auto kStopDeadline = std::chrono::seconds(20);
constexpr auto kPollInterval = std::chrono::milliseconds(20);

// A free TCP port on 127.0.0.1, or 0.
int freePort() {
  // Binding with port 0 lets the kernel choose a free port, which getsockname then reads back; the
  // socket is closed before cupsd opens the port.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  close(fd);
  return port;
}

// True once a stream connection to the server's Unix socket succeeds; the connection is closed at
// once, since it only tests readiness.
bool answersOn(const std::string& socketPath) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

// A client program of CUPS by its name.
std::string clientPath(const std::string& name) {
  // When none of these directories holds an executable of that name, the bare name is returned
  // unchanged.
  for (const char* dir : {"/usr/bin/", "/usr/sbin/", "/bin/", "/sbin/"}) {
    const std::string path = dir + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return name;
}

// The jobfile backend: with no arguments CUPS asks which devices it finds
// (none); a job comes on standard input, or as the file of argument 6, and
// is kept as <directory of the URI>/<job id>, whole once it is there.
constexpr const char kJobFileBackend[] =
    "#!/bin/sh\n"
    "[ $# -eq 0 ] && exit 0\n"
    "dir=${DEVICE_URI#jobfile://}\n"
    "[ $# -ge 6 ] && exec < \"$6\"\n"
    "cat > \"$dir/$1.part\" && mv \"$dir/$1.part\" \"$dir/$1\"\n";

// Links every program of the stock directory into ours.
void linkStockPrograms(const fs::path& stock, const fs::path& ours) {
  // Errors are collected in error and ignored, so a missing stock directory or an existing link
  // leaves the rest of the links in place.
  std::error_code error;
  fs::create_directories(ours, error);
  for (const fs::directory_entry& entry : fs::directory_iterator(stock, error))
    fs::create_symlink(entry.path(), ours / entry.path().filename(), error);
}

}  // namespace

PrivateCupsServer::~PrivateCupsServer() { stop(); }

std::string PrivateCupsServer::unavailableBecause() {
  // An empty string means the server can run; any other string is the reason given to GTEST_SKIP.
  if (geteuid() != 0) return "a private cupsd must start as root to run its filters as the lp user";
  if (access(kCupsd, X_OK) != 0) return "no cupsd at /usr/sbin/cupsd: scripts/deps.sh installs cups-daemon";
  if (access(clientPath("lp").c_str(), X_OK) != 0) return "no lp: scripts/deps.sh installs cups-client";
  return "";
}

bool PrivateCupsServer::start(const std::string& filter, const char* logLevel) {
  char pattern[] = "/tmp/zera-cups-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    failure_ = std::string("mkdtemp: ") + std::strerror(errno);
    return false;
  }
  dir_ = pattern;
  // The lp user runs the filters and must reach the spool and ServerBin.
  chmod(dir_.c_str(), 0755);
  // The client and home directories stay empty; clientEnvironment points CUPS_SERVERROOT and HOME
  // there, so clients read no system-wide or user client settings.
  for (const char* sub : {"conf/ppd", "log", "spool/tmp", "cache", "state", "client", "home"})
    fs::create_directories(dir_ + "/" + sub);

  const fs::path serverBin = dir_ + "/bin";
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(kStockServerBin, error))
    if (entry.is_directory()) linkStockPrograms(entry.path(), serverBin / entry.path().filename());
  fs::create_directories(serverBin / "filter");
  const fs::path ourFilter = serverBin / "filter" / "texttolips";
  // The stock filter directory is linked program by program, so a texttolips link may already be
  // there, and copy_file does not overwrite an existing file.
  fs::remove(ourFilter, error);
  if (!fs::copy_file(filter, ourFilter, error)) {
    failure_ = "cannot copy " + filter + ": " + error.message();
    return false;
  }
  // CUPS runs no filter that others may change.
  fs::permissions(ourFilter, fs::perms(0755), error);
  // A backend that others may read runs as the lp user, who writes the jobs.
  const fs::path backend = serverBin / "backend" / "jobfile";
  writeFile(backend.string(), kJobFileBackend);
  fs::permissions(backend, fs::perms(0755), error);
  // The backend runs as lp and writes each job here, so the directory is writable by everyone.
  fs::create_directories(dir_ + "/jobs");
  fs::permissions(dir_ + "/jobs", fs::perms(0777), error);

  const int port = freePort();
  // Allow all, together with an empty deny,allow policy and no authentication, lets lpadmin and lp
  // act on the server without credentials.
  writeFile(dir_ + "/conf/cupsd.conf",
            "LogLevel " + std::string(logLevel) + "\n"
            "MaxLogSize 0\n"
            "Listen 127.0.0.1:" + std::to_string(port) + "\n"
            "Listen " + dir_ + "/cups.sock\n"
            "Browsing No\n"
            "BrowseLocalProtocols none\n"
            "WebInterface No\n"
            "DefaultAuthType None\n"
            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
  writeFile(dir_ + "/conf/cups-files.conf",
            "User lp\n"
            "Group lp\n"
            "SystemGroup root\n"
            "ServerRoot " + dir_ + "/conf\n"
            "ServerBin " + dir_ + "/bin\n"
            "AccessLog " + dir_ + "/log/access_log\n"
            "ErrorLog " + dir_ + "/log/error_log\n"
            "PageLog " + dir_ + "/log/page_log\n"
            "CacheDir " + dir_ + "/cache\n"
            "StateDir " + dir_ + "/state\n"
            "RequestRoot " + dir_ + "/spool\n"
            "TempDir " + dir_ + "/spool/tmp\n"
            "FileDevice Yes\n");

  const std::string conf = dir_ + "/conf/cupsd.conf";
  const std::string files = dir_ + "/conf/cups-files.conf";
  const std::string output = dir_ + "/log/cupsd.out";
  // The child writes its stdout and stderr to cupsd.out; if chdir or exec fails it exits with 126
  // or 127, which the wait loop below reports with that file.
  pid_ = fork();
  if (pid_ == 0) {
    // From /, so that nothing of the test's directory is held or read.
    if (chdir("/") != 0) _exit(126);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
    }
    execl(kCupsd, "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid_ < 0) {
    failure_ = std::string("fork: ") + std::strerror(errno);
    return false;
  }

  const auto deadline = std::chrono::steady_clock::now() + kStartDeadline;
  while (!answersOn(dir_ + "/cups.sock")) {
    int status = 0;
    // If cupsd has already exited, pid_ is cleared so that stop does not signal a reaped pid.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      failure_ = "cupsd ended at its start: " + readFile(output) + logTail();
      return false;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      failure_ = "cupsd did not answer on its socket: " + logTail();
      return false;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

void PrivateCupsServer::stop() {
  // SIGTERM first, so cupsd can shut down by itself; if it is still running after kStopDeadline,
  // SIGKILL and a blocking wait follow.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopDeadline;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(kPollInterval);
    }
    pid_ = -1;
  }
  if (!dir_.empty()) {
    std::error_code error;
    fs::remove_all(dir_, error);
    dir_.clear();
  }
}

std::vector<std::string> PrivateCupsServer::clientEnvironment() const {
  // CUPS_SERVER names the Unix socket, so clients never use the TCP port.
  return {"CUPS_SERVER=" + dir_ + "/cups.sock", "CUPS_SERVERROOT=" + dir_ + "/client", "HOME=" + dir_ + "/home"};
}

ProgramRun PrivateCupsServer::client(const std::vector<std::string>& args) const {
  return runProgram(clientPath(args[0]), args, {.environment = clientEnvironment()});
}

ProgramRun PrivateCupsServer::addQueue(const std::string& name, const std::string& ppdPath) const {
  // -E enables the queue and lets it accept jobs; its device is the file that deviceFile names,
  // rewritten by each job.
  return client({"lpadmin", "-p", name, "-E", "-v", "file://" + deviceFile(name), "-P", ppdPath});
}

std::string PrivateCupsServer::deviceFile(const std::string& name) const { return dir_ + "/" + name + ".out"; }

ProgramRun PrivateCupsServer::addJobFileQueue(const std::string& name, const std::string& ppdPath) const {
  // Every jobfile queue shares the jobs directory; jobs are kept apart by their ids, which the
  // server gives out across all its queues.
  return client({"lpadmin", "-p", name, "-E", "-v", "jobfile://" + dir_ + "/jobs", "-P", ppdPath});
}

std::string PrivateCupsServer::jobFile(int id) const { return dir_ + "/jobs/" + std::to_string(id); }

namespace {

// How job id ended by the log, or "" while it has not.
std::string outcomeInLog(const std::string& log, int id) {
  // The closing "] " keeps the ids apart: "[Job 1] " does not match inside "[Job 12] Job
  // completed".
  const std::string job = "[Job " + std::to_string(id) + "] ";
  if (log.find(job + "Job completed") != std::string::npos) return "completed";
  if (log.find(job + "Job stopped") != std::string::npos || log.find(job + "Job aborted") != std::string::npos)
    return "stopped";
  return "";
}

}  // namespace

std::string PrivateCupsServer::waitForJob(int id) const {
  // A single job is awaited for kJobDeadline and polled at the shorter interval.
  return waitForJobs({id}, std::chrono::duration_cast<std::chrono::seconds>(kJobDeadline))[0];
}

std::vector<std::string> PrivateCupsServer::waitForJobs(const std::vector<int>& ids,
                                                        std::chrono::seconds deadline) const {
  // An outcome is looked up only while it is still empty, so a job found to have ended is not
  // searched for again.
  std::vector<std::string> outcomes(ids.size());
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    const std::string log = readFile(dir_ + "/log/error_log");
    bool pending = false;
    for (size_t i = 0; i < ids.size(); ++i) {
      if (outcomes[i].empty()) outcomes[i] = outcomeInLog(log, ids[i]);
      pending = pending || outcomes[i].empty();
    }
    if (!pending) return outcomes;
    if (std::chrono::steady_clock::now() > end) break;
    std::this_thread::sleep_for(ids.size() > 1 ? 10 * kPollInterval : kPollInterval);
  }
  // Jobs with no end line by the deadline are reported as "timed out", so a lost job fails the
  // test rather than hanging it.
  for (std::string& outcome : outcomes)
    if (outcome.empty()) outcome = "timed out";
  return outcomes;
}

std::string PrivateCupsServer::logTail() const {
  const std::string log = readFile(dir_ + "/log/error_log");
  size_t from = log.size();
  // from stops on the 40th newline from the end, and a final newline counts as one of those 40:
  // for a log "a\nb\nc\n" with a limit of 2 the result would be "\nc\n", so a log that ends in a
  // newline gives its last 39 lines.
  for (int lines = 0; from > 0 && lines < 40; --from)
    if (log[from - 1] == '\n') ++lines;
  return "\n--- error_log, last lines ---\n" + log.substr(from);
}
