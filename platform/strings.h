// Heap texts owned by whoever holds them.
#pragma once

#include <cstdlib>
#include <memory>

struct FreeDeleter {
  void operator()(char* text) const { std::free(text); }
};

// A heap text or none (null); released when replaced or destroyed.
using OwnedText = std::unique_ptr<char, FreeDeleter>;

// Returns a new heap copy of text, or null for null. When memory runs out it
// calls reportError(-1), which ends the program.
char* duplicateString(const char* text);

// Returns a heap copy of the first length bytes of text, terminated.
char* duplicateBytes(const char* text, size_t length);
