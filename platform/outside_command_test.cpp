#include "platform/outside_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "tests/environment.h"
#include "tests/run_program.h"

namespace {

namespace fs = std::filesystem;

TEST(OutsideCommand, PagerNamedByTheEnvironment) {
  {
    ScopedVariable pager("PAGER", std::nullopt);
    EXPECT_EQ(nullptr, pagerCommand());
  }
  {
    ScopedVariable pager("PAGER", " \t ");
    EXPECT_EQ(nullptr, pagerCommand()) << "a blank command would run the file itself";
  }
  {
    ScopedVariable pager("PAGER", "less -R");
    EXPECT_STREQ("less -R", pagerCommand());
  }
}

// A fake pager writes each of its arguments on a line of its own; the names
// are ones a shell would take apart or run if it ever saw them unquoted.
TEST(OutsideCommand, TheFileNameIsOneArgumentTheShellNeverInterprets) {
  const std::string dir = makeScratchDirectory();
  const std::string fake =
      writeFile(dir + "/fake pager", "#!/bin/sh\nfor a; do printf '%s\\n' \"$a\"; done > \"$ARGS\"\n");
  fs::permissions(fake, fs::perms::owner_all);
  const std::string args = dir + "/args";
  ScopedVariable argsFile("ARGS", args.c_str());
  const std::string command = "'" + fake + "' -x --opt='a b'";

  const char* kNames[] = {
      "a;touch pwned",
      "$(touch pwned)",
      "`touch pwned`",
      "it's \"quoted\" *",
      "two  blanks\tand tab",
  };
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    const int status = runCommandOnFile(command.c_str(), name);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ(std::string("-x\n--opt=a b\n") + name + "\n", readFile(args));
  }
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(dir + "/pwned"));

  runCommandOnFile(command.c_str(), "-o log");
  EXPECT_EQ("-x\n--opt=a b\n./-o log\n", readFile(args)) << "a name is never taken for an option";
}

TEST(OutsideCommand, TheCommandsStatusComesBack) {
  const int status = runCommandOnFile("exit 3 #", "x");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(3, WEXITSTATUS(status));
}

}  // namespace
