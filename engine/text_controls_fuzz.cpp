// Fuzz target: an option set and a text (tests/fuzz_job.h) printed as a
// queue prints it, with the text's controls left out. Whatever the text
// holds, nothing between the job start and the job end that the engine
// sends starts, ends or resets a job, and no byte is an 8-bit control.
#include <string>

#include "engine/input_file.h"
#include "engine/text_controls.h"
#include "tests/fuzz_job.h"
#include "tests/fuzz_target.h"
#include "tests/run_program.h"

namespace {

int occurrences(const std::string& in, const std::string& what) {
  int n = 0;
  for (size_t at = in.find(what); at != std::string::npos; at = in.find(what, at + 1)) ++n;
  return n;
}

void fuzzTextControls(const uint8_t* data, size_t size) {
  static const std::string path = makeScratchDirectory() + "/memo.txt";
  FuzzBytes in(data, size);
  const FuzzJob job = takeFuzzJob(in);
  writeFile(path, job.text);
  if (!startFuzzJob(job)) return;
  if (!fuzzCheck(inputFile.open(path.c_str()) == 0, "the text opens")) return;
  std::string bytes;
  const bool printed = runFuzzJob(memoryHandle(bytes), path.c_str(), TextControls::text);
  inputFile.close();
  if (!printed) return;
  // Between the job start's string and the job end (checked by runFuzzJob)
  // nothing starts, ends or resets a job.
  const size_t start = bytes.find("\x1b\\") + 2;
  const size_t end = bytes.rfind("\f\x1bP0J");
  const std::string body = start < end ? bytes.substr(start, end - start) : "";
  fuzzCheck(occurrences(body, "\x1b%@") == 0, "no job start in the text");
  fuzzCheck(occurrences(body, "\x1bP") == 0, "no device control string in the text");
  fuzzCheck(occurrences(body, "\x1b" "c") == 0, "no reset in the text");
  bool c1 = false;
  for (const char c : bytes) c1 = c1 || (static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F);
  fuzzCheck(!c1, "no 8-bit control byte");
}

}  // namespace

ZERA_FUZZ_TARGET("text_controls", fuzzTextControls)
