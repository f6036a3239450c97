// zeraf, the filter: prints the text files named on its command line, or its
// standard input, as one LIPS job.
#pragma once

#include <cstdio>

// The name the program was started by, after its last '/'; the prefix of
// every message.
extern const char* programName;

// Writes the usage text to out and ends the program with status.
[[noreturn]] void printUsage(std::FILE* out, int status);

// The filter's error exit. A job already begun is ended first
// (endJobBeforeExit), so that the printer is not left inside it; then
// "<program>: <what failed>: <errno's text>" on standard error, and after
// an error in the options a bell and the usage text. The status is the code
// (255 for a negative one).
[[noreturn]] void fatalError(int code);

// The whole program. Returns the exit status.
int runFilter(int argc, char** argv);

// True for the input name that stands for standard input: "-".
bool isStandardInputName(const char* name);

// Opens the input named name (standard input for "-"). Returns the path
// setInputFile takes: name, or null for standard input. A file that cannot
// be opened is a fatal error that names it.
const char* openInput(const char* name);

// Prints inputFile (opened from argv[firstFile], or standard input when
// firstFile is argc) and every further file of argv as one job: to the
// dry-run handle with -i, to the -N device, to the local printer when
// standard output is a terminal, else to standard output. Returns the exit
// status: 0, or the error number of a printer or output stream that failed
// during the job (reported on standard error). Fatal errors end the
// program.
int runPrintLoop(int argc, char** argv, int firstFile, bool outputIsConsole);

// Ends the job runPrintLoop has begun and not yet ended, if any: the job's
// end sequence, what the job has to say, the output sent and closed.
void endJobBeforeExit();
