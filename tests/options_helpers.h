// Runs the option parser over a command line written as one string.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/settings.h"

// Splits line at blanks ("''" stands for an empty word) and parses it as a
// top-level command line after the word "zeraf". Returns parseOptions' result.
int16_t parseLine(const std::string& line);

// Parses the given words after "zeraf" at the top level.
int16_t parseWords(std::vector<std::string> words);

// An input code as the option language numbers it, for tables of numbers.
constexpr int16_t codeNumber(InputCode code) { return static_cast<int16_t>(code); }
