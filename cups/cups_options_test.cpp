/*
 * Checks both parsers against expected text. Each result is flattened by listed into "name=value |
 * ..." form, so a wrong order, a lost entry or a wrong value each shows up as one string
 * difference.
 */
#include "cups/cups_options.h"

#include <gtest/gtest.h>

namespace {

// name=value pairs joined by " | ", for comparisons that read.
std::string listed(const std::vector<CupsOption>& options) {
  // An empty list gives "", which is what the empty and blank-only cases expect; an empty value
  // still prints its "=".
  std::string out;
  for (const CupsOption& o : options) out += (out.empty() ? "" : " | ") + o.name + "=" + o.value;
  return out;
}

TEST(CupsOptions, SplitsTheOptionsArgument) {
  struct Case {
    const char* name;
    const char* text;
    const char* expect;
  };
  // Each case names the rule it pins, and SCOPED_TRACE prints that name when the case fails, since
  // the whole table runs inside one test.
  const Case cases[] = {
      {"empty", "", ""},
      {"only blanks", " \t\n ", ""},
      {"pairs", "media=A5 page-ranges=2-3", "media=A5 | page-ranges=2-3"},
      {"bare name is true", "landscape", "landscape=true"},
      {"no prefix is false", "nolandscape NOcollate", "landscape=false | collate=false"},
      {"no alone is a name", "no", "no=true"},
      {"blanks around", "  a=1\t\tb=2  ", "a=1 | b=2"},
      {"blank before the equals sign", "a =1", "a=1"},
      {"empty value", "date-time-at-creation= b=2", "date-time-at-creation= | b=2"},
      {"single quotes keep blanks", "title='a b'", "title=a b"},
      {"double quotes keep blanks", "title=\"a b\" c=d", "title=a b | c=d"},
      {"escape inside quotes", "t='it\\'s'", "t=it's"},
      {"escaped blank", "t=a\\ b", "t=a b"},
      {"escaped backslash", "t=a\\\\b", "t=a\\b"},
      {"quotes inside a value", "t=x'y z'w", "t=xy zw"},
      {"unclosed quote runs to the end", "t='a b", "t=a b"},
      {"collection kept whole", "media-col={media-size={x-dimension=1 y=2}} n=1",
       "media-col={media-size={x-dimension=1 y=2}} | n=1"},
      {"later value replaces, place kept", "a=1 b=2 A=3", "a=3 | b=2"},
      {"commas stay in the value", "page-ranges=1-3,7,10-", "page-ranges=1-3,7,10-"},
      {"nameless value dropped", "=x a=1", "a=1"},
      {"shell text stays text", "t=$(rm\\ -rf\\ /);`x`", "t=$(rm -rf /);`x`"},
      {"trailing backslash kept", "t=a\\", "t=a\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expect, listed(splitCupsOptions(c.text)));
  }
}

// The text mixes kept lines with lines that must be skipped: a non-default keyword, a "*%"
// comment, "*Default:" with no name and a line without a colon. The "\r\n" ending, the padded "
// LIPS4  " and the quoted "UTF8" test trimming, and the last line has no newline.
TEST(CupsOptions, ReadsTheDefaultsOfAPpd) {
  const char* ppd =
      "*PPD-Adobe: \"4.3\"\n"
      "*DefaultPageSize: B5\n"
      "*PageSize B5/B5 (JIS): \"\"\n"
      "*DefaultImageableArea: B5\r\n"
      "*% *DefaultFont: Courier (a comment)\n"
      "*DefaultLIPSLevel:   LIPS4  \n"
      "*DefaultZerafInputCode: \"UTF8\"\n"
      "*Default: nothing\n"
      "*DefaultNoColon\n"
      "*DefaultResolution: 600dpi";
  // Five of the ten lines survive, in file order; the first line lacks the "*Default" prefix.
  EXPECT_EQ("PageSize=B5 | ImageableArea=B5 | LIPSLevel=LIPS4 | ZerafInputCode=UTF8 | Resolution=600dpi",
            listed(readPpdDefaults(ppd)));
}

}  // namespace
