// Runs the option parser over a command line written as one string.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Splits line at blanks ("''" stands for an empty word) and parses it as a
// top-level command line after the word "zeraf". Returns parseOptions' result.
int16_t parseLine(const std::string& line);

// Parses the given words after "zeraf" at the top level.
int16_t parseWords(std::vector<std::string> words);
