// The built programs as a packager installs and asks them: every file under
// the prefix and DESTDIR, and one version for all.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/version.h"
#include "tests/run_program.h"

namespace {

namespace fs = std::filesystem;

TEST(Version, EveryProgramTellsTheOneVersion) {
  const std::pair<const char*, const char*> programs[] = {
      {"zeraf", "zeraf"}, {"zera", "zera"}, {"texttolips", "texttolips"}, {"preview/zeraview", "zeraview"}};
  for (const auto& [path, name] : programs) {
    SCOPED_TRACE(name);
    const ProgramRun run = runProgram(builtProgram(path), {name, "--version"});
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(std::string(name) + " " + zeraVersion() + "\n", run.out);
    EXPECT_EQ("", run.err);
  }
}

// Installs the build under DESTDIR with a prefix, and lists what arrived
// there; nothing may land anywhere else.
std::set<std::string> installedFiles(const std::string& destdir, const std::string& prefix) {
  const ProgramRun run = runProgram(ZERA_CMAKE_COMMAND, {"cmake", "--install", ZERA_BINARY_DIR, "--prefix", prefix},
                                    {.environment = {"DESTDIR=" + destdir}});
  EXPECT_EQ(0, run.status) << run.out << run.err;
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(destdir))
    if (!entry.is_directory()) files.insert(entry.path().string().substr(destdir.size()));
  return files;
}

TEST(Install, EveryFileUnderThePrefixAndDestdir) {
  const std::string dir = makeScratchDirectory();
  const std::set<std::string> expected = {
      "/opt/zera/bin/zeraf",
      "/opt/zera/bin/zera",
      "/opt/zera/bin/zeraview",
      "/opt/zera/lib/cups/filter/texttolips",
      "/opt/zera/share/ppd/zera/lips-text.ppd",
      "/opt/zera/share/man/man1/zeraf.1",
      "/opt/zera/share/man/man1/zera.1",
      "/opt/zera/share/man/man1/zeraview.1",
      "/opt/zera/share/man/man8/texttolips.8",
  };
  EXPECT_EQ(expected, installedFiles(dir + "/root", "/opt/zera"));
  struct stat filter = {};
  ASSERT_EQ(0, stat((dir + "/root/opt/zera/lib/cups/filter/texttolips").c_str(), &filter));
  EXPECT_EQ(0755u, filter.st_mode & 07777) << "CUPS runs no filter that others may change";
}

}  // namespace
