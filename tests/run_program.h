// Runs a built program of this project as a user would, for end-to-end tests.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
  int status = -1;     // exit status, or 128 + signal
  std::string out;     // standard output
  std::string err;     // standard error
};

struct ProgramOptions {
  std::string input;                      // fed to standard input
  std::vector<std::string> environment;   // "NAME=value" added to the environment
  std::string directory;                  // working directory, when not empty
  // Standard input is a terminal (a pty) on which end of input is typed
  // right away; standard output is a terminal whose output is not kept.
  bool inputIsTerminal = false;
  bool outputIsTerminal = false;
};

// Path of a program built with the tests ("zeraf", "zera").
std::string builtProgram(const char* name);

// Path of a file under the source tree.
std::string sourcePath(const std::string& relative);

// Runs program with args (args[0] is the program's name as started) and waits.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const ProgramOptions& options = {});

// A fresh empty directory for one test; removed when the process ends.
std::string makeScratchDirectory();

// Writes bytes to path; returns path.
std::string writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
