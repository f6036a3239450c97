// The local printer: the system's default print queue, or a file or device.
//
// A job's bytes go out unchanged (an LF stays a single LF). They are piped to
// `lp -s -o raw`, which picks the queue (LPDEST, PRINTER, or the server's
// default); when the environment variable ZERA_PRINTER names a path, they
// are written to that file or device instead.
//
// A printer that fails does not stop the job: the first failure is
// remembered, the bytes after it are dropped, and once the job has ended the
// front end calls finishLocalPrinter and reports what went wrong.
#pragma once

#include <cerrno>
#include <cstddef>

// The open printer and its output buffer. Only the functions below use it.
struct LocalPrinterPort {
  bool accepting = false;  // open and not failed
  size_t used = 0;
  unsigned char buffer[4096] = {};
};
extern LocalPrinterPort localPrinterPort;

// Starts a job on the local printer; a job still open is finished first.
// Returns 0, or -1 with errno set (the failure is remembered as well).
int openLocalPrinter();

// Sends the buffered bytes. Returns 0, or -1 after a failure.
int drainLocalPrinter();

// Sends one byte. Returns c (0..255), or -1 with errno ENODEV when the
// printer is not open or has failed; the byte is then lost.
inline int putLocalPrinterByte(int c) {
  LocalPrinterPort& port = localPrinterPort;
  if (port.used == sizeof port.buffer) drainLocalPrinter();
  if (!port.accepting) {
    errno = ENODEV;
    return -1;
  }
  port.buffer[port.used++] = static_cast<unsigned char>(c);
  return c & 0xFF;
}

// Ends the job: sends what is buffered, closes the pipe or file and waits for
// lp. Returns 0, or -1 with errno set when anything in this job failed. Does
// nothing (and returns 0) when no job is open and nothing failed.
int finishLocalPrinter();

// The remembered failure of the last job as a text for people
// ("lp exited with status 1", "/dev/usb/lp0: No such device"), or null.
const char* localPrinterFailure();

// When the last job failed, writes "<programName>: printer: <failure>" and a
// line feed to standard error and returns true.
bool reportLocalPrinterFailure(const char* programName);
