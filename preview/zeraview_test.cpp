// Runs the built zeraview on a job file and on standard input.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "preview/glyph_fonts.h"
#include "tests/tmux_pane.h"
#include "preview/renderer.h"
#include "preview/test_jobs.h"
#include "tests/notation.h"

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

  void write(const std::string& name, const std::string& bytes) { std::ofstream(dir / name, std::ios::binary) << bytes; }
  // The page count pdfinfo reads, or -1.
  int pdfPages(const std::string& name) {
    std::string command = "pdfinfo '" + (dir / name).string() + "' 2>/dev/null | sed -n 's/^Pages: *//p'";
    std::FILE* pipe = popen(command.c_str(), "r");
    int pages = -1;
    if (pipe && std::fscanf(pipe, "%d", &pages) != 1) pages = -1;
    if (pipe) pclose(pipe);
    return pages;
  }

  fs::path dir;
  std::string job;
};

// The sample job cut off before its end command: both pages, no end.
std::string cutOffJob() {
  const std::string whole = sampleJob();
  return whole.substr(0, whole.find(bytesOf({"ESC P0J"})));
}

TEST_F(ZeraviewRun, WritesPdfPngsAndLog) {
  ASSERT_EQ(0, run(kZeraview + " memo.lips --png pages --log memo.log --guides")) << read("stderr.txt");
  EXPECT_EQ("", read("stderr.txt"));
  EXPECT_FALSE(fs::exists(dir / "memo.pdf")) << "--png alone writes only PNGs";
  EXPECT_TRUE(fs::exists(dir / "pages" / "page-001.png"));
  EXPECT_TRUE(fs::exists(dir / "pages" / "page-002.png"));
  const std::string log = read("memo.log");
  EXPECT_NE(std::string::npos, log.find("# 2 pages,")) << log.substr(log.size() > 200 ? log.size() - 200 : 0);

  ASSERT_EQ(0, run(kZeraview + " memo.lips --png more -o memo.pdf")) << read("stderr.txt");
  EXPECT_EQ("%PDF", read("memo.pdf").substr(0, 4));
  EXPECT_TRUE(fs::exists(dir / "more" / "page-002.png"));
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

// What zeraview refuses before it writes anything, and what it draws with a
// word: documents that are no LIPS job, an empty input, a job cut off before
// its end, and no font to draw with.
TEST_F(ZeraviewRun, RefusesWhatItCannotRead) {
  write("letter.ps", "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\nshowpage\n");
  const std::string document = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n";
  write("notes.pdf", document);
  write("empty.lips", "");
  write("cut.lips", cutOffJob());
  write("job.pdf", sampleJob());
  write("empty.conf", "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig></fontconfig>\n");
  const std::string noFonts = "FONTCONFIG_FILE='" + (dir / "empty.conf").string() + "' ";
  const struct {
    const char* name;
    std::string command;
    int status;
    std::string messages;
    const char* pdf;  // the PDF it would write
    int pages;        // its pages; -1: not written
  } kCases[] = {
      {"PostScript", kZeraview + " letter.ps", 1, "zeraview: letter.ps: not a LIPS job\n", "letter.pdf", -1},
      {"PDF", kZeraview + " notes.pdf", 1, "zeraview: notes.pdf: not a LIPS job\n", "notes.pdf", -1},
      {"empty", kZeraview + " empty.lips", 1, "zeraview: empty.lips: not a LIPS job\n", "empty.pdf", -1},
      {"empty standard input", kZeraview + " - -o piped.pdf < empty.lips", 1,
       "zeraview: standard input: not a LIPS job\n", "piped.pdf", -1},
      {"cut off", kZeraview + " cut.lips", 0,
       "zeraview: cut.lips: job cut off before its end; the pages it has are drawn\n", "cut.pdf", 2},
      {"no fonts", noFonts + kZeraview + " memo.lips -o fontless.pdf", 2, std::string("zeraview: ") + kNoFontError + "\n",
       "fontless.pdf", -1},
      {"a job named like its PDF", kZeraview + " job.pdf", 1,
       "zeraview: job.pdf: the PDF would overwrite the job; name it with -o\n", "job.pdf", -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.status, run(c.command));
    EXPECT_EQ(c.messages, read("stderr.txt"));
    EXPECT_EQ(c.pages, pdfPages(c.pdf));
  }
  EXPECT_EQ(document, read("notes.pdf")) << "the document is left as it was";
  EXPECT_EQ(sampleJob(), read("job.pdf"));
}

// With one typeface missing, its characters come from another, and one line
// names the package that brings it.
TEST_F(ZeraviewRun, OneLineForAMissingTypeface) {
  const std::string gothic = fontFileFor(81);
  ASSERT_NE("", gothic);
  write("gothic.conf", "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig><dir>" +
                           fs::canonical(gothic).parent_path().string() + "</dir><cachedir>" + (dir / "cache").string() +
                           "</cachedir></fontconfig>\n");
  EXPECT_EQ(0, run("FONTCONFIG_FILE='" + (dir / "gothic.conf").string() + "' " + kZeraview + " memo.lips"));
  EXPECT_EQ("zeraview: no Mincho font (IPAMincho) found: drawn with another typeface; Debian package "
            "fonts-ipafont-mincho\n",
            read("stderr.txt"));
  EXPECT_EQ(2, pdfPages("memo.pdf"));
}

// --term where no one is at the keyboard: the pages one after another on
// standard output, at the size COLUMNS and LINES give (setsid: no terminal
// of the test's own comes in), as block characters unless the terminal has
// graphics and --blocks does not forbid them; no PDF unless -o names one.
TEST_F(ZeraviewRun, PagesInTheTerminalOneAfterAnother) {
  const std::string term = "COLUMNS=60 LINES=21 setsid -w env TERM=";
  ASSERT_EQ(0, run(term + "xterm-256color " + kZeraview + " memo.lips --term --log view.log > screen.txt < /dev/null"))
      << read("stderr.txt");
  EXPECT_EQ("", read("stderr.txt"));
  const std::string screen = read("screen.txt");
  EXPECT_EQ(0u, screen.find("memo.lips: page 1 of 2\n"));
  EXPECT_NE(std::string::npos, screen.find("memo.lips: page 2 of 2\n"));
  EXPECT_EQ(std::string::npos, screen.find("\x1b_G"));
  const std::string log = read("view.log");
  EXPECT_NE(std::string::npos, log.find("\n1\tview\t0\t0\t28\t20\t-\t-\t-\t-\tblocks, area 60x20\n")) << log;
  EXPECT_NE(std::string::npos, log.find("\n2\tview\t0\t0\t28\t20\t-\t-\t-\t-\tblocks, area 60x20\n# 2 pages,"));
  EXPECT_FALSE(fs::exists(dir / "memo.pdf"));

  ASSERT_EQ(0, run(term + "xterm-kitty " + kZeraview + " memo.lips --term --pages 2 > kitty.txt < /dev/null"));
  const std::string kitty = read("kitty.txt");
  EXPECT_EQ(0u, kitty.find("memo.lips: page 2 of 2\n")) << "page 1 left out";
  EXPECT_NE(std::string::npos, kitty.find("\x1b_Ga=T,f=32,"));
  ASSERT_EQ(0, run(term + "xterm-kitty " + kZeraview + " memo.lips --term --blocks -o memo.pdf > blocks.txt < /dev/null"));
  EXPECT_EQ(std::string::npos, read("blocks.txt").find("\x1b_G"));
  EXPECT_EQ(2, pdfPages("memo.pdf"));
}

// On a terminal, keys flip the pages on a screen of zeraview's own; q gives
// the user's screen and terminal modes back.
TEST_F(ZeraviewRun, KeysFlipThePagesOnATerminal) {
  ASSERT_EQ(0, std::system("command -v tmux >/dev/null")) << "tmux is missing (scripts/deps.sh installs it)";
  TmuxPane pane("cp " + shellQuoted(job) + " memo.lips && " + shellQuoted(kZeraview) +
                " --term --log view.log memo.lips");
  auto statusSays = [&](const std::string& text) {
    return pane.waitFor([&] {
      const std::vector<std::string> rows = pane.screenRows();
      return rows.size() == 25 && rows[24].find(text) != std::string::npos;
    });
  };
  ASSERT_TRUE(statusSays(" memo.lips: page 1 of 2   PgDn/n: next")) << pane.capture();
  EXPECT_EQ("1\n", pane.query("#{alternate_on}"));
  pane.send("NPage");
  ASSERT_TRUE(statusSays("page 2 of 2")) << pane.capture();
  pane.send("PPage");
  ASSERT_TRUE(statusSays("page 1 of 2")) << pane.capture();
  pane.send("q");
  ASSERT_TRUE(pane.waitUntilDone()) << pane.capture();
  EXPECT_EQ("0\n", pane.file("status.txt"));
  EXPECT_EQ(pane.file("before.txt"), pane.file("after.txt"));
  EXPECT_EQ("0\n", pane.query("#{alternate_on}")) << "the user's screen is back";
  std::vector<std::string> views;
  std::istringstream log(pane.file("view.log"));
  for (std::string line; std::getline(log, line);)
    if (line.find("\tview\t") != std::string::npos) views.push_back(line);
  EXPECT_EQ((std::vector<std::string>{"1\tview\t24\t1\t34\t24\t-\t-\t-\t-\tblocks, area 80x24",
                                      "2\tview\t24\t1\t34\t24\t-\t-\t-\t-\tblocks, area 80x24",
                                      "1\tview\t24\t1\t34\t24\t-\t-\t-\t-\tblocks, area 80x24"}),
            views);
}

// --pages takes a list; --log - writes the log to standard output, and
// nothing to a file named "-".
TEST_F(ZeraviewRun, PageListsAndTheLogOnStandardOutput) {
  write("three.lips", framedJob({"one", "FF", "two", "FF", "three"}));
  ASSERT_EQ(0, run(kZeraview + " three.lips --pages 1,3 --log - -o three.pdf > log.txt")) << read("stderr.txt");
  EXPECT_EQ("", read("stderr.txt"));
  EXPECT_EQ(2, pdfPages("three.pdf"));
  EXPECT_EQ("onethree", [&] {
    std::string text;
    std::FILE* pipe = popen(("pdftotext '" + (dir / "three.pdf").string() + "' - | tr -d ' \\n\\f'").c_str(), "r");
    for (int c; pipe && (c = std::fgetc(pipe)) != EOF;) text += static_cast<char>(c);
    if (pipe) pclose(pipe);
    return text;
  }());
  const std::string log = read("log.txt");
  EXPECT_EQ(0u, log.find("# page\tkind")) << log.substr(0, 200);
  EXPECT_NE(std::string::npos, log.find("\n# 3 pages, 11 glyphs, 0 commands skipped\n"));
  EXPECT_FALSE(fs::exists(dir / "-"));

  EXPECT_EQ(1, run(kZeraview + " three.lips --pages 1,,3"));
  EXPECT_EQ(1, run(kZeraview + " - --log - < three.lips")) << "the PDF and the log both on standard output";
  EXPECT_EQ(2, run(kZeraview + " three.lips --pages 4,7- -o none.pdf"));
  EXPECT_EQ("zeraview: three.lips: no pages in the range\n", read("stderr.txt"));
}

}  // namespace
