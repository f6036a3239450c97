// The pages of a print before it is made: the job that printing the chosen
// file with the current settings would send, drawn in the terminal by the
// preview renderer (preview/term_page.h) with the terminal's own graphics
// where it has them, in block characters elsewhere.
//
// The picture takes the whole terminal above a status row; the keys are the
// page viewer's: PgDn and PgUp (n, p) flip the pages, Home and End go to the
// first and the last, ESC (or q) comes back. Nothing is printed. The screen
// the preview was called from is painted again whole afterwards.
#pragma once

#include <cstdint>
#include <cstdio>

// Shows the pages of path (as the file system names it) printed with the
// current settings and the page range rangeFirst ... rangeLast (counted from
// 0, AUTO for no limit). Without a path, says that no file is chosen; a file
// that cannot be read, or a job that cannot be drawn, is shown in an error
// box.
void previewPrint(const char* path, std::int16_t rangeFirst, std::int16_t rangeLast);

// Where the layout log of each page drawn goes (its view line): null for
// nowhere. For tests, which have no terminal to look at.
void setPreviewLog(std::FILE* log);
