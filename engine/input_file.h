// The input file being printed.
#pragma once

#include "platform/text_stream.h"

// The text being printed: a named file or standard input, read in text mode.
extern TextInput inputFile;
