// zeraf, the filter: prints the text files named on its command line, or its
// standard input, as one LIPS job.
#pragma once

// The name the program was started by, after its last '/'; the prefix of
// every message.
extern const char* programName;

// Writes the usage text to standard error and ends the program with status.
[[noreturn]] void printUsage(int status);

// The filter's error exit: errno's text after the program name, a bell, the
// usage text; the status is the code (255 for a negative one).
[[noreturn]] void fatalError(int code);

// The whole program. Returns the exit status.
int runFilter(int argc, char** argv);

// Prints inputFile (opened from argv[firstFile], or standard input when
// firstFile is argc) and every further file of argv as one job: to the
// dry-run handle with -i, to the -N device, to the local printer when
// standard output is a terminal, else to standard output. Returns the exit
// status: 0, or the error number of a printer or output stream that failed
// during the job (reported on standard error). Fatal errors end the
// program.
int runPrintLoop(int argc, char** argv, int firstFile, bool outputIsConsole);
