#include "platform/terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/cell_grid.h"
#include "platform/screen_painter.h"

namespace {

// Alternate screen on (the user's screen is kept and comes back at the end).
constexpr char kEnterProgramScreen[] = "\x1b[?1049h";
// Attributes off, cursor shown, the user's screen back.
constexpr char kLeaveProgramScreen[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

int console = -1;
int savedStandard[2] = {-1, -1};  // duplicates of descriptors 0 and 1
termios foundModes;
bool haveFoundModes = false;
bool wantProgramMode = false;  // what the program asked for; a stop suspends it
volatile sig_atomic_t programMode = 0;
volatile sig_atomic_t resumed = 0;

PaintedScreen painted;
std::string paintBuffer;

constexpr int kFatalSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// Async-signal-safe: write() only.
void writeAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Async-signal-safe: leaves program mode from a signal handler or at exit.
void leaveProgramModeNow() {
  if (!programMode) return;
  programMode = 0;
  writeAll(console, kLeaveProgramScreen, sizeof kLeaveProgramScreen - 1);
  tcsetattr(console, TCSADRAIN, &foundModes);
}

void enterProgramModeNow() {
  if (programMode || !haveFoundModes) return;
  termios raw = foundModes;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(console, TCSADRAIN, &raw) != 0) return;
  writeAll(console, kEnterProgramScreen, sizeof kEnterProgramScreen - 1);
  painted.valid = false;
  programMode = 1;
}

void onFatalSignal(int signalNumber) {
  const int error = errno;
  leaveProgramModeNow();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);  // delivered with the default action once this returns
  errno = error;
}

void onStopSignal(int) {
  const int error = errno;
  const bool wasOn = programMode;
  leaveProgramModeNow();
  signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);  // stops here until continued
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, nullptr);
  if (wasOn) resumed = 1;
  errno = error;
}

// Continued after a stop by someone else, or resized: the key wait wakes up
// and the next sync repaints.
void onWakeSignal(int signalNumber) {
  if (signalNumber == SIGCONT) resumed = 1;
}

void installHandler(int signalNumber, void (*handler)(int), bool onlyOverDefault) {
  struct sigaction old {};
  if (sigaction(signalNumber, nullptr, &old) != 0) return;
  if (onlyOverDefault && (old.sa_flags & SA_SIGINFO || old.sa_handler != SIG_DFL)) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, nullptr);
}

void leaveProgramModeAtExit() { leaveProgramModeNow(); }

}  // namespace

// The sanitizers' runtime, when the program is built with one: it reports a
// crash itself (its own SIGSEGV handler) and ends the process without exit
// handlers, but calls this function's callback first.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

void takeBackProgramMode() {
  if (!resumed) return;
  resumed = 0;
  if (wantProgramMode) enterProgramModeNow();
  painted.valid = false;
}

void ringBellNow() {
  if (programMode) writeAll(console, "\a", 1);
}

DecodingKeySource keys(-1);

}  // namespace

int openConsole() {
  if (console >= 0) return 0;
  console = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (console < 0) console = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (console < 0) return -1;
  keys.setFd(console);
  keys.beforeWait = syncTerminal;
  keys.bell = ringBellNow;
  return 0;
}

int consoleFd() { return console; }

int redirectStandardStreams() {
  for (int fd = 0; fd < 2; ++fd) {
    if (isatty(fd) || savedStandard[fd] >= 0) continue;
    savedStandard[fd] = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (savedStandard[fd] < 0 && errno != EBADF) return -1;  // a closed descriptor has nothing to keep
    if (dup2(console, fd) < 0) return -1;
  }
  return 0;
}

int restoreStandardStreams() {
  for (int fd = 0; fd < 2; ++fd) {
    if (savedStandard[fd] < 0) continue;
    if (dup2(savedStandard[fd], fd) < 0) return -1;
    close(savedStandard[fd]);
    savedStandard[fd] = -1;
  }
  return 0;
}

void saveTerminalModes() {
  if (haveFoundModes || console < 0) return;
  if (tcgetattr(console, &foundModes) != 0) return;
  haveFoundModes = true;
  if (foundModes.c_cc[VERASE] != _POSIX_VDISABLE) keys.decoder.eraseByte = foundModes.c_cc[VERASE];
  std::atexit(leaveProgramModeAtExit);
  if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(leaveProgramModeAtExit);
  for (int signalNumber : kFatalSignals) installHandler(signalNumber, onFatalSignal, true);
  installHandler(SIGTSTP, onStopSignal, true);
  installHandler(SIGCONT, onWakeSignal, false);
  installHandler(SIGWINCH, onWakeSignal, false);
}

void setProgramMode(bool on) {
  wantProgramMode = on;
  if (on) {
    enterProgramModeNow();
    syncTerminal();
  } else {
    leaveProgramModeNow();
  }
}

bool inProgramMode() { return programMode; }

bool readTerminalSize(int& columns, int& lines) {
  winsize size{};
  if (console < 0 || ioctl(console, TIOCGWINSZ, &size) != 0) return false;
  columns = size.ws_col;
  lines = size.ws_row;
  return true;
}

bool readTerminalPixels(int& width, int& height) {
  winsize size{};
  if (console < 0 || ioctl(console, TIOCGWINSZ, &size) != 0 || size.ws_xpixel == 0 || size.ws_ypixel == 0)
    return false;
  width = size.ws_xpixel;
  height = size.ws_ypixel;
  return true;
}

void syncTerminal() {
  takeBackProgramMode();
  if (!programMode) return;
  int columns = screen.columns;
  int lines = screen.lines;
  if (!readTerminalSize(columns, lines) || columns <= 0 || lines <= 0) {
    columns = screen.columns;
    lines = screen.lines;
  }
  paintBuffer.clear();
  paintScreen(screen, columns, lines, painted, paintBuffer);
  writeAll(console, paintBuffer.data(), paintBuffer.size());
}

void ringTerminalBell() { ringBellNow(); }

DecodingKeySource& terminalKeySource() { return keys; }
