// A private CUPS server for end-to-end tests of print queues.
//
// Everything lives in one temporary directory (mode 0755, so that the lp
// user the server runs filters as reaches it): cupsd.conf listening on
// 127.0.0.1 and on a socket there, with no browsing, web interface or
// authentication; cups-files.conf with every path under the directory and
// file: devices allowed; a ServerBin holding a copy of our filter and a
// backend of our own (jobfile: each job in a file of its own, named by its
// job id) beside links to the installed backends, filters and helpers; the
// log is never rotated. cupsd runs as a
// child in the foreground, started from /, and is stopped by its pid.
// Clients (lp, lpadmin) reach it through CUPS_SERVER and read no
// configuration of this machine's user.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tests/run_program.h"

class PrivateCupsServer {
 public:
  PrivateCupsServer() = default;
  ~PrivateCupsServer();
  PrivateCupsServer(const PrivateCupsServer&) = delete;
  PrivateCupsServer& operator=(const PrivateCupsServer&) = delete;

  // Why the server cannot run on this machine (not root, no cupsd), or empty.
  static std::string unavailableBecause();

  // Sets the server up with filter (a built program) in its ServerBin and
  // starts it, logging at logLevel (cupsd.conf's LogLevel). Returns false,
  // with failure() telling why, when it does not answer on its socket in
  // time.
  bool start(const std::string& filter, const char* logLevel = "debug");
  const std::string& failure() const { return failure_; }

  // The environment a client needs to reach this server, "NAME=value" each.
  std::vector<std::string> clientEnvironment() const;

  // Runs a client program (lp, lpadmin ...) against this server.
  ProgramRun client(const std::vector<std::string>& args) const;

  // Adds a queue with the PPD at ppdPath writing to its own file: device,
  // enabled and accepting jobs. Returns lpadmin's run.
  ProgramRun addQueue(const std::string& name, const std::string& ppdPath) const;

  // The device file of queue name.
  std::string deviceFile(const std::string& name) const;

  // Adds a queue like addQueue whose device keeps every job in a file of
  // its own, jobFile(id).
  ProgramRun addJobFileQueue(const std::string& name, const std::string& ppdPath) const;
  std::string jobFile(int id) const;

  // Waits until the server logs the end of job id: returns "completed", or
  // "stopped" (a filter failed), or "timed out" after a deadline that no
  // job of a test comes near, so that a lost job fails instead of hanging.
  std::string waitForJob(int id) const;

  // Waits until every job of ids has ended, or deadline has passed; the
  // outcome of each, in order, as waitForJob tells it.
  std::vector<std::string> waitForJobs(const std::vector<int>& ids, std::chrono::seconds deadline) const;

  // The last lines of the server's log, for failure messages.
  std::string logTail() const;

 private:
  void stop();

  std::string dir_;
  std::string failure_;
  int pid_ = -1;
};
