#include "preview/term_viewer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/control_bytes.h"

namespace {

constexpr int kCtrlC = 0x03;
constexpr int kCtrlL = 0x0C;

// Hides and shows the cursor; reverse video; attributes off.
constexpr char kHideCursor[] = "\x1b[?25l";
constexpr char kShowCursor[] = "\x1b[?25h";
constexpr char kReverse[] = "\x1b[7m";
constexpr char kPlain[] = "\x1b[0m";

void addWarnings(TermRun& run, const std::vector<std::string>& warnings) {
  for (const std::string& w : warnings)
    if (std::find(run.warnings.begin(), run.warnings.end(), w) == run.warnings.end()) run.warnings.push_back(w);
}

// The page's view line: the last line of its log.
std::string viewLineOf(const TermPage& page) {
  size_t end = page.log.size() > 0 ? page.log.size() - 1 : 0;
  size_t start = page.log.rfind('\n', end > 0 ? end - 1 : 0);
  return start == std::string::npos ? page.log : page.log.substr(start + 1);
}

int writeOut(std::FILE* out, const std::string& bytes, TermRun& run) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0) return 0;
  run.error = std::strerror(errno);
  return -1;
}

int writeLog(std::FILE* log, const TermPage& page, TermRun& run) {
  if (!log) return 0;
  return writeOut(log, viewLineOf(page), run);
}

std::string pageCaption(const std::string& name, int number, int count) {
  return name + ": page " + std::to_string(number) + " of " + std::to_string(count);
}

// The status row: what is shown and the keys, in reverse video, cut or
// filled to the width of the screen. It is cut by bytes, at the start of a
// character: a file name in another script takes no more columns than bytes,
// so the row is never wider than the screen. (Appended piece by piece: GCC 12
// warns wrongly about "..." + std::string&&.)
std::string statusRow(const std::string& name, int number, int count, const TermView& view) {
  std::string text = " ";
  text += pageCaption(name, number, count);
  text += "   PgDn/n: next  PgUp/p: back  q: quit";
  const size_t columns = static_cast<size_t>(std::max(view.columns, 1));
  if (text.size() > columns) {
    size_t cut = columns;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // a UTF-8 continuation byte
    text.resize(cut);
  }
  text.append(columns - text.size(), ' ');
  std::string row = "\x1b[";
  row += std::to_string(view.rows);
  row += ";1H";
  row += kReverse;
  row += text;
  row += kPlain;
  return row;
}

}  // namespace

int pageAfterKey(int key, int index, int count) {
  const int last = std::max(count - 1, 0);
  switch (key) {
    case 'n': case 'N': case ' ':
    case kExtendedKey + kScanPageDown: case kExtendedKey + kScanDown: case kExtendedKey + kScanRight:
      return std::min(index + 1, last);
    case 'p': case 'P': case 'b': case 'B':
    case kExtendedKey + kScanPageUp: case kExtendedKey + kScanUp: case kExtendedKey + kScanLeft:
      return std::max(index - 1, 0);
    case kExtendedKey + kScanHome:
      return 0;
    case kExtendedKey + kScanEnd:
      return last;
    case 'q': case 'Q': case kEscape: case kCtrlC:
      return -1;
    default:
      return index;
  }
}

int showPagesInTurn(const TermJob& job, const std::string& name, const std::vector<int>& numbers,
                    const TermView& view, std::FILE* out, std::FILE* log, TermRun& run) {
  TermView flowing = view;
  flowing.flowing = true;
  flowing.rows = std::max(view.rows - 1, 1);  // the caption takes a row
  for (int number : numbers) {
    TermPage page;
    if (drawTermPage(job, number - 1, flowing, page) != 0) {
      run.error = page.error;
      return -1;
    }
    addWarnings(run, page.warnings);
    if (writeOut(out, pageCaption(name, number, page.pageCount) + "\n" + page.bytes, run) != 0) return -1;
    if (writeLog(log, page, run) != 0) return -1;
  }
  return 0;
}

int browsePages(const TermJob& job, const std::string& name, const std::vector<int>& numbers,
                TermScreen& screen, KeySource& keys, std::FILE* out, std::FILE* log, TermRun& run) {
  if (numbers.empty()) return 0;
  if (screen.measure) screen.measure(screen.view);
  TermGraphics drawnWith = TermGraphics::blocks;
  int status = writeOut(out, kHideCursor, run);
  for (int index = 0, shown = -1; status == 0 && index >= 0;) {
    if (index != shown) {
      TermView area = screen.view;
      area.flowing = false;
      area.top = area.left = 1;
      area.rows = std::max(screen.view.rows - 1, 1);  // the status row below
      TermPage page;
      if (drawTermPage(job, numbers[static_cast<size_t>(index)] - 1, area, page) != 0) {
        run.error = page.error;
        status = -1;
        break;
      }
      addWarnings(run, page.warnings);
      drawnWith = page.drawnWith;
      status = writeOut(out, page.bytes + statusRow(name, page.pageNumber, page.pageCount, screen.view), run);
      if (status == 0) status = writeLog(log, page, run);
      shown = index;
      continue;
    }
    int key = keys.nextKeystroke();
    if (key < 0) break;  // the keyboard is gone
    if (key == 0) key = kExtendedKey + keys.nextKeystroke();
    index = pageAfterKey(key, index, static_cast<int>(numbers.size()));
    // A key that leaves the page as it is draws it anew when the window
    // was resized meanwhile; Ctrl-L always does.
    if (index == shown) {
      const int columns = screen.view.columns, rows = screen.view.rows;
      if (screen.measure) screen.measure(screen.view);
      if (key == kCtrlL || screen.view.columns != columns || screen.view.rows != rows) shown = -1;
    }
  }
  std::string leave = termEraseBytes(drawnWith) + kShowCursor;
  if (writeOut(out, leave, run) != 0) status = -1;
  return status;
}
