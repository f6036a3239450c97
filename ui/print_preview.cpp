/*
 * Composes in memory the job that printing the file would send, hands it to the terminal page
 * viewer and reports any failure in a message box. composeJob overrides the shared print settings
 * only for that job and restores them. previewPrint numbers every page of the job from 1 and
 * passes measureWindow so the viewer can measure the window again. The terminal is handed over for
 * browsing and taken back afterwards, or a temporary file stands in when there is none.
 */
#include "ui/print_preview.h"

#include <algorithm>
#include <cerrno>
#include <numeric>
#include <string>
#include <vector>

#include "engine/input_file.h"
#include "engine/job.h"
#include "lips/printer_channel.h"
#include "platform/key_source.h"
#include "platform/paths.h"
#include "platform/terminal.h"
#include "preview/term_page.h"
#include "preview/term_viewer.h"
#include "settings/settings.h"
#include "ui/console.h"
#include "ui/display_text.h"
#include "ui/menus.h"

// Passed to detectTermKind so the terminal kind can be judged from the environment.
extern char** environ;

namespace {

constexpr char kNoFileChosen[] = "印刷するファイルが選ばれていません";  // no file chosen to print
constexpr char kPreviewFailed[] = "プレビュー";  // preview, naming what failed

std::FILE* previewLog = nullptr;

// The terminal's size and cell size, as the window now has them.
void measureWindow(TermView& view) {
  // Columns and lines change only when the window size is known and positive. The cell size is
  // pixels over cells, for example 800 pixels over 80 columns giving 10, and max keeps a zero
  // count from being divided by.
  int columns = 0;
  int lines = 0;
  if (keySource().windowSize(columns, lines) && columns > 0 && lines > 0) {
    view.columns = columns;
    view.rows = lines;
  }
  int width = 0;
  int height = 0;
  if (readTerminalPixels(width, height)) {
    view.cellWidth = width / std::max(view.columns, 1);
    view.cellHeight = height / std::max(view.rows, 1);
  }
}

// The job printing path would send, in memory. Returns 0, or -1 with errno
// set when the file cannot be opened or read.
int composeJob(const char* path, std::int16_t rangeFirst, std::int16_t rangeLast, std::string& job) {
  if (inputFile.open(path) < 0) return -1;
  PrintSettings& s = settings;
  const bool infoOnly = s.infoOnly;
  const std::int16_t first = s.rangeFirst;
  const std::int16_t last = s.rangeLast;
  // The range and infoOnly are set for this job only and put back below, so the print screen keeps
  // its own settings.
  s.infoOnly = false;
  s.rangeFirst = rangeFirst;
  s.rangeLast = rangeLast;
  const PrinterHandle h = memoryHandle(job);
  beginJob(h);
  const int read = printJobFile(path, path, h);
  // errno is saved before closing and finishing, so the caller sees the reading error rather than
  // one left by that cleanup.
  const int error = errno;
  inputFile.close();
  finishJob(h);
  s.infoOnly = infoOnly;
  s.rangeFirst = first;
  s.rangeLast = last;
  errno = error;
  return read;
}

}  // namespace

void setPreviewLog(std::FILE* log) { previewLog = log; }

void previewPrint(const char* path, std::int16_t rangeFirst, std::int16_t rangeLast) {
  if (path == nullptr) {
    showMessage(sjisLiteral(kNoFileChosen));
    return;
  }
  std::string bytes;
  if (composeJob(path, rangeFirst, rangeLast, bytes) < 0) {
    showFileError(-1, path);
    return;
  }
  TermJob job;
  std::string error;
  TermRun run;
  if (openTermJob(std::move(bytes), {}, job, error) == 0) {
    // Pages are numbered from 1 over the job as composed: a three-page job gives 1, 2, 3.
    std::vector<int> numbers(static_cast<std::size_t>(job.pageCount));
    std::iota(numbers.begin(), numbers.end(), 1);
    TermScreen screen;
    screen.measure = measureWindow;
    // Without a terminal (tests) the pictures go nowhere; the log still
    // records each page drawn.
    std::FILE* terminal = handOverTerminal();
    std::FILE* out = terminal != nullptr ? terminal : std::tmpfile();
    if (terminal != nullptr) screen.view.kind = detectTermKind(environ);
    if (out != nullptr) {
      browsePages(job, fileNamePart(path), numbers, screen, keySource(), out, previewLog, run);
    } else {
      // A failed tmpfile leaves out null, and the text for its errno becomes the error.
      run.error = errorText(errno);
    }
    if (terminal != nullptr) {
      takeBackTerminal(terminal);
    } else if (out != nullptr) {
      std::fclose(out);
    }
    error = run.error;
  }
  if (!error.empty()) {
    // The error text is fitted to the row after leaving room for the frame and the bytes of the
    // prefix.
    const std::string prefix = std::string(sjisLiteral(kPreviewFailed)) + ": ";
    showMessage((prefix + screenFileName(error, screenCaps.screenColumns - kQuestionFrame - static_cast<int>(prefix.size()))).c_str());
  }
}
