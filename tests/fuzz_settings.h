// Helpers of the settings' fuzz targets.
#pragma once

#include <string>
#include <vector>

#include "tests/fuzz_target.h"

// Words separated by NUL bytes, which no word of a command line can hold.
std::vector<std::string> takeWords(FuzzBytes& in);

// True when a word is an -@ option: reading argument-list files named by
// the input would read whatever file the input names (their contents have
// a target of their own).
bool namesArgumentFile(const std::vector<std::string>& words);

// Checks that every field the option language sets lies in its range:
// values out of range are clamped, never stored.
void checkSettingsInRange();
