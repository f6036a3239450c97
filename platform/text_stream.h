// Byte streams in text mode.
//
// TextInput reads a file or standard input the way text is read here: every
// carriage return (0x0D) is dropped, and the first Ctrl-Z (0x1A) ends the
// text. Bytes may be pushed back and are read again last pushed, first read.
//
// TextOutput writes a printer stream (a file, a printer device or standard
// output): every line feed (0x0A) goes out as CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

#include "platform/control_bytes.h"

// What the file system reports of an open stream.
struct FileStatus {
  int32_t size = 0;       // bytes
  time_t modified = 0;    // last modification, calendar time
};

class TextInput {
 public:
  static constexpr int kEndOfText = -1;
  // The decoder of kanji designations pushes back at most five bytes.
  static constexpr int kPushbackCapacity = 8;

  TextInput() = default;
  ~TextInput();
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  // Opens a file (or a device name, see devices.h) for reading. Returns 0, or
  // -1 with errno set.
  int open(const char* path);
  // Reads standard input. It is not closed by close().
  void attachStandardInput();
  bool isOpen() const { return fd_ >= 0; }
  bool isStandardInput() const { return fd_ == 0 && !ownsFd_; }

  // The next byte (0..255), or kEndOfText.
  int getByte() {
    if (pushedCount_ > 0) return pushed_[--pushedCount_];
    for (;;) {
      if (position_ == length_ && !refill()) return kEndOfText;
      unsigned char c = buffer_[position_++];
      if (c == kReturn) continue;
      if (c == kCtrlZ) {
        ended_ = true;
        position_ = length_;
        return kEndOfText;
      }
      return c;
    }
  }

  // Pushes c back; pushing kEndOfText does nothing.
  void pushBack(int c);

  // For a reader that takes several bytes at once: the bytes that follow in
  // the buffer, as read (none while bytes are pushed back), and the taking
  // of n of them. Only bytes that are neither CR nor Ctrl-Z may be taken so.
  size_t buffered(const unsigned char** bytes) const {
    if (pushedCount_ > 0) return 0;
    *bytes = buffer_ + position_;
    return length_ - position_;
  }
  void skip(size_t n) { position_ += n; }

  // Starts the text again from its first byte. When the stream cannot seek
  // (a pipe), keepForRewind() must have been called first. Returns 0 or -1.
  int rewind();

  // Makes a stream that cannot seek (a pipe) rewindable by copying the whole
  // text into a temporary file now; reading goes on where it stood. Call it
  // before more than the first buffer has been read. Does nothing for a
  // seekable stream. Returns 0, or -1 with errno set.
  int keepForRewind();

  // The first bytes of the text, up to the buffer's size (64 KB) or its end,
  // as read (carriage returns and Ctrl-Z still in them), without taking
  // them: getByte() and keepForRewind() go on as if nothing had been looked
  // at. Only before the first byte is taken. Sets *atEnd when the text ends
  // within them. A read error ends the bytes early and is kept for failed().
  size_t lookAhead(const unsigned char** bytes, bool* atEnd);

  // Size and modification time of the open stream. Returns 0, or -1.
  int status(FileStatus* out) const;

  // True when a read failed (errno of the failure in readError()).
  bool failed() const { return readError_ != 0; }
  int readError() const { return readError_; }

  void close();

 private:
  bool refill();

  int fd_ = -1;
  bool ownsFd_ = false;
  bool ended_ = false;
  int readError_ = 0;
  size_t position_ = 0;
  size_t length_ = 0;
  int refills_ = 0;  // buffers read since the start of the text
  int pushed_[kPushbackCapacity] = {};
  int pushedCount_ = 0;
  unsigned char buffer_[64 * 1024] = {};
};

// Makes a write to a pipe whose reader has gone end the process at once and
// without a message, by SIGPIPE's default action, whatever disposition the
// process inherited: a filter stops when nobody wants its output any more,
// instead of composing the rest of its input into a failing stream.
void endOnBrokenPipe();

class TextOutput {
 public:
  TextOutput() = default;
  ~TextOutput();
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;

  // Opens a file or a device name for writing, truncating it or appending to
  // it. Returns 0, or -1 with errno set.
  int open(const char* path, bool append);
  // Writes to standard output. It is flushed but not closed by close().
  void attachStandardOutput();
  bool isOpen() const { return fd_ >= 0; }
  bool isStandardOutput() const { return fd_ == 1 && !ownsFd_; }

  // Writes one byte (LF as CR LF). Returns c, or -1 once writing has failed.
  int putByte(int c) {
    if (writeError_ != 0) return -1;
    if (c == kLineFeed) {
      if (!room(2)) return -1;
      buffer_[used_++] = kReturn;
    } else if (!room(1)) {
      return -1;
    }
    buffer_[used_++] = static_cast<unsigned char>(c);
    return c & 0xFF;
  }

  // Writes length bytes through putByte. Returns length, or -1.
  int write(const char* bytes, size_t length);

  // Sends what is buffered. Returns 0, or -1 with errno set.
  int flush();
  // Flushes and closes. Returns 0, or -1 when any write failed.
  int close();

  bool failed() const { return writeError_ != 0; }
  int writeError() const { return writeError_; }

 private:
  bool room(size_t bytes) { return used_ + bytes <= sizeof buffer_ || flush() == 0; }

  int fd_ = -1;
  bool ownsFd_ = false;
  int writeError_ = 0;
  size_t used_ = 0;
  unsigned char buffer_[64 * 1024] = {};
};
