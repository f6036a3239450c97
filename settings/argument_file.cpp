#include "settings/argument_file.h"

#include <cerrno>

#include "platform/error_exit.h"
#include "platform/strings.h"
#include "platform/text_stream.h"
#include "settings/options.h"
#include "settings/settings.h"

std::vector<std::string> splitArgumentWords(const std::string& text, std::string* comment) {
  std::vector<std::string> words;
  size_t i = 0;
  const size_t end = text.size();
  comment->clear();
  if (end > 0 && text[0] == ';') {
    size_t lineEnd = text.find('\n');
    if (lineEnd == std::string::npos) lineEnd = end;
    comment->assign(text, 1, lineEnd - 1);
    i = lineEnd;
  }

  bool wordOpen = false;
  bool quoted = false;
  bool lineStart = true;
  auto openWord = [&]() {
    if (!wordOpen) words.emplace_back();
    wordOpen = true;
  };
  for (; i < end; ++i) {
    const char c = text[i];
    if (lineStart && c == ';') {
      // A comment line, skipped whole with its line feed.
      while (i < end && text[i] != '\n') ++i;
      continue;
    }
    lineStart = false;
    if (c == '\\') {
      if (++i >= end) break;
      openWord();
      words.back() += text[i];
    } else if (c == '"') {
      if (quoted) openWord();
      quoted = !quoted;
    } else if (c == '\n') {
      if (quoted) openWord();
      quoted = false;
      wordOpen = false;
      lineStart = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      wordOpen = false;
    } else {
      openWord();
      words.back() += c;
    }
  }
  return words;
}

void readArgumentFile(const char* path) {
  TextInput in;
  FileStatus status;
  if (in.open(path) < 0 || in.status(&status) < 0) {
    reportErrorAbout({path}, -1);
    return;
  }
  if (status.size == 0) return;

  std::string text;
  text.reserve(static_cast<size_t>(status.size) + 1);
  for (int c; (c = in.getByte()) != TextInput::kEndOfText && c != '\0';) text += static_cast<char>(c);
  if (in.failed()) {
    reportErrorAbout({path}, in.readError());
    return;
  }
  in.close();
  // A text of nothing but carriage returns or a Ctrl-Z holds no option, like
  // an empty file.
  if (text.empty()) return;

  std::string comment;
  std::vector<std::string> words = splitArgumentWords(text, &comment);
  settings.styleComment.reset(comment.empty() ? nullptr : duplicateString(comment.c_str()));

  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  argv.push_back(const_cast<char*>(path));
  for (std::string& w : words) argv.push_back(w.data());
  parseOptions(static_cast<int>(argv.size()), argv.data(), 1);
}
