/*
 * Prints a PDF job through Ghostscript's LIPS devices. runPdfJob opens the input and checks that
 * its first bytes look like a PDF. planPdfJob then turns the queue defaults and job options into a
 * gs command line: device by LIPS level, resolution, paper in points, copies, paper source and
 * duplex. gs reads the input as "-" and its output passes through JobForwarder, which sends it on
 * only if it begins with the LIPS job start. Its messages become DEBUG lines, and one chosen line
 * is repeated in the error; the result is 1 on any failure, else 0.
 */
#include "cups/pdf_job.h"

#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cups/text_job.h"
#include "platform/outside_command.h"
#include "platform/raw_copy.h"

namespace {

// A paper of the queue (a -p keyword) in the whole points by which the
// LIPS drivers recognise it.
struct PaperPoints {
  const char* paper;
  int width;
  int height;
};

// One point is 1/72 inch, so A4's 210 x 297 mm gives 595 x 842.
constexpr PaperPoints kPaperPoints[] = {
    {"A3", 842, 1190}, {"A4", 595, 842}, {"A5", 421, 595},
    {"B4", 729, 1032}, {"B5", 516, 729}, {"Hagaki", 284, 419},
};

// The paper source (a -m keyword) as the number of the LIPS feed command.
struct FeedNumber {
  const char* feed;
  int casset;
};

constexpr FeedNumber kFeedNumbers[] = {{"Auto", 0}, {"Manual", 1}, {"Lower", 2}, {"Upper", 3}};

// Any level other than 2 or 3 selects lips4.
const char* deviceOf(int level) { return level == 2 ? "lips2p" : level == 3 ? "lips3" : "lips4"; }

// The copies that pdftopdf left to the printer, or 0 when it named none.
int copiesNamedByPdftopdf(std::string_view start) {
  constexpr std::string_view kComment = "%%PDFTOPDFNumCopies";
  const size_t at = start.find(kComment);
  if (at == std::string_view::npos) return 0;
  size_t i = at + kComment.size();
  while (i < start.size() && (start[i] == ' ' || start[i] == ':')) ++i;
  int n = 0;
  // Digits stop being read once n passes 999, so it cannot overflow. For example,
  // "%%PDFTOPDFNumCopies : 5" gives 5, 1234 gives 999, and no digits or "0" gives 0.
  for (; i < start.size() && start[i] >= '0' && start[i] <= '9' && n <= 999; ++i) n = n * 10 + (start[i] - '0');
  return n < 1 ? 0 : n > 999 ? 999 : n;
}

// The job as Ghostscript writes it, passed on to standard output once it
// is seen to begin with the LIPS job start: Ghostscript that made no page
// of a broken PDF writes a job end alone, which the printer need not see.
class JobForwarder {
 public:
  // Bytes are buffered until the three-byte job start is in hand and compared once. Then either
  // the whole buffer is sent and later chunks go straight through, or everything from then on is
  // refused. Output shorter than the job start is never sent and leaves started_ false.
  void take(const unsigned char* bytes, size_t length) {
    if (refused_) return;
    if (!started_) {
      head_.append(reinterpret_cast<const char*>(bytes), length);
      if (head_.size() < kJobStart.size()) return;
      if (head_.compare(0, kJobStart.size(), kJobStart) != 0) {
        refused_ = true;
        return;
      }
      started_ = true;
      send(head_.data(), head_.size());
      head_.clear();
      return;
    }
    send(bytes, length);
  }

  bool started() const { return started_; }
  int writeError() const { return writeError_; }

 private:
  static constexpr std::string_view kJobStart = "\x1b%@";

  void send(const void* bytes, size_t length) {
    // Only the first write error is kept; after it, send writes nothing more.
    if (writeError_ == 0 && writeUnchanged(1, bytes, length) < 0) writeError_ = errno;
  }

