// Where keystrokes come from: the terminal, or a script in tests.
//
// A key source delivers keystroke bytes (see key_decoder.h): an ordinary key
// as its byte, a special key as 0 and its scan code.
#pragma once

#include "platform/key_decoder.h"

struct KeySource {
  virtual ~KeySource() = default;
  // The next keystroke byte, waiting for it; -1 with errno set when the
  // keyboard is gone (the terminal hung up).
  virtual int nextKeystroke() = 0;
  // Discards the keystrokes typed ahead.
  virtual void discardTypedAhead() = 0;
};

// The source readKey reads; nullptr puts the terminal back.
void setKeySource(KeySource* source);
KeySource& keySource();

// Keystrokes decoded from the bytes of a file descriptor: the terminal, or a
// pipe in tests. End of input or a read error ends the keys (-1, errno EIO
// for the end).
class DecodingKeySource : public KeySource {
 public:
  explicit DecodingKeySource(int fd) : fd_(fd) {}
  int nextKeystroke() override;
  void discardTypedAhead() override;

  void setFd(int fd) { fd_ = fd; }
  KeyDecoder decoder;
  // Called before waiting for input (the terminal brings the screen up to
  // date) and for each bell the decoder asks for; either may be null.
  void (*beforeWait)() = nullptr;
  void (*bell)() = nullptr;
  int bellsRung = 0;

 private:
  static constexpr int kReadSize = 64;
  static constexpr int kInterrupted = -2;
  // Reads what is there (waiting at most timeoutMs, -1 for ever) and feeds it
  // to the decoder. Returns bytes read, 0 on time-out, kInterrupted when a
  // signal came first, -1 at the end or on error.
  int readSome(int timeoutMs);
  void ringBells();
  int fd_;
};
