// The manual pages under doc/man, read the way their tests need: the item
// headings of a section as plain text.
#pragma once

#include <string>
#include <vector>

// The source of doc/man/<name>, e.g. "zeraf.1".
std::string manPageSource(const std::string& name);

// The tag line of every item (the line after ".TP") under the heading
// `heading` (a .SH or .SS title, without its quotes) up to the next heading
// of the same or a higher level, as plain text: the macro name, argument
// quotes and font changes taken off, "\-" read as '-' and "\e" as '\'.
// The tag ".BI \-p \" size\"" reads "-p size".
std::vector<std::string> itemTags(const std::string& source, const std::string& heading);

// One line of roff as plain text, as itemTags reads tags.
std::string plainRoff(const std::string& line);
