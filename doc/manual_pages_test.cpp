// The manual pages against the code: every option letter of the parser,
// every markup letter of the reader and the decorations and every header
// directive has an item of its own in zeraf(1), and nothing is documented
// that the program does not know. The letters come from the code itself:
// the parser's option string, and the reader, the decorations and the
// directives asked letter by letter. Every page renders without a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "doc/man_page.h"
#include "engine/decoration.h"
#include "engine/engine_state.h"
#include "engine/field_directives.h"
#include "engine/reader.h"
#include "lips/printer_channel.h"
#include "platform/version.h"
#include "settings/options.h"
#include "settings/settings.h"
#include "tests/options_helpers.h"
#include "tests/run_program.h"
#include "tests/state.h"

namespace {

using Letters = std::set<char>;

std::string listed(const Letters& letters) {
  std::string text;
  for (const char c : letters) text += (c == ' ' ? std::string("(blank)") : std::string(1, c)) + " ";
  return text;
}

void expectSameLetters(const Letters& inCode, const Letters& onPage, const std::string& what) {
  Letters missing;
  Letters unknown;
  std::set_difference(inCode.begin(), inCode.end(), onPage.begin(), onPage.end(),
                      std::inserter(missing, missing.end()));
  std::set_difference(onPage.begin(), onPage.end(), inCode.begin(), inCode.end(),
                      std::inserter(unknown, unknown.end()));
  EXPECT_TRUE(missing.empty()) << what << " without an item in the page: " << listed(missing);
  EXPECT_TRUE(unknown.empty()) << what << " in the page that the program does not know: " << listed(unknown);
  EXPECT_FALSE(inCode.empty()) << "no " << what << " found in the code";
}

// The first group of `pattern` in every match within the tags.
Letters lettersIn(const std::vector<std::string>& tags, const std::regex& pattern) {
  Letters letters;
  for (const std::string& tag : tags)
    for (auto m = std::sregex_iterator(tag.begin(), tag.end(), pattern); m != std::sregex_iterator(); ++m)
      letters.insert(m->str(1)[0]);
  return letters;
}

// The printable ASCII characters for which `is` holds, each asked in fresh
// state at the defaults with markup on and the prefix '\'.
template <typename Test>
Letters lettersWhere(Test is) {
  Letters letters;
  for (char c = ' '; c <= '~'; ++c) {
    resetAllState();
    parseLine("-C \\");
    if (is(static_cast<unsigned char>(c))) letters.insert(c);
  }
  return letters;
}

TEST(ManualPages, EveryOptionLetterOfTheParser) {
  Letters inCode;
  for (const char* p = kOptionLetters; *p != '\0'; ++p)
    if (*p != ':') inCode.insert(*p);
  const std::vector<std::string> tags = itemTags(manPageSource("zeraf.1"), "OPTIONS");
  expectSameLetters(inCode, lettersIn(tags, std::regex("(?:^|[ ,])-([^ -])")), "zeraf option letters");
}

// A command letter is what the reader takes after the prefix and '{' as
// the letter of an open command.
TEST(ManualPages, EveryInTextCommandLetter) {
  const Letters inCode = lettersWhere([](int c) {
    for (const int b : {int{'\\'}, int{'{'}, c}) composeByte(b, dryRunHandle);
    return engine.pass.reader.commandLetter == c;
  });
  const std::vector<std::string> tags = itemTags(manPageSource("zeraf.1"), "Commands");
  expectSameLetters(inCode, lettersIn(tags, std::regex(R"(\\\{(.))")), "in-text command letters");
}

TEST(ManualPages, EveryDecorationLetter) {
  const Letters inCode = lettersWhere([](int c) { return runDecoration(c, dryRunHandle); });
  const std::vector<std::string> tags = itemTags(manPageSource("zeraf.1"), "Decorations");
  expectSameLetters(inCode, lettersIn(tags, std::regex(R"(^\\(.))")), "decoration letters");
}

TEST(ManualPages, EveryHeaderDirective) {
  const Letters inCode = lettersWhere([](int c) { return expandFieldDirective(c, dryRunHandle) != c; });
  const std::vector<std::string> tags = itemTags(manPageSource("zeraf.1"), "HEADERS AND FOOTERS");
  expectSameLetters(inCode, lettersIn(tags, std::regex("^%(.)")), "header and footer directives");
}

// As man(1) renders a page: through preconv (the pages are UTF-8) for a
// UTF-8 terminal, every warning on.
TEST(ManualPages, RenderWithoutWarnings) {
  const std::string directory = sourcePath("doc/man");
  for (const char* page : {"zeraf.1", "zera.1", "zeraview.1", "texttolips.8"})
    EXPECT_TRUE(std::filesystem::exists(directory + "/" + page)) << page;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string path = entry.path().string();
    SCOPED_TRACE(path);
    const ProgramRun run = runProgram("/usr/bin/env", {"env", "groff", "-k", "-man", "-ww", "-z", "-Tutf8", path});
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.err);
  }
}

// Every page carries the project's one version and release date, both
// from CMakeLists.txt, and so does the Debian package's changelog.
TEST(ManualPages, TheProjectsVersionAndDate) {
  for (const auto& entry : std::filesystem::directory_iterator(sourcePath("doc/man"))) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const size_t dot = name.find('.');
    std::string title = name.substr(0, dot);
    std::transform(title.begin(), title.end(), title.begin(), [](unsigned char c) { return std::toupper(c); });
    const std::string header = ".TH " + title + " " + name.substr(dot + 1) + " " + ZERA_RELEASE_DATE + " \"zera " +
                               zeraVersion() + "\" ";
    const std::string page = manPageSource(name);
    const size_t th = page.find("\n.TH ") + 1;
    EXPECT_EQ(header, page.substr(th, header.size()));
  }
  const std::string changelog = readFile(sourcePath("debian/changelog"));
  EXPECT_EQ(0u, changelog.rfind(std::string("zera (") + zeraVersion() + ")", 0)) << changelog.substr(0, 40);
}

TEST(ManualPages, ItemTagsReadAsPlainText) {
  const std::string page =
      ".SH OPTIONS\n.TP\n.BI \\-p \" size\"\n.SS Inner\n.TP\n.B \\e{\\-}\n.TP\n.BR \\-2 \", \" \\-3\n"
      ".SH NEXT\n.TP\n.B \\-x\n";
  EXPECT_EQ((std::vector<std::string>{"-p size", "\\{-}", "-2, -3"}), itemTags(page, "OPTIONS"));
  EXPECT_EQ((std::vector<std::string>{"\\{-}", "-2, -3"}), itemTags(page, "Inner"));
  EXPECT_EQ("a \"b\" \\c", plainRoff("a \\(dqb\\(dq \\fB\\ec\\fR"));
}

}  // namespace
