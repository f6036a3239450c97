#include "doc/man_page.h"

#include <sstream>

#include "tests/run_program.h"

namespace {

// 1 for a .SH line, 2 for .SS, 0 for any other line.
int headingLevel(const std::string& line) {
  if (line.rfind(".SH", 0) == 0) return 1;
  if (line.rfind(".SS", 0) == 0) return 2;
  return 0;
}

// The title of a heading line, without its quotes.
std::string headingTitle(const std::string& line) {
  std::string title = line.size() > 4 ? line.substr(4) : "";
  if (title.size() >= 2 && title.front() == '"' && title.back() == '"') title = title.substr(1, title.size() - 2);
  return title;
}

// The named glyphs \(xx that the tags use.
std::string namedGlyph(const std::string& name) {
  if (name == "dq") return "\"";
  if (name == "aq") return "'";
  if (name == "rs") return "\\";
  if (name == "mu") return "x";
  return "?";
}

// The escapes of one piece of roff text as plain text.
std::string plainEscapes(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i++];
    if (c != '\\' || i >= text.size()) {
      out += c;
      continue;
    }
    const char e = text[i++];
    switch (e) {
      case '-': out += '-'; break;
      case 'e': out += '\\'; break;
      case '&': break;
      case 'f':  // font change: \fB, \fI, \fR, \fP
        if (i < text.size()) ++i;
        break;
      case '(':
        out += namedGlyph(text.substr(i, 2));
        i += 2;
        break;
      default: out += e; break;  // "\ " among them: a blank
    }
  }
  return out;
}

// The arguments of a macro line: separated by blanks; a quoted argument
// runs to its closing quote and may hold blanks.
std::vector<std::string> macroArguments(const std::string& text) {
  std::vector<std::string> arguments;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::string argument;
    if (text[i] == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) argument += text[i];
      ++i;
    } else {
      for (; i < text.size() && text[i] != ' '; ++i) {
        argument += text[i];
        if (text[i] == '\\' && i + 1 < text.size()) argument += text[++i];  // "\ " stays in the argument
      }
    }
    arguments.push_back(argument);
  }
  return arguments;
}

}  // namespace

std::string manPageSource(const std::string& name) { return readFile(sourcePath("doc/man/" + name)); }

std::string plainRoff(const std::string& line) {
  if (line.empty() || line[0] != '.') return plainEscapes(line);
  const size_t blank = line.find(' ');
  if (blank == std::string::npos) return "";
  const std::string macro = line.substr(1, blank - 1);
  // .BI, .BR, .IR and the like join their arguments in alternating fonts;
  // .B and .I join them with blanks.
  const bool alternating = macro.size() == 2;
  std::string out;
  for (const std::string& argument : macroArguments(line.substr(blank + 1))) {
    if (!out.empty() && !alternating) out += ' ';
    out += plainEscapes(argument);
  }
  return out;
}

std::vector<std::string> itemTags(const std::string& source, const std::string& heading) {
  std::vector<std::string> tags;
  std::istringstream lines(source);
  int level = 0;  // the level of the heading while inside its section
  bool tagNext = false;
  for (std::string line; std::getline(lines, line);) {
    const int here = headingLevel(line);
    if (here != 0) {
      if (level != 0 && here <= level) break;
      if (level == 0 && headingTitle(line) == heading) level = here;
      continue;
    }
    if (level == 0) continue;
    if (tagNext) tags.push_back(plainRoff(line));
    tagNext = line == ".TP";
  }
  return tags;
}
