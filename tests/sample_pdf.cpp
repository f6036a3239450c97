#include "tests/sample_pdf.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/run_program.h"

std::string writeSamplePdf(const std::string& dir, int* pages) {
  const ProgramRun job = runProgram(builtProgram("zeraf"), {"zeraf", "-K", "-k", sourcePath("samples/memo.txt"), sourcePath("samples/memo.txt"), sourcePath("samples/memo.txt")});
  EXPECT_EQ(0, job.status) << job.err;
  const std::string lips = writeFile(dir + "/memo.lips", job.out);
  const std::string pdf = dir + "/memo.pdf";
  const ProgramRun drawn = runProgram(builtProgram("preview/zeraview"), {"zeraview", lips, "-o", pdf});
  EXPECT_EQ(0, drawn.status) << drawn.err;
  *pages = pdfPageCount(readFile(pdf));
  return pdf;
}

int pdfPageCount(const std::string& pdf) {
  int pages = 0;
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1)) {
    const char next = at + 11 < pdf.size() ? pdf[at + 11] : ' ';
    if (next != 's') ++pages;
  }
  return pages;
}

std::string pdfPrintingUnavailableBecause() {
  if (access("/usr/bin/gs", X_OK) != 0) return "no Ghostscript at /usr/bin/gs: scripts/deps.sh installs ghostscript";
  return "";
}
