#include "platform/outside_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/raw_copy.h"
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

// A program that reads its input, writes more output than a pipe holds
// and something on standard error, and ends with a status of its own: the
// arguments reach it as they are, without a shell.
TEST(OutsideCommand, AProgramsOutputComesBackPieceByPiece) {
  const std::string dir = makeScratchDirectory();
  const std::string input = writeFile(dir + "/in", "from the input\n");
  const int fd = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_LE(0, fd);
  const std::string script =
      "cat; printf '%s\\n' \"$1\"; head -c 300000 /dev/zero; echo 'Error: it failed' >&2; exit 4";
  std::string output;
  int pieces = 0;
  std::string errors;
  const int status = runProgramReadingOutput(
      {"sh", "-c", script, "sh", "$(touch pwned); a b"}, fd,
      [&](const unsigned char* bytes, size_t length) {
        output.append(reinterpret_cast<const char*>(bytes), length);
        ++pieces;
      },
      &errors);
  ::close(fd);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(4, WEXITSTATUS(status));
  EXPECT_EQ("from the input\n$(touch pwned); a b\n" + std::string(300000, '\0'), output);
  EXPECT_LT(1, pieces);
  EXPECT_EQ("Error: it failed\n", errors);
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST(OutsideCommand, AProgramThatIsNotThere) {
  std::string errors = "old";
  errno = 0;
  EXPECT_EQ(-1, runProgramReadingOutput({"zera-no-such-program"}, 0, [](const unsigned char*, size_t) {}, &errors));
  EXPECT_EQ(ENOENT, errno);
  EXPECT_EQ("", errors);
}

// A document from a pipe is kept whole, so that a program can read it from
// any place; a file is read where it lies.
TEST(RawCopy, InputThatCanSeek) {
  const std::string dir = makeScratchDirectory();
  const std::string bytes = std::string("%PDF-1.4\r\n\x1a\0 binary ") + std::string(200000, 'x');
  const std::string path = writeFile(dir + "/doc", bytes);
  for (bool fromPipe : {false, true}) {
    SCOPED_TRACE(fromPipe ? "a pipe" : "a file");
    int fd = -1;
    if (fromPipe) {
      int p[2];
      ASSERT_EQ(0, pipe(p));
      const int saved = dup(0);
      if (fork() == 0) {
        ::close(p[0]);
        writeUnchanged(p[1], bytes.data(), bytes.size());
        _exit(0);
      }
      ::close(p[1]);
      dup2(p[0], 0);
      ::close(p[0]);
      fd = openSeekableInput(nullptr);
      dup2(saved, 0);
      ::close(saved);
      wait(nullptr);
    } else {
      fd = openSeekableInput(path.c_str());
    }
    ASSERT_LE(0, fd);
    char start[9] = {};
    EXPECT_EQ(8, readFileStart(fd, start, 8));
    EXPECT_STREQ("%PDF-1.4", start);
    std::string all(bytes.size() + 10, '\0');
    EXPECT_EQ(static_cast<long>(bytes.size()), readFileStart(fd, all.data(), all.size()));
    all.resize(bytes.size());
    EXPECT_EQ(bytes, all);
    EXPECT_EQ(0, ::lseek(fd, 0, SEEK_CUR)) << "read from its start";
    ::close(fd);
  }
  EXPECT_EQ(-1, openSeekableInput((dir + "/missing").c_str()));
  EXPECT_EQ(ENOENT, errno);
}

}  // namespace
