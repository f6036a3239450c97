// Runs the built zeraview on a job file and on standard input.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "preview/test_jobs.h"

namespace {

namespace fs = std::filesystem;

const std::string kZeraview = std::string(ZERA_BINARY_DIR) + "/preview/zeraview";

class ZeraviewRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("zeraview-run-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    job = (dir / "memo.lips").string();
    std::ofstream(job, std::ios::binary) << sampleJob();
  }
  void TearDown() override { fs::remove_all(dir); }

  int run(const std::string& arguments) {
    std::string command = "cd '" + dir.string() + "' && " + arguments + " 2>stderr.txt";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir;
  std::string job;
};

TEST_F(ZeraviewRun, WritesPdfPngsAndLog) {
  ASSERT_EQ(0, run(kZeraview + " memo.lips --png pages --log memo.log --guides")) << read("stderr.txt");
  EXPECT_EQ("", read("stderr.txt"));
  EXPECT_EQ("%PDF", read("memo.pdf").substr(0, 4));
  EXPECT_TRUE(fs::exists(dir / "pages" / "page-001.png"));
  EXPECT_TRUE(fs::exists(dir / "pages" / "page-002.png"));
  const std::string log = read("memo.log");
  EXPECT_NE(std::string::npos, log.find("# 2 pages,")) << log.substr(log.size() > 200 ? log.size() - 200 : 0);
}

TEST_F(ZeraviewRun, ReadsStandardInputAndCountsSkippedCommands) {
  std::ofstream(job, std::ios::binary | std::ios::app) << "\x1b[5z";
  ASSERT_EQ(0, run("cat memo.lips | " + kZeraview + " - -o piped.pdf --pages 2")) << read("stderr.txt");
  EXPECT_EQ("zeraview: 1 command not supported, skipped (--log lists them)\n", read("stderr.txt"));
  EXPECT_EQ("%PDF", read("piped.pdf").substr(0, 4));
  ASSERT_EQ(0, run("cat memo.lips | " + kZeraview + " - > out.pdf"));
  EXPECT_EQ("%PDF", read("out.pdf").substr(0, 4));
}

TEST_F(ZeraviewRun, ReportsErrors) {
  EXPECT_EQ(1, run(kZeraview + " --pages 3-1 memo.lips"));
  EXPECT_NE(std::string::npos, read("stderr.txt").find("usage:"));
  EXPECT_EQ(2, run(kZeraview + " missing.lips"));
  EXPECT_EQ("zeraview: missing.lips: No such file or directory\n", read("stderr.txt"));
  EXPECT_EQ(2, run(kZeraview + " memo.lips --pages 9"));
  EXPECT_EQ("zeraview: memo.lips: no pages in the range\n", read("stderr.txt"));
  EXPECT_FALSE(fs::exists(dir / "memo.pdf"));
  // A device that refuses the bytes fails the run, though the PDF's last
  // bytes wait in a buffer until the file is closed.
  EXPECT_EQ(2, run(kZeraview + " memo.lips -o /dev/full"));
  EXPECT_EQ("zeraview: /dev/full: No space left on device\n", read("stderr.txt"));
  EXPECT_EQ(2, run(kZeraview + " memo.lips --log /dev/full -o memo.pdf"));
  EXPECT_EQ("zeraview: /dev/full: No space left on device\n", read("stderr.txt"));
}

}  // namespace
