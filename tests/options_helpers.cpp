#include "tests/options_helpers.h"

#include <sstream>

#include "settings/options.h"

int16_t parseWords(std::vector<std::string> words) {
  words.insert(words.begin(), "zeraf");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return parseOptions(static_cast<int>(words.size()), argv.data(), 0);
}

int16_t parseLine(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w == "''" ? "" : w);
  return parseWords(words);
}
