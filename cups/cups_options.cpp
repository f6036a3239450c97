/*
 * Turns the text CUPS hands a filter into name and value pairs. splitCupsOptions scans the options
 * argument from left to right. It reads a name, then either a bare flag or a value built from
 * plain bytes, quoted parts (readQuoted) and brace collections (readCollection), and stores each
 * pair through addOption, so a repeated name overwrites in place. readPpdDefaults walks a PPD text
 * line by line and keeps the name and choice of every *Default line in file order, duplicates
 * included.
 */
#include "cups/cups_options.h"

#include <strings.h>

namespace {

// These are the six C white-space bytes, so a tab, newline or carriage return separates options
// just as a space does.
constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Adds name=value, or replaces the value of an option of that name.
void addOption(std::vector<CupsOption>& options, std::string name, std::string value) {
  // The search is linear and ignores case, so "A=3" after "a=1" overwrites the value but keeps the
  // first entry's place and its spelling "a".
  for (CupsOption& o : options) {
    if (strcasecmp(o.name.c_str(), name.c_str()) == 0) {
      o.value = std::move(value);
      return;
    }
  }
  options.push_back({std::move(name), std::move(value)});
}

// Reads a quoted part of a value from text[i] (the opening quote); appends
// it without its quotes and escapes. Returns the index after it.
size_t readQuoted(std::string_view text, size_t i, std::string& value) {
  const char quote = text[i++];
  while (i < text.size() && text[i] != quote) {
    // A backslash makes the next byte literal, so an escaped quote does not close the part; a
    // backslash that is the last byte is kept as itself.
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    value += text[i++];
  }
  // The closing quote is skipped when present; an unclosed quote runs to the end, so "t='a b"
  // yields "a b".
  return i < text.size() ? i + 1 : i;
}

// Reads a collection from text[i] (the opening brace) to its closing brace;
// appends it with its braces. Returns the index after it.
size_t readCollection(std::string_view text, size_t i, std::string& value) {
  // Depth counts nested braces, so "{a={b}}" ends only at its last brace; escaped bytes are copied
  // without their backslash and never change the depth, and blanks inside are kept.
  int depth = 0;
  while (i < text.size()) {
    const char c = text[i++];
    if (c == '\\' && i < text.size()) {
      value += text[i++];
      continue;
    }
    value += c;
    if (c == '{') ++depth;
    if (c == '}' && --depth == 0) break;
  }
  return i;
}

}  // namespace

std::vector<CupsOption> splitCupsOptions(std::string_view text) {
  std::vector<CupsOption> options;
  size_t i = 0;
  for (;;) {
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i == text.size()) break;
    const size_t nameStart = i;
    while (i < text.size() && !isBlank(text[i]) && text[i] != '=') ++i;
    std::string name(text.substr(nameStart, i - nameStart));
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i == text.size() || text[i] != '=') {
      if (name.empty()) break;
      // Only names longer than two bytes lose a "no" prefix, so "nolandscape" gives
      // landscape=false while "no" alone stays no=true.
      if (name.size() > 2 && strncasecmp(name.c_str(), "no", 2) == 0)
        addOption(options, name.substr(2), "false");
      else
        addOption(options, std::move(name), "true");
      continue;
    }
    ++i;  // the '='
    std::string value;
    // The value ends at the first blank outside quotes and braces, and the parts join, so "x'y
    // z'w" gives "xy zw".
    while (i < text.size() && !isBlank(text[i])) {
      const char c = text[i];
      if (c == '\'' || c == '"') {
        i = readQuoted(text, i, value);
      } else if (c == '{') {
        i = readCollection(text, i, value);
      } else {
        if (c == '\\' && i + 1 < text.size()) ++i;
        value += text[i++];
      }
    }
    // A value with no name, as in "=x", is still consumed, so scanning resumes after it.
    if (!name.empty()) addOption(options, std::move(name), std::move(value));
  }
  return options;
}

std::vector<CupsOption> readPpdDefaults(std::string_view text) {
  constexpr std::string_view kDefault = "*Default";
  std::vector<CupsOption> defaults;
  for (size_t start = 0; start < text.size();) {
    // A last line without a newline is still read, because end falls back to the text's size; a
    // "\r" before a newline is trimmed below as a blank.
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Only lines that begin exactly with "*Default" count, so a comment line like "*%
    // *DefaultFont" does not.
    if (line.substr(0, kDefault.size()) != kDefault) continue;
    line.remove_prefix(kDefault.size());
    const size_t colon = line.find(':');
    // A line without a colon, and "*Default:" with an empty name, are skipped.
    if (colon == std::string_view::npos || colon == 0) continue;
    std::string_view name = line.substr(0, colon);
    std::string_view choice = line.substr(colon + 1);
    while (!choice.empty() && isBlank(choice.front())) choice.remove_prefix(1);
    while (!choice.empty() && isBlank(choice.back())) choice.remove_suffix(1);
    // One pair of surrounding double quotes is removed, and nothing inside them is unescaped.
    if (choice.size() >= 2 && choice.front() == '"' && choice.back() == '"') choice = choice.substr(1, choice.size() - 2);
    defaults.push_back({std::string(name), std::string(choice)});
  }
  return defaults;
}
