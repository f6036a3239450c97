/*
 * Test helpers that run one text through the print path and compare the printer bytes. printText
 * resets all state, parses the options, starts a dry-run job, makes the text the input file and
 * captures printFile's output in memory. The Pieces helpers build expected sequences in notation
 * form for expectPrinted to compare.
 */
#include "tests/compose.h"

#include <gtest/gtest.h>

#include "engine/engine_state.h"
#include "engine/input_file.h"
#include "engine/job.h"
#include "engine/print_file.h"
#include "lips/printer_channel.h"
#include "settings/settings.h"
#include "tests/notation.h"
#include "tests/options_helpers.h"
#include "tests/run_program.h"
#include "tests/state.h"

// The scratch directory is made once. Each call overwrites text.txt, opens it as inputFile, and
// passes it with its path to setInputFile.
void openInputText(const std::string& text) {
  static const std::string dir = makeScratchDirectory();
  const std::string path = writeFile(dir + "/text.txt", text);
  inputFile.open(path.c_str());
  setInputFile(path.c_str(), inputFile);
}

std::string printText(const std::string& text, const std::string& options,
                      const std::function<void()>& beforePrinting, TextRoad road) {
  // Options are parsed before beginJob, so the job starts from these settings and not from an
  // earlier test's.
  resetAllState();
  parseLine(options);
  beginJob(dryRunHandle);  // the job's state, and nothing sent
  openInputText(text);
  if (beforePrinting) beforePrinting();
  std::string out;
  printFile(memoryHandle(out), road);
  inputFile.close();
  return out;
}

Pieces operator+(Pieces a, const Pieces& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Pieces belowHeader() { return {"ESC[?6 I", "ESC[11h", "CR", "ESC[1000e", "ESC[7 I", "ESC[11h", "ESC[40e"}; }

Pieces newPage() {
  return {"CR",     "FF",      "ESC[?6 I", "ESC[11h", "ESC[500;500f", "ESC[7 I", "ESC[11h",
          "ESC[0a", "ESC[7 I", "ESC[11h",  "ESC[23k", "ESC[0;2t"};
}

// Both sides go through notationOf, so a mismatch compares readable notation of the expected
// pieces against the printed bytes.
void expectPrinted(const std::vector<PrintCase>& cases) {
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(notationOf(bytesOf(c.expect)), notationOf(printText(c.text, c.options)));
  }
}
