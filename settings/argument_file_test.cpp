#include "settings/argument_file.h"

#include <gtest/gtest.h>

#include "settings/options.h"
#include "settings/settings.h"
#include "tests/options_helpers.h"
#include "tests/run_program.h"
#include "tests/state.h"

namespace {

struct SplitCase {
  const char* name;
  std::string text;
  std::vector<std::string> words;
  std::string comment;
};

TEST(SplitArgumentWords, Grammar) {
  const SplitCase cases[] = {
      {"blanks, tabs and line feeds", "-v  -K\t-s 30\n-k\n", {"-v", "-K", "-s", "30", "-k"}, ""},
      {"quoted blank", "-H \"a b\"\n", {"-H", "a b"}, ""},
      {"quotes join", "\"ab\"cd x\"y z\"", {"abcd", "xy z"}, ""},
      {"empty quotes", "-H \"\"", {"-H", ""}, ""},
      {"escaped quote inside a word", "a\\\"b", {"a\"b"}, ""},
      {"escaped blank and backslash", "a\\ b c\\\\d", {"a b", "c\\d"}, ""},
      {"escaped line feed", "a\\\nb", {"a\nb"}, ""},
      {"escape opens a word", "\\\" x", {"\"", "x"}, ""},
      {"line feed closes quotes", "\"ab\ncd\"", {"ab", "cd"}, ""},
      {"line feed in empty quotes", "\"\n-v", {"", "-v"}, ""},
      {"comment lines", ";name\n-v\n;-K\n  ;-k\n", {"-v", ";-k"}, "name"},
      {"comment after escaped line feed is text", "a\\\n;b", {"a\n;b"}, ""},
      {"first line only a semicolon", ";\n-v", {"-v"}, ""},
      {"comment without line end", ";just a name", {}, "just a name"},
      {"kanji with 0x5C doubled", "-H \x95\\\\", {"-H", "\x95\\"}, ""},
      {"trailing backslash", "-v\\", {"-v"}, ""},
      {"empty text", "", {}, ""},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string comment = "stale";
    EXPECT_EQ(c.words, splitArgumentWords(c.text, &comment));
    EXPECT_EQ(c.comment, comment);
  }
}

class ArgumentFileTest : public FreshState {
 protected:
  std::string dir = makeScratchDirectory();
  std::string file(const std::string& name, const std::string& text) { return writeFile(dir + "/" + name, text); }
};

TEST_F(ArgumentFileTest, FileSitsWhereItStandsOnTheCommandLine) {
  std::string args = file("a.arg", ";Memo style\r\n-s 30\r\n-H \"%f  %p\"\r\n-K\r\n\x1a-v\n");
  parseWords({"-s", "20", "-@", args, "-k"});
  EXPECT_TRUE(recordedErrors().empty());
  EXPECT_EQ(30, settings.letterSize) << "the file overrides options before it";
  EXPECT_STREQ("%f  %p", settings.headerFormat.get());
  EXPECT_EQ(1, settings.kinsoku);
  EXPECT_EQ(1, settings.keisenJoin) << "options after the file still apply";
  EXPECT_EQ(0, settings.vertical) << "Ctrl-Z ends the text";
  EXPECT_STREQ("Memo style", settings.styleComment.get());
}

TEST_F(ArgumentFileTest, Errors) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<int> errors;
  };
  const std::string inner = file("inner.arg", "-v\n");
  const Case cases[] = {
      {"nested -@", "-@ " + inner + "\n", {24}},
      {"word left over", "-v memo.txt\n", {22}},
      {"bad option", "-p A6\n", {22}},
      {"only --", "--\n", {}},
      {"nothing but a carriage return", "\r", {}},
      {"binary", std::string("-v\0-K", 5), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetAllState();
    recordErrorExits();
    parseWords({"-@", file("case.arg", c.text)});
    EXPECT_EQ(c.errors, recordedErrors());
  }
  EXPECT_EQ(0, settings.kinsoku) << "a NUL byte ends the text";
  EXPECT_TRUE(settings.vertical);
}

TEST_F(ArgumentFileTest, MissingUnreadableAndEmptyFiles) {
  settings.styleComment.reset(duplicateString("kept"));
  readArgumentFile(file("empty.arg", "").c_str());
  EXPECT_TRUE(recordedErrors().empty());
  EXPECT_STREQ("kept", settings.styleComment.get()) << "an empty file changes nothing";

  readArgumentFile((dir + "/missing.arg").c_str());
  EXPECT_EQ(std::vector<int>{-1}, recordedErrors());

  recordedErrors().clear();
  readArgumentFile(dir.c_str());
  EXPECT_EQ(std::vector<int>{-1}, recordedErrors());
  EXPECT_EQ(EISDIR, errno);
}

TEST_F(ArgumentFileTest, EveryWordOfALargeFileCounts) {
  // Far more than the 255 words a DOS word table held, and megabytes long.
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "-s 20 -H \"" + std::string(100, 'x') + "\"\n";
  text += "-s 33 -K\n";
  parseWords({"-@", file("big.arg", text)});
  EXPECT_TRUE(recordedErrors().empty());
  EXPECT_EQ(33, settings.letterSize);
  EXPECT_EQ(1, settings.kinsoku);
}

TEST_F(ArgumentFileTest, FirstLineCommentSetsTheStyleComment) {
  settings.styleComment.reset(duplicateString("old"));
  readArgumentFile(file("c.arg", ";\n-v\n").c_str());
  EXPECT_EQ(nullptr, settings.styleComment.get()) << "a bare ';' leaves no comment";
  readArgumentFile(file("d.arg", "-v\n;not a style name\n").c_str());
  EXPECT_EQ(nullptr, settings.styleComment.get());
}

}  // namespace
