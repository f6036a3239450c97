#include "platform/key_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/terminal.h"

namespace {
KeySource* chosenSource = nullptr;
}

void setKeySource(KeySource* source) { chosenSource = source; }

KeySource& keySource() { return chosenSource != nullptr ? *chosenSource : terminalKeySource(); }

bool KeySource::windowSize(int& columns, int& lines) { return readTerminalSize(columns, lines); }

bool DecodingKeySource::takeWake() {
  if (wakeFd < 0) return false;
  bool woken = false;
  std::uint8_t buffer[kReadSize];
  while (read(wakeFd, buffer, sizeof buffer) > 0) woken = true;
  return woken;
}

int DecodingKeySource::readSome(int timeoutMs) {
  if (fd_ < 0) {
    errno = EBADF;
    return -1;
  }
  for (;;) {
    pollfd p[2] = {{fd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const int ready = poll(p, wakeFd >= 0 ? 2 : 1, timeoutMs);
    if (ready < 0 && errno == EINTR) return kInterrupted;  // a signal: let the caller look again
    if (ready < 0) return -1;
    if (ready == 0) return 0;
    if ((p[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) return kInterrupted;  // woken: the caller looks
    std::uint8_t buffer[kReadSize];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return kInterrupted;
    if (n < 0) return -1;
    if (n == 0) {
      errno = EIO;
      return -1;
    }
    for (ssize_t i = 0; i < n; ++i) decoder.feed(buffer[i]);
    ringBells();
    return static_cast<int>(n);
  }
}

int DecodingKeySource::nextKeystroke() {
  for (;;) {
    if (takeWake()) {
      // The terminal is brought up to date first (after a stop: program
      // mode taken back), so that whoever acts on the change draws on it.
      if (beforeWait != nullptr) beforeWait();
      decoder.queueSpecialKey(kScanWindowChanged);
    }
    if (decoder.hasKeystroke()) return decoder.take();
    if (beforeWait != nullptr) beforeWait();
    const bool partial = decoder.waiting();
    const int n = readSome(partial ? kEscapeWaitMs : -1);
    if (n == kInterrupted) continue;
    if (n < 0) {
      const int error = errno;
      decoder.timeout();  // what was complete still counts
      ringBells();
      if (decoder.hasKeystroke()) return decoder.take();
      errno = error;
      return -1;
    }
    if (n == 0 && partial) {
      decoder.timeout();
      ringBells();
    }
  }
}

void DecodingKeySource::discardTypedAhead() {
  decoder.dropKeystrokes();
  while (readSome(0) > 0) decoder.dropKeystrokes();
  decoder.dropKeystrokes();
}

void DecodingKeySource::ringBells() {
  while (decoder.bells > 0) {
    --decoder.bells;
    ++bellsRung;
    if (bell != nullptr) bell();
  }
  while (decoder.suspends > 0) {
    --decoder.suspends;
    if (suspend != nullptr) suspend();
  }
}
