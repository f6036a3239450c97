// zeraview's run: reads a LIPS job, writes its layout log, PDF and PNGs, and
// draws its pages in the terminal.
#pragma once

#include <cstdio>

#include "platform/key_source.h"
#include "preview/term_viewer.h"
#include "preview/view_options.h"

// Exit statuses of zeraview. A wrong command line and an input that is no
// LIPS job share 1: the run was asked the wrong thing; 2 is a failure.
enum : int { kViewOk = 0, kViewBadUsage = 1, kViewNotAJob = 1, kViewFailed = 2 };

// The terminal for --term, as main finds it.
struct TermSetup {
  TermScreen screen;         // its size, cells and kind
  bool interactive = false;  // standard input and output are the terminal: keys flip the pages
  KeySource* keys = nullptr;           // the keys, when interactive
  void (*programMode)(bool on) = nullptr;  // raw keys and a screen of its own around browsing
};

// Runs one job as `options` say; messages go to `messages` (standard error).
// `term` is needed for --term only.
int runZeraview(const ViewOptions& options, std::FILE* messages, TermSetup* term = nullptr);
