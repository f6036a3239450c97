// A private CUPS server for end-to-end tests of print queues.
//
// Everything lives in one temporary directory (mode 0755, so that the lp
// user the server runs filters as reaches it): cupsd.conf listening on
// 127.0.0.1 and on a socket there, with no browsing, web interface or
// authentication; cups-files.conf with every path under the directory and
// file: devices allowed; a ServerBin holding a copy of our filter beside
// links to the installed backends, filters and helpers. cupsd runs as a
// child in the foreground, started from /, and is stopped by its pid.
// Clients (lp, lpadmin) reach it through CUPS_SERVER and read no
// configuration of this machine's user.
#pragma once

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
  // starts it. Returns false, with failure() telling why, when it does not
  // answer on its socket in time.
  bool start(const std::string& filter);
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

  // Waits until the server logs the end of job id: returns "completed", or
  // "stopped" (a filter failed), or "timed out" after a deadline that no
  // job of a test comes near, so that a lost job fails instead of hanging.
  std::string waitForJob(int id) const;

  // The last lines of the server's log, for failure messages.
  std::string logTail() const;

 private:
  void stop();

  std::string dir_;
  std::string failure_;
  int pid_ = -1;
};
