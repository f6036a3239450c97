// Fuzz target: the job of print_file_fuzz read from standard input that
// delivers the text in pieces, as a pipe does: each read returns one piece
// of a length chosen by the input (a SOCK_SEQPACKET socket keeps the
// pieces apart). Where the reads cut the text must not show in the job:
// its bytes are those of the same text delivered in one piece.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/input_file.h"
#include "platform/clock.h"
#include "settings/settings.h"
#include "tests/fuzz_job.h"
#include "tests/fuzz_target.h"

namespace {

constexpr time_t kPrintTime = 1022550000;  // 2002-05-28, for the date in headers
constexpr size_t kLargestPiece = 16 * 1024;  // well below the stream's read size

void sendPieces(int fd, const std::string& text, const std::vector<size_t>& lengths) {
  size_t at = 0;
  for (size_t n : lengths) {
    // A reader that stopped early (Ctrl-Z ends the text) closes its end.
    if (send(fd, text.data() + at, n, MSG_NOSIGNAL) < 0) break;
    at += n;
  }
  close(fd);
}

// Prints the job into bytes with standard input delivering the text in
// pieces of the given lengths. False after an option error.
bool printFromPieces(const FuzzJob& job, const std::vector<size_t>& lengths, std::string& bytes) {
  if (!startFuzzJob(job)) return false;
  fixClock(kPrintTime);
  int ends[2];
  if (!fuzzCheck(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) == 0, "a socket pair")) return false;
  const int savedInput = dup(0);
  dup2(ends[0], 0);
  close(ends[0]);
  std::thread writer(sendPieces, ends[1], std::cref(job.text), std::cref(lengths));
  inputFile.attachStandardInput();
  runFuzzJob(memoryHandle(bytes), nullptr);
  inputFile.close();
  // Closing the last read end ends a writer still waiting to send.
  if (savedInput >= 0) {
    dup2(savedInput, 0);
    close(savedInput);
  } else {
    close(0);
  }
  writer.join();
  fixClock(0);
  return true;
}

std::vector<size_t> wholeText(size_t size) {
  std::vector<size_t> lengths;
  for (size_t done = 0; done < size; done += kLargestPiece) lengths.push_back(std::min(kLargestPiece, size - done));
  return lengths;
}

bool contains(const OwnedText& text, const char* what) { return text && std::strstr(text.get(), what) != nullptr; }

void fuzzSplitInput(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  const uint32_t seed = in.byte();
  const FuzzJob job = takeFuzzJob(in);
  std::string whole;
  if (!printFromPieces(job, wholeText(job.text.size()), whole)) return;
  // A text kept for a second reading lies in a file made just now, whose
  // time (%t) may differ by a minute between the two runs.
  const PrintSettings& s = settings;
  if ((contains(s.headerFormat, "%P") || contains(s.footerFormat, "%P")) &&
      (contains(s.headerFormat, "%t") || contains(s.footerFormat, "%t")))
    return;
  std::string pieces;
  printFromPieces(job, cutLengths(job.text.size(), seed, kLargestPiece), pieces);
  fuzzCheck(whole == pieces, "the job does not depend on where the reads cut the text");
}

}  // namespace

ZERA_FUZZ_TARGET("split_input", fuzzSplitInput)
