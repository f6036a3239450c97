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
  std::string resolved = devicePath(path);
  int fd;
  do {
    fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  // A directory opens, but holds no text: say so now, not at the first read.
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return -1;
  }
  fd_ = fd;
  ownsFd_ = true;
  return 0;
}

void TextInput::attachStandardInput() {
  close();
  fd_ = 0;
  ownsFd_ = false;
}

bool TextInput::refill() {
  if (ended_ || fd_ < 0) return false;
  for (;;) {
    ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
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

size_t TextInput::lookAhead(const unsigned char** bytes, bool* atEnd) {
  assert(position_ == 0 && pushedCount_ == 0);
  while (!ended_ && fd_ >= 0 && length_ < sizeof buffer_) {
    ssize_t n = ::read(fd_, buffer_ + length_, sizeof buffer_ - length_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) readError_ = errno;
      ended_ = true;
      break;
    }
    length_ += static_cast<size_t>(n);
    refills_ = 1;  // the buffer holds the start of the text
  }
  *bytes = buffer_;
  *atEnd = ended_;
  return length_;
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
  if (writeUnchanged(spool, buffer_, length_) < 0) return fail();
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
  return 0;
}

int TextInput::rewind() {
  if (fd_ < 0) {
    errno = EBADF;
    return -1;
  }
  if (lseek(fd_, 0, SEEK_SET) < 0) return -1;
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
  readError_ = 0;
  position_ = length_ = 0;
  refills_ = 0;
  pushedCount_ = 0;
}

TextOutput::~TextOutput() { close(); }

int TextOutput::open(const char* path, bool append) {
  close();
  std::string resolved = devicePath(path);
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  int fd;
  do {
    fd = ::open(resolved.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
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
