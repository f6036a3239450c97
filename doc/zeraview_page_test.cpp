// zeraview(1) against zeraview's own usage text: every option the program
// lists has an item in the page, and the page lists no option the program
// does not take.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "doc/man_page.h"
#include "preview/view_options.h"

namespace {

using Options = std::set<std::string>;

// The option words that begin the lines of a usage text or the item tags.
Options optionsIn(const std::string& text) {
  Options found;
  const std::regex option("(?:^|\\n|, )\\s*(--?[a-z][a-z-]*)");
  for (auto m = std::sregex_iterator(text.begin(), text.end(), option); m != std::sregex_iterator(); ++m)
    found.insert(m->str(1));
  return found;
}

TEST(ZeraviewPage, EveryOptionOfTheUsage) {
  const Options inUsage = optionsIn(kViewUsage);
  std::string tags;
  for (const std::string& tag : itemTags(manPageSource("zeraview.1"), "OPTIONS")) tags += tag + "\n";
  const Options onPage = optionsIn(tags);
  ASSERT_FALSE(inUsage.empty());
  for (const std::string& option : inUsage) EXPECT_TRUE(onPage.count(option)) << option << " has no item in zeraview.1";
  for (const std::string& option : onPage) {
    const bool help = option == "-h" || option == "--help";  // taken, though the usage text is what it shows
    EXPECT_TRUE(help || inUsage.count(option)) << option << " is in zeraview.1 but not in the usage text";
  }
}

}  // namespace
