#include "preview/test_preview_run.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "settings/geometry.h"
#include "settings/settings.h"
#include "tests/run_program.h"

namespace {

std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream cells(line);
  for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
  return fields;
}

double numberOr(const std::string& field, double otherwise) {
  if (field.empty() || field == "-") return otherwise;
  return std::strtod(field.c_str(), nullptr);
}

void readLog(PreviewRun& run) {
  std::istringstream lines(run.log);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("# ", 0) == 0) {
      std::sscanf(line.c_str(), "# %d pages, %d glyphs, %d commands skipped", &run.pages, &run.glyphs, &run.skipped);
      continue;
    }
    std::vector<std::string> f = fieldsOf(line);
    if (f.size() < 11) continue;
    LogRow row;
    row.page = f[0] == "-" ? 0 : std::atoi(f[0].c_str());
    row.kind = f[1];
    row.x = numberOr(f[2], 0);
    row.y = numberOr(f[3], 0);
    row.size = numberOr(f[4], 0);
    row.advance = numberOr(f[5], 0);
    row.set = f[6];
    row.jis = f[7];
    row.unicode = f[8];
    row.font = f[9];
    row.attributes = f[10];
    run.rows.push_back(row);
  }
}

std::string runText(const std::string& command) {
  std::string out;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

}  // namespace

PreviewRun previewThroughZeraf(const std::vector<std::string>& options, const std::string& text,
                               const std::vector<std::string>& viewOptions, const std::string& name) {
  PreviewRun run;
  const std::string dir = makeScratchDirectory();
  const std::string textPath = writeFile(dir + "/" + name, text);
  std::vector<std::string> args = {"zeraf"};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back(textPath);
  const ProgramRun zeraf = runProgram(builtProgram("zeraf"), args);
  run.zerafStatus = zeraf.status;
  run.zerafErrors = zeraf.err;
  run.job = zeraf.out;
  const std::string jobPath = writeFile(dir + "/job.lips", zeraf.out);
  run.pdfPath = dir + "/job.pdf";
  std::vector<std::string> view = {"zeraview", jobPath, "--log", dir + "/job.log", "-o", run.pdfPath};
  view.insert(view.end(), viewOptions.begin(), viewOptions.end());
  const ProgramRun zeraview = runProgram(builtProgram("preview/zeraview"), view);
  run.viewStatus = zeraview.status;
  run.viewErrors = zeraview.err;
  run.log = readFile(dir + "/job.log");
  readLog(run);
  return run;
}

int infoPageIndex(const std::vector<std::string>& options, const std::string& text) {
  std::vector<std::string> args = {"zeraf", "-i"};
  args.insert(args.end(), options.begin(), options.end());
  const ProgramRun run = runProgram(builtProgram("zeraf"), args, {.input = text});
  int pages = -1;
  if (std::sscanf(run.out.c_str(), "%dP", &pages) != 1) return -1;
  return pages;
}

std::vector<LogRow> rowsOf(const PreviewRun& run, const std::string& kind, int page) {
  std::vector<LogRow> out;
  for (const LogRow& row : run.rows)
    if (row.kind == kind && (page == 0 || row.page == page)) out.push_back(row);
  return out;
}

std::string pdfText(const PreviewRun& run, const std::string& pdftotextOptions) {
  std::string text = runText("pdftotext " + pdftotextOptions + " '" + run.pdfPath + "' -");
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\n' && c != '\f') out += c;
  return out;
}

std::vector<std::string> pdfLines(const PreviewRun& run, bool contentOrder) {
  std::istringstream text(runText(std::string("pdftotext ") + (contentOrder ? "-raw '" : "'") + run.pdfPath + "' -"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) {
    size_t first = line.find_first_not_of(" \f");
    if (first == std::string::npos) continue;
    size_t last = line.find_last_not_of(" \f");
    lines.push_back(line.substr(first, last - first + 1));
  }
  return lines;
}

std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

TextFrame textFrame() {
  const PageGeometry& g = geometry;
  TextFrame f;
  f.dotsPerMm = geometry.dpi / 25.4;
  f.left = settings.leftMarginMm * f.dotsPerMm;
  f.top = settings.topMarginMm * f.dotsPerMm;
  f.cell = g.letterDots / 2 + g.columnGapDots;
  f.stepWidth = g.stepColumns * f.cell - g.columnGapDots;
  // The steps are spread so that the first starts at the left and the last
  // ends at the right edge of the print width; the gap is whole dots.
  if (settings.steps > 1)
    f.stepPitch = f.stepWidth + std::trunc((g.printWidthDots - f.stepWidth * settings.steps) / (settings.steps - 1));
  return f;
}

int TextFrame::stepAt(double x) const {
  constexpr double kTolerance = 0.01;
  return stepPitch > 0 ? static_cast<int>(std::floor((x - left + kTolerance) / stepPitch)) : 0;
}
