// What CUPS tells a filter about a job, read without evaluating any of it.
//
// The options argument is one string of user text, "name=value" pairs and
// bare names split by white space, in the grammar libcups writes and reads:
//   name=value           the value runs to the next blank
//   name='a b' "a b"     quotes keep blanks; a backslash escapes the next byte
//   name=a\ b            a backslash escapes a blank outside quotes too
//   name={...}           a collection, kept with its braces
//   name                 "true"; a bare name beginning with "no" (any case)
//                        is the rest of it set to "false": nolandscape
// A later option of the same name (letter case ignored) replaces the value of
// an earlier one and keeps its place.
//
// A PPD file holds the queue's defaults as lines "*DefaultName: Choice"; lpadmin
// -o rewrites them in the queue's copy.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CupsOption {
  std::string name;
  std::string value;
};

// Splits an options argument.
std::vector<CupsOption> splitCupsOptions(std::string_view text);

// The defaults of a PPD file's text, in their order: Name and Choice of every
// "*DefaultName: Choice" line (a quoted choice without its quotes).
std::vector<CupsOption> readPpdDefaults(std::string_view text);
