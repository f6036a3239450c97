#include "engine/input_file.h"

#include "engine/engine_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/paths.h"
#include "settings/settings.h"
#include "tests/run_program.h"
#include "tests/state.h"

namespace {

class InputFileTest : public FreshState {
 protected:
  std::string dir = makeScratchDirectory();
  std::string start = currentDirectory();
  void TearDown() override { ASSERT_EQ(0, changeDirectory(start.c_str())); }
};

TEST_F(InputFileTest, NameDirectoryAndStatus) {
  mkdir((dir + "/docs").c_str(), 0755);
  const std::string path = writeFile(dir + "/docs/memo.txt", "12345");
  TextInput in;
  ASSERT_EQ(0, in.open(path.c_str()));
  ASSERT_EQ(0, changeDirectory(dir.c_str()));
  struct Case {
    const char* path;
    std::string name;
    std::string directory;
  };
  const Case cases[] = {
      {"docs/memo.txt", "memo.txt", dir + "/docs"},
      {"docs/../docs/memo.txt", "memo.txt", dir + "/docs"},
      {"memo.txt", "memo.txt", dir},  // no directory: the current one
      {"/memo.txt", "memo.txt", "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    setInputFile(c.path, in);
    EXPECT_EQ(c.name, engine.file.inputFileName);
    EXPECT_EQ(c.directory, engine.file.inputDirectory);
    EXPECT_EQ(dir, currentDirectory()) << "the current directory is put back";
  }
  EXPECT_EQ(5, engine.file.inputFileStatus.size);
  EXPECT_TRUE(recordedErrors().empty());
}

TEST_F(InputFileTest, StandardInputAndCaseConversion) {
  TextInput in;
  in.attachStandardInput();
  settings.fileNameLower = true;
  setInputFile(nullptr, in);
  EXPECT_EQ("( stdin )", engine.file.inputFileName);
  EXPECT_EQ("", engine.file.inputDirectory);

  std::string both = "Memo\x83\x41.Txt";  // ア: 0x83 0x41, its second byte an 'A'
  convertNameCase(both, true, true);
  EXPECT_EQ("memo\x83\x41.txt", both) << "both flags give lower case; a kanji stays whole";
  std::string upper = "a\x83\x61z";
  convertNameCase(upper, true, false);
  EXPECT_EQ("A\x83\x61Z", upper);
}

TEST_F(InputFileTest, ADirectoryThatCannotBeEnteredIsFatal) {
  TextInput in;
  in.attachStandardInput();
  setInputFile("/nonexistent-directory/memo.txt", in);
  EXPECT_EQ(std::vector<int>{-1}, recordedErrors());
}

}  // namespace
