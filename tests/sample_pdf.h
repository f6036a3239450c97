// A PDF to print in tests of PDF jobs: the bundled sample text three times
// over, a page or more each, as zeraf prints it and zeraview draws it.
#pragma once

#include <string>

// Writes dir/memo.pdf and returns its path; *pages gets its page count.
std::string writeSamplePdf(const std::string& dir, int* pages);

// The pages of a PDF, by its page objects.
int pdfPageCount(const std::string& pdf);

// Why PDF jobs cannot print here (no Ghostscript), or empty.
std::string pdfPrintingUnavailableBecause();
