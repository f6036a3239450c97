// zeraview's run: reads a LIPS job, writes its layout log, PDF and PNGs.
#pragma once

#include <cstdio>

#include "preview/view_options.h"

// Exit statuses of zeraview.
enum : int { kViewOk = 0, kViewBadUsage = 1, kViewFailed = 2 };

// Runs one job as `options` say; messages go to `messages` (standard error).
int runZeraview(const ViewOptions& options, std::FILE* messages);
