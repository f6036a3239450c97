// LIPS jobs as Ghostscript's LIPS drivers write them, read back for tests:
// commands in 7-bit (ESC [) and 8-bit (CSI 0x9B, DCS 0x90, ST 0x9C) form,
// and raster images, each a control sequence ending in ".r" whose first
// parameter counts the image bytes that follow it.
#pragma once

#include <string>

// The pages of job, counted by the form feeds outside commands and image
// data; -1 when job is no whole LIPS job (it must begin with the job start
// ESC % @ and end with the job end, DCS 0J ST in either form).
int rasterJobPages(const std::string& job);
