// Where a print of the interactive program goes, as the print screen chose
// it: nowhere (cancelled, or the output could not be opened), the local
// printer (also the mark for the output check and for "no file chosen"), or
// an opened stream (a file, or a printer device LPT1..LPT9).
#pragma once

#include <memory>
#include <string>

#include "platform/text_stream.h"

struct PrintOutput {
  enum class Kind { none, localPrinter, stream };
  Kind kind = Kind::none;
  std::unique_ptr<TextOutput> stream;  // kind stream: open for writing
  std::string name;                    // kind stream: as the user gave it (Shift JIS), for messages
  bool failed = false;                 // kind none: the output could not be opened
};
