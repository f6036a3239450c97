// Fuzz target: a LIPS job from anywhere through the previewer's lexer and
// printer model. A job may arrive in pieces cut anywhere: the tokens, and
// the pages with every item on them, are those of the job read whole. Every
// position is a number, and the layout log is written for each page.
//
// Input: option bits (margin return, scaled advance, absorbed pair blank,
// 8-bit controls), a seed for the cuts, then the job.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "preview/layout_log.h"
#include "preview/lips_lexer.h"
#include "preview/lips_printer.h"
#include "tests/fuzz_target.h"

namespace {

// Upper bound passed to cutLengths for the length of each piece the job is cut into.
constexpr size_t kLargestPiece = 512;

// Compares two tokens field by field, and for each fixed array (intermediates, params, data, raw)
// only the prefix its count or length covers, so bytes past those counts never make otherwise
// equal tokens differ.
bool sameToken(const LipsToken& a, const LipsToken& b) {
  return a.kind == b.kind && a.final == b.final && a.privateMarker == b.privateMarker &&
         a.intermediateCount == b.intermediateCount && a.paramCount == b.paramCount && a.malformed == b.malformed &&
         a.cutOff == b.cutOff && a.dataLength == b.dataLength && a.dataTruncated == b.dataTruncated &&
         a.rawLength == b.rawLength && a.rawTruncated == b.rawTruncated &&
         std::equal(a.intermediates, a.intermediates + a.intermediateCount, b.intermediates) &&
         std::equal(a.params, a.params + a.paramCount, b.params) &&
         std::equal(a.data, a.data + a.dataLength, b.data) && std::equal(a.raw, a.raw + a.rawLength, b.raw);
}

// Token callback: the context is the std::vector<LipsToken> that each token is appended to.
void collectToken(void* context, const LipsToken& t) { static_cast<std::vector<LipsToken>*>(context)->push_back(t); }

// Feeds the job to a fresh lexer in consecutive pieces of the given lengths, starting at offset 0,
// so the lengths must sum to the job's size; an empty list feeds nothing and only finishes the
// lexer.
std::vector<LipsToken> lexInPieces(const std::string& job, const std::vector<size_t>& lengths, bool eightBit) {
  std::vector<LipsToken> tokens;
  LipsLexer lexer;
  lexer.eightBitControls = eightBit;
  lexer.onToken = collectToken;
  lexer.context = &tokens;
  size_t at = 0;
  for (size_t n : lengths) {
    lexerFeed(lexer, reinterpret_cast<const uint8_t*>(job.data()) + at, n);
    at += n;
  }
  lexerFinish(lexer);
  return tokens;
}

// The sizes are checked first because std::equal with three iterators reads b for as long as a
// lasts.
bool sameTokens(const std::vector<LipsToken>& a, const std::vector<LipsToken>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameToken);
}

// Context of keepPage: the pages collected from the sink and how many of them were ejected.
struct Pages {
  std::vector<PreviewPage> pages;
  bool withLog = false;  // the layout log of each page is written too
  int ejected = 0;
};

// Compares every page field except sizeFixed; items use DisplayItem's defaulted ==, so each field
// of each item must match, doubles exactly.
bool samePages(const std::vector<PreviewPage>& a, const std::vector<PreviewPage>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const PreviewPage& p = a[i];
    const PreviewPage& q = b[i];
    if (p.number != q.number || p.ejected != q.ejected || p.vertical != q.vertical || p.dpi != q.dpi ||
        p.widthDots != q.widthDots || p.heightDots != q.heightDots || p.paperName != q.paperName ||
        p.items != q.items)
      return false;
  }
  return true;
}

// Page sink: checks that every item's coordinates and sizes are finite, counts ejected pages,
// writes the log when asked and keeps a copy, since the printer drops the page after this call
// returns.
void keepPage(void* context, const PreviewPage& page) {
  Pages& kept = *static_cast<Pages*>(context);
  for (const DisplayItem& item : page.items)
    fuzzCheck(std::isfinite(item.x) && std::isfinite(item.y) && std::isfinite(item.size) &&
                  std::isfinite(item.advance),
              "positions and sizes are numbers");
  if (page.ejected) ++kept.ejected;
  if (kept.withLog) layoutLogPage(page);
  kept.pages.push_back(page);
}

std::vector<PreviewPage> printInPieces(const std::string& job, const std::vector<size_t>& lengths,
                                       const InterpretOptions& options, bool withLog) {
  LipsPrinter printer;
  Pages kept;
  kept.withLog = withLog;
  printerStart(printer, options, keepPage, &kept);
  size_t at = 0;
  for (size_t n : lengths) {
    printerFeed(printer, job.data() + at, n);
    at += n;
  }
  printerFinish(printer);
  // The pages counted at the sink must equal the printer's own ejected count.
  fuzzCheck(kept.ejected == printer.job.ejectedCount, "every ejected page reaches the sink");
  if (withLog) layoutLogSummary(printer.job);
  return kept.pages;
}

void fuzzLipsPrinter(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  const uint8_t bits = in.byte();
  const uint32_t seed = in.byte();
  const std::string job = in.rest();
  InterpretOptions options;
  options.marginReturn = bits & 1;
  options.scaleAdvance = bits & 2;
  options.absorbPairBlank = bits & 4;
  options.eightBitControls = bits & 8;

  // An empty job is read whole by feeding nothing rather than one piece of length zero.
  const std::vector<size_t> whole = job.empty() ? std::vector<size_t>{} : std::vector<size_t>{job.size()};
  const std::vector<size_t> pieces = cutLengths(job.size(), seed, kLargestPiece);
  fuzzCheck(sameTokens(lexInPieces(job, whole, options.eightBitControls),
                       lexInPieces(job, pieces, options.eightBitControls)),
            "the tokens do not depend on where the job is cut");
  // Only the whole run writes the layout log, so the log is written once per input while the cut
  // run is still compared page by page.
  fuzzCheck(samePages(printInPieces(job, whole, options, true), printInPieces(job, pieces, options, false)),
            "the pages do not depend on where the job is cut");
}

}  // namespace

ZERA_FUZZ_TARGET("lips_printer", fuzzLipsPrinter)
