#include "platform/text_stream.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/devices.h"
#include "platform/raw_copy.h"

void endOnBrokenPipe() {
  signal(SIGPIPE, SIG_DFL);
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
}

TextInput::~TextInput() { close(); }

int TextInput::open(const char* path) {
  close();
  int fd;
  do {
    fd = ::open(path, O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  // A directory opens, but holds no text: say so now, not at the first read.
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return -1;
  }
  attach(fd, true);
  return 0;
}

void TextInput::attachStandardInput() {
  close();
  attach(0, false);
}

void TextInput::attach(int fd, bool owns) {
  fd_ = fd;
  ownsFd_ = owns;
  const off_t at = lseek(fd, 0, SEEK_CUR);
  startOffset_ = at >= 0 ? at : -1;
}

bool TextInput::refill() {
  if (ended_ || fd_ < 0) return false;
  if (!buffer_) {
    buffer_ = std::make_unique<unsigned char[]>(kBufferSize);
    capacity_ = kBufferSize;
  }
  for (;;) {
    ssize_t n = ::read(fd_, buffer_.get(), capacity_);
    if (n > 0) {
      ++refills_;
      position_ = 0;
      length_ = static_cast<size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) readError_ = errno;
    ended_ = true;
    return false;
  }
}

void TextInput::hold(size_t wanted) {
  wanted = std::min(wanted, kHoldLimit);
  if (capacity_ < wanted) {
    const size_t capacity = std::max(wanted, kBufferSize);
    auto grown = std::make_unique<unsigned char[]>(capacity);
    if (length_ > 0) std::memcpy(grown.get(), buffer_.get(), length_);
    buffer_ = std::move(grown);
    capacity_ = capacity;
  }
  while (!ended_ && fd_ >= 0 && length_ < wanted) {
    ssize_t n = ::read(fd_, buffer_.get() + length_, capacity_ - length_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) readError_ = errno;
      ended_ = true;
      break;
    }
    length_ += static_cast<size_t>(n);
    refills_ = 1;  // the buffer holds the start of the text
  }
}

size_t TextInput::peek(size_t offset, unsigned char* out, size_t length, bool* atEnd) {
  assert(position_ == 0 && pushedCount_ == 0 && refills_ <= 1);
  *atEnd = true;
  if (fd_ < 0) return 0;
  if (startOffset_ >= 0) {
    // A file: read where the bytes lie; the stream's own position stays.
    size_t got = 0;
    while (got < length) {
      const ssize_t n = pread(fd_, out + got, length - got, startOffset_ + static_cast<off_t>(offset + got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return got;
      got += static_cast<size_t>(n);
    }
    *atEnd = false;
    return got;
  }
  hold(offset + length);
  if (offset >= length_) {
    *atEnd = ended_;
    return 0;
  }
  const size_t n = std::min(length, length_ - offset);
  std::memcpy(out, buffer_.get() + offset, n);
  *atEnd = ended_ && offset + n == length_;
  return n;
}

void TextInput::pushBack(int c) {
  if (c == kEndOfText) return;
  assert(pushedCount_ < kPushbackCapacity);
  if (pushedCount_ < kPushbackCapacity) pushed_[pushedCount_++] = c;
}

int TextInput::keepForRewind() {
  if (fd_ < 0) {
    errno = EBADF;
    return -1;
  }
  if (lseek(fd_, 0, SEEK_CUR) >= 0) return 0;
  if (refills_ > 1) {
    // The start of the text has already gone by.
    errno = ESPIPE;
    return -1;
  }
  int spool = openTemporaryFile();
  if (spool < 0) return -1;
  auto fail = [spool]() {
    int saved = errno;
    ::close(spool);
    errno = saved;
    return -1;
  };
  // The buffer holds the start of the text, read or not.
  if (writeUnchanged(spool, buffer_.get(), length_) < 0) return fail();
  for (;;) {
    unsigned char chunk[16 * 1024];
    ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail();
    if (n == 0) break;
    if (writeUnchanged(spool, chunk, static_cast<size_t>(n)) < 0) return fail();
  }
  if (lseek(spool, static_cast<off_t>(length_), SEEK_SET) < 0) return fail();
  if (ownsFd_) ::close(fd_);
  fd_ = spool;
  ownsFd_ = true;
  startOffset_ = 0;
  return 0;
}

int TextInput::rewind() {
  if (fd_ < 0) {
    errno = EBADF;
    return -1;
  }
  if (lseek(fd_, startOffset_ >= 0 ? startOffset_ : 0, SEEK_SET) < 0) return -1;
  position_ = length_ = 0;
  refills_ = 0;
  pushedCount_ = 0;
  ended_ = false;
  readError_ = 0;
  return 0;
}

int TextInput::status(FileStatus* out) const {
  struct stat st;
  if (fstat(fd_, &st) < 0) return -1;
  out->size = static_cast<int32_t>(st.st_size);
  out->modified = st.st_mtime;
  return 0;
}

void TextInput::close() {
  if (fd_ >= 0 && ownsFd_) ::close(fd_);
  fd_ = -1;
  ownsFd_ = false;
  ended_ = false;
  rawBytes_ = false;
  readError_ = 0;
  startOffset_ = -1;
  position_ = length_ = 0;
  refills_ = 0;
  pushedCount_ = 0;
}

TextOutput::~TextOutput() { close(); }

int TextOutput::open(const char* path, bool append) {
  close();
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  int fd;
  do {
    fd = ::open(path, flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  fd_ = fd;
  ownsFd_ = true;
  writeError_ = 0;
  return 0;
}

int TextOutput::openPrinterDevice(const char* name) {
  close();
  const int fd = ::openPrinterDevice(name);
  if (fd < 0) return -1;
  fd_ = fd;
  ownsFd_ = true;
  writeError_ = 0;
  return 0;
}

void TextOutput::attachStandardOutput() {
  close();
  fd_ = 1;
  ownsFd_ = false;
  writeError_ = 0;
}

int TextOutput::write(const char* bytes, size_t length) {
  // Runs without a line feed are copied whole; each line feed goes through
  // putByte.
  const char* end = bytes + length;
  for (const char* p = bytes; p < end;) {
    const auto* lineFeed = static_cast<const char*>(std::memchr(p, kLineFeed, static_cast<size_t>(end - p)));
    const char* runEnd = lineFeed != nullptr ? lineFeed : end;
    while (p < runEnd) {
      if (writeError_ != 0 || (used_ == sizeof buffer_ && flush() != 0)) return -1;
      const size_t n = std::min(static_cast<size_t>(runEnd - p), sizeof buffer_ - used_);
      std::memcpy(buffer_ + used_, p, n);
      used_ += n;
      p += n;
    }
    if (lineFeed != nullptr) {
      if (putByte(kLineFeed) < 0) return -1;
      ++p;
    }
  }
  return writeError_ != 0 ? -1 : static_cast<int>(length);
}

int TextOutput::flush() {
  if (writeError_ != 0) {
    errno = writeError_;
    return -1;
  }
  if (fd_ < 0) {
    used_ = 0;
    return 0;
  }
  if (writeUnchanged(fd_, buffer_, used_) < 0) {
    writeError_ = errno;
    used_ = 0;
    return -1;
  }
  used_ = 0;
  return 0;
}

int TextOutput::close() {
  if (fd_ < 0) return 0;
  int result = flush();
  if (ownsFd_ && ::close(fd_) < 0 && result == 0) {
    writeError_ = errno;
    result = -1;
  }
  fd_ = -1;
  ownsFd_ = false;
  used_ = 0;
  return result;
}
