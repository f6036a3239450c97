// Byte streams in text mode.
//
// TextInput reads a file or standard input the way text is read here: every
// carriage return (0x0D) is dropped, and the first Ctrl-Z (0x1A) ends the
// text (unless it is set to raw bytes, for a text whose characters are
// wider than a byte). Bytes may be pushed back and are read again last
// pushed, first read. Before the first byte is taken, the text may be looked
// at ahead without taking it: a file wherever the bytes lie, a stream that
// cannot seek (a pipe) by holding up to kHoldLimit bytes of it in memory,
// which are then read from there, so that nothing is read twice.
//
// TextOutput writes a printer stream (a file, a printer device or standard
// output): every line feed (0x0A) goes out as CR LF.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>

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
  // Bytes read from the stream at a time.
  static constexpr size_t kBufferSize = 64 * 1024;
  // The most of a stream that cannot seek that is held to be looked at.
  static constexpr size_t kHoldLimit = 1024 * 1024;

  TextInput() = default;
  ~TextInput();
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  // Opens a file for reading (the path as it stands). Returns 0, or -1 with
  // errno set.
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
      if ((c == kReturn || c == kCtrlZ) && !rawBytes_) {
        if (c == kReturn) continue;
        ended_ = true;
        position_ = length_;
        return kEndOfText;
      }
      return c;
    }
  }

  // Pushes c back; pushing kEndOfText does nothing.
  void pushBack(int c);

  // Raw bytes: carriage returns and Ctrl-Z are read as the bytes they are
  // (for UTF-16, whose units hold such bytes). Off again after close().
  void setRawBytes(bool raw) { rawBytes_ = raw; }

  // For a reader that takes several bytes at once: the bytes that follow in
  // the buffer, as read (none while bytes are pushed back), and the taking
  // of n of them. Only bytes that are neither CR nor Ctrl-Z may be taken so.
  size_t buffered(const unsigned char** bytes) const {
    if (pushedCount_ > 0) return 0;
    *bytes = buffer_.get() + position_;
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

  // Copies up to length bytes of the text from offset (counted from its
  // first byte) into out, as they stand (carriage returns and Ctrl-Z still
  // in them), without taking them: getByte() and keepForRewind() go on as
  // if nothing had been looked at. A stream that cannot seek yields only
  // its first kHoldLimit bytes. Returns the count; *atEnd is set when the
  // text ends within or before them. Only before the first byte is taken.
  // A read error of a held stream ends the bytes early and is kept for
  // failed().
  size_t peek(size_t offset, unsigned char* out, size_t length, bool* atEnd);

  // Size and modification time of the open stream. Returns 0, or -1.
  int status(FileStatus* out) const;

  // True when a read failed (errno of the failure in readError()).
  bool failed() const { return readError_ != 0; }
  int readError() const { return readError_; }

  void close();

 private:
  bool refill();
  // Reads until the buffer holds the first `wanted` bytes of the text, or
  // the text has ended.
  void hold(size_t wanted);
  void attach(int fd, bool owns);

  int fd_ = -1;
  bool ownsFd_ = false;
  bool ended_ = false;
  bool rawBytes_ = false;
  int readError_ = 0;
  // Where the text begins in a stream that can seek; -1 for one that cannot.
  off_t startOffset_ = -1;
  size_t position_ = 0;
  size_t length_ = 0;
  int refills_ = 0;  // buffers read since the start of the text
  int pushed_[kPushbackCapacity] = {};
  int pushedCount_ = 0;
  // kBufferSize bytes, or up to kHoldLimit while the start of a pipe is held.
  std::unique_ptr<unsigned char[]> buffer_;
  size_t capacity_ = 0;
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

  // Opens a file for writing (the path as it stands), truncating it or
  // appending to it. Returns 0, or -1 with errno set.
  int open(const char* path, bool append);
  // Opens the printer device LPT1..LPT9 (devices.h). Returns 0, or -1 with
  // errno set (ENODEV: no such device).
  int openPrinterDevice(const char* name);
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
