// End-to-end runs for the previewer's tests: the built zeraf prints a text,
// the built zeraview reads the job and writes its layout log and PDF, and the
// log comes back as rows to measure the layout with.
#pragma once

#include <string>
#include <vector>

// One line of the layout log (see preview/layout_log.h).
struct LogRow {
  int page = 0;  // 0 for "-": after the last page ejected
  std::string kind;
  double x = 0;
  double y = 0;
  double size = 0;
  double advance = 0;
  std::string set;
  std::string jis;
  std::string unicode;  // "U+65E5", or "-"
  std::string font;
  std::string attributes;
};

struct PreviewRun {
  int zerafStatus = -1;
  std::string zerafErrors;
  std::string job;  // the LIPS bytes zeraf wrote
  int viewStatus = -1;
  std::string viewErrors;
  std::string log;
  std::vector<LogRow> rows;
  int pages = -1;    // from the log's closing line
  int glyphs = -1;
  int skipped = -1;
  std::string pdfPath;  // in a scratch directory kept until the tests end
};

// Runs `zeraf options... FILE` on `text` (written to a file named `name`),
// then `zeraview JOB --log LOG -o PDF` with `viewOptions` added.
PreviewRun previewThroughZeraf(const std::vector<std::string>& options, const std::string& text,
                               const std::vector<std::string>& viewOptions = {},
                               const std::string& name = "text.txt");

// The page index of zeraf's -i info line for the same options and text, or -1.
int infoPageIndex(const std::vector<std::string>& options, const std::string& text);

// The rows of one kind ("glyph", "rule", "margin", ...) on one page (0: all).
std::vector<LogRow> rowsOf(const PreviewRun& run, const std::string& kind, int page = 0);

// The text pdftotext finds in the run's PDF, without blanks and line ends.
std::string pdfText(const PreviewRun& run, const std::string& pdftotextOptions = "");
// The lines pdftotext finds, blanks at their ends trimmed, empty ones left
// out: in the content's order (-raw), or in the order its layout analysis
// reads them (which -raw cannot for text turned a quarter).
std::vector<std::string> pdfLines(const PreviewRun& run, bool contentOrder = true);

// Where the text of a page should go, in dots of the job, from the settings
// and the geometry in force (parse the options first).
struct TextFrame {
  double dotsPerMm = 0;
  double left = 0;       // the text origin: the left margin
  double top = 0;        // the top margin; the first baseline is a character size below
  double cell = 0;       // pitch of a half-width column
  double stepWidth = 0;  // the columns of a step, the last one's gap left out
  double stepPitch = 0;  // from one step's origin to the next; 0 with one step
  // The step a point across lies in.
  int stepAt(double x) const;
};
TextFrame textFrame();

// Words of a command line split at blanks.
std::vector<std::string> wordsOf(const std::string& line);