  std::string head_;
  bool started_ = false;
  bool refused_ = false;
  int writeError_ = 0;
};

// Ghostscript's messages, one line each, as DEBUG lines for CUPS' log; and
// the line that best says what went wrong.
std::string passOnMessages(const char* programName, const std::string& messages) {
  std::string firstLine;
  std::string errorLine;
  for (size_t start = 0; start < messages.size();) {
    size_t end = messages.find('\n', start);
    if (end == std::string::npos) end = messages.size();
    std::string line = oneLine(messages.substr(start, end - start));
    start = end + 1;
    // Lines of only spaces and asterisks are skipped. The leading run is kept in the DEBUG line
    // but cut from the returned line, so "**** Error: x" returns "Error: x".
    const size_t text = line.find_first_not_of(" *");
    if (text == std::string::npos) continue;
    std::fprintf(stderr, "DEBUG: %s: gs: %s\n", programName, line.c_str());
    line.erase(0, text);
    if (firstLine.empty()) firstLine = line;
    if (errorLine.empty() && strcasestr(line.c_str(), "error") != nullptr) errorLine = line;
  }
  // The first line containing "error" in any case is preferred, then the first non-blank line; the
  // result is empty when gs wrote nothing.
  return errorLine.empty() ? firstLine : errorLine;
}

std::string describeStatus(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

}  // namespace

bool looksLikePdf(std::string_view start) {
  // The header may follow other bytes anywhere inside the window, not only at offset 0.
  return start.substr(0, kPdfHeaderWindow).find("%PDF-") != std::string_view::npos;
}

PdfJobPlan planPdfJob(const std::vector<CupsOption>& queueDefaults, const std::vector<CupsOption>& jobOptions,
                      const std::string& copies, std::string_view pdfStart) {
  PdfJobPlan plan;
  JobChoices c = readJobChoices(queueDefaults, jobOptions, plan.warnings);
  // A count left by pdftopdf in the PDF wins; readCopies is used only when the comment is absent
  // or below 1.
  int copyCount = copiesNamedByPdftopdf(pdfStart);
  if (copyCount == 0) copyCount = readCopies(copies, plan.warnings);
  // This runs before any field of c becomes a gs flag below, so those flags see the fitted
  // choices.
  fitChoicesToLevel(c, plan.warnings);

  // When no paper name matches exactly (case-sensitive), A4 at index 1 is used.
  const PaperPoints* paper = &kPaperPoints[1];
  for (const PaperPoints& p : kPaperPoints)
    if (std::strcmp(p.paper, c.paper) == 0) paper = &p;
  // An unknown feed leaves casset at 0, the Auto number.
  int casset = 0;
  for (const FeedNumber& f : kFeedNumbers)
    if (std::strcmp(f.feed, c.feed) == 0) casset = f.casset;
  // A request for 1200 dpi is kept; any other request takes the level's resolution.
  const int dpi = c.dpi == 1200 ? 1200 : levelDpi(c.level);

  plan.ghostscript = {
      "gs",
      "-q",
      "-dSAFER",
      "-dBATCH",
      "-dNOPAUSE",
      "-sstdout=%stderr",  // PostScript's own output is no part of the job
      std::string("-sDEVICE=") + deviceOf(c.level),
      "-r" + std::to_string(dpi),
      "-dDEVICEWIDTHPOINTS=" + std::to_string(paper->width),
      "-dDEVICEHEIGHTPOINTS=" + std::to_string(paper->height),
      "-dFIXEDMEDIA",
      "-dPDFFitPage",
      "-dNumCopies=" + std::to_string(copyCount),
      "-dCasset=" + std::to_string(casset),
  };
  // Duplex flags are added only for two-sided printing, and short-edge binding sets Tumble.
  if (c.sides != Sides::oneSided)
    plan.ghostscript.insert(plan.ghostscript.end(),
                            {"-dDuplex=true", c.sides == Sides::shortEdge ? "-dTumble=true" : "-dTumble=false"});
  // The output setting comes before the input "-", since gs applies switches only to files named
  // after them.
  plan.ghostscript.insert(plan.ghostscript.end(), {"-sOutputFile=-", "-"});
  makeOneLineEach(plan.warnings);
  return plan;
}

int runPdfJob(const char* programName, const char* title, const std::vector<CupsOption>& queueDefaults,
              const std::vector<CupsOption>& jobOptions, const std::string& copies, const char* path) {
  const std::string name = oneLine(title);
  // A null path means the job arrives on standard input.
  const std::string source = path != nullptr ? oneLine(path) : "standard input";
  const int input = openSeekableInput(path);
  if (input < 0) {
    std::fprintf(stderr, "ERROR: %s: %s: %s\n", programName, source.c_str(), std::strerror(errno));
    return 1;
  }
  // Up to kPdfHeaderWindow bytes are read, both for the header test and for the pdftopdf copies
  // comment; the buffer is then cut to what was read.
  std::string start(kPdfHeaderWindow, '\0');
  const long read = readFileStart(input, start.data(), start.size());
  start.resize(read > 0 ? static_cast<size_t>(read) : 0);
  if (read < 0 || !looksLikePdf(start)) {
    // An empty one is what the filter before this one leaves when it fails.
    std::fprintf(stderr, "ERROR: %s: %s: %s\n", programName, name.c_str(),
                 read < 0 ? std::strerror(errno) : read == 0 ? "empty document" : "not a PDF document");
    ::close(input);
    return 1;
  }

  const PdfJobPlan plan = planPdfJob(queueDefaults, jobOptions, copies, start);
  for (const std::string& warning : plan.warnings) std::fprintf(stderr, "WARNING: %s: %s\n", programName, warning.c_str());
  std::fflush(stderr);

  JobForwarder forwarder;
  std::string messages;
  // gs output is fed to the forwarder chunk by chunk, while its messages are collected whole and
  // logged after it ends.
  const int status = runProgramReadingOutput(
      plan.ghostscript, input, [&](const unsigned char* bytes, size_t length) { forwarder.take(bytes, length); },
      &messages);
  // errno is saved at once, before close and the logging below can change it.
  const int error = errno;
  ::close(input);
  const std::string said = passOnMessages(programName, messages);
  if (status < 0) {
    std::fprintf(stderr, "ERROR: %s: %s: cannot run Ghostscript (gs): %s\n", programName, name.c_str(),
                 std::strerror(error));
    return 1;
  }
  // A zero exit with nothing forwarded means gs made no page, and it is reported as "no page".
  if (status != 0 || !forwarder.started()) {
    std::fprintf(stderr, "ERROR: %s: %s: Ghostscript cannot print this PDF (%s)%s%s\n", programName, name.c_str(),
                 status != 0 ? describeStatus(status).c_str() : "no page", said.empty() ? "" : ": ", said.c_str());
    return 1;
  }
  // Write errors are checked only after gs itself succeeded.
  if (forwarder.writeError() != 0) {
    std::fprintf(stderr, "ERROR: %s: standard output: %s\n", programName, std::strerror(forwarder.writeError()));
    return 1;
  }
  return 0;
}
