// One print of the interactive program: the file chosen in the shell as one
// LIPS job, to the output the print screen chose.
//
// The output check (出力状況確認) composes the job against the dry-run
// handle and shows under the print screen, from column 2 of rows 13 to 15,
// with the format "%-24.24s: %4d %s" (the caption is 24 bytes of Shift JIS):
//   総印刷ページ数          :    2 ページ   pages in all
//   最終ページの印刷段数    :    1 段       steps on the last page
//   最終ページ・段の印刷行数:   12 行       lines in its last step
// then asks "確認よろしいですか？" (seen?) so that the user can read them.
//
// Failures of the output (a local printer that could not be reached, a file
// or device whose writes failed) and of reading the text do not stop the
// job; they are shown in error boxes once it has ended, since the screen is
// the program's and nothing may be written beside it.
#include "ui/print_run.h"

#include <cerrno>
#include <string>

#include "engine/engine_state.h"
#include "engine/input_file.h"
#include "engine/job.h"
#include "platform/error_exit.h"
#include "settings/geometry.h"
#include "settings/settings.h"
#include "ui/console.h"
#include "ui/display_text.h"
#include "ui/menus.h"

namespace {

constexpr int kCheckColumn = 2;
constexpr int kCheckFirstRow = 13;
constexpr char kCheckFormat[] = "%-24.24s: %4d %s\n";

constexpr char kPagesCaption[] = "総印刷ページ数";  // pages in all
constexpr char kPagesUnit[] = "ページ";  // pages
constexpr char kStepsCaption[] = "最終ページの印刷段数";  // steps on the last page
constexpr char kStepsUnit[] = "段";  // steps
constexpr char kLinesCaption[] = "最終ページ・段の印刷行数";  // lines in the last step
constexpr char kLinesUnit[] = "行";  // lines
constexpr char kSeenQuestion[] = "確認よろしいですか？";  // seen?

// Where the text ended, as the output check shows it: a last step that
// received no line (the text filled the step before it exactly, or was
// empty) is not counted; the full step before it is.
PageState shownCounts(PageState page, int steps, int pageLines) {
  if (page.lineCount != 0) return page;
  page.lineCount = static_cast<int16_t>(pageLines);
  if (--page.stepIndex < 0) {
    page.stepIndex = static_cast<int16_t>(steps - 1);
    if (--page.pageIndex < 0) page.lineCount = page.stepIndex = page.pageIndex = 0;
  }
  return page;
}

void showOutputCheck() {
  const PageState shown = shownCounts(engine.pass.page, settings.steps, geometry.pageLines);
  const struct {
    const char* caption;
    int value;
    const char* unit;
  } rows[] = {
      {kPagesCaption, shown.pageIndex + 1, kPagesUnit},
      {kStepsCaption, shown.stepIndex + 1, kStepsUnit},
      {kLinesCaption, shown.lineCount, kLinesUnit},
  };
  int row = kCheckFirstRow;
  for (const auto& r : rows) {
    moveCursor(kCheckColumn, row++);
    screenPrintf(kCheckFormat, sjisLiteral(r.caption), r.value, sjisLiteral(r.unit));
  }
  askYesNo(sjisLiteral(kSeenQuestion));
}

// "printer: " and what went wrong with the local printer, in an error box.
void showPrinterFailure() {
  const char* failure = localPrinterFailure();
  const std::string prefix = "printer: ";
  const int room = screenCaps.screenColumns - kQuestionFrame - static_cast<int>(prefix.size());
  showMessage((prefix + screenFileName(failure != nullptr ? failure : errorText(EIO), room)).c_str());
}

}  // namespace

void printRun(const char* path, PrintOutput& output) {
  if (path == nullptr || output.kind == PrintOutput::Kind::none) return;
  if (inputFile.open(path) < 0) {
    showFileError(-1, path);
    return;
  }

  PrinterHandle out = dryRunHandle;
  if (!settings.infoOnly)
    out = output.kind == PrintOutput::Kind::localPrinter ? initLocalPrinter() : streamHandle(*output.stream);
  beginJob(out);
  // A text that could not be read whole is still printed as far as it was.
  const int readError = printJobFile(path, path, out) < 0 ? errno : 0;
  inputFile.close();
  if (settings.infoOnly) showOutputCheck();
  finishJob(out);

  if (closeJobOutput(out) < 0) {
    if (out.kind == PrinterKind::localPrinter)
      showPrinterFailure();
    else
      showError(-1, output.name.empty() ? nullptr : output.name.c_str());
  }
  // What was printed is not the whole text.
  if (readError != 0) showFileError(readError, path);
}
