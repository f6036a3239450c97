// The README's pictures, doc/memo-horizontal.png and doc/memo-vertical.png:
// the first page of samples/memo.txt as zeraview draws the job of the built
// zeraf. Each is drawn again from the current build and must match the
// committed file pixel for pixel, so that the README never shows a layout
// the programs no longer make. After a change of the layout on purpose, draw
// them anew, look at them, and commit them:
//
//   ZERA_REGENERATE=1 build/test/zera_tests --gtest_filter='ReadmePictures*'
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/run_program.h"

namespace {

struct Picture {
  const char* file;                   // under the source tree
  std::vector<std::string> zeraf;     // options before samples/memo.txt
  std::vector<std::string> zeraview;  // options after the common ones
};

// No date or time in the header: the pictures must not change by the day.
const Picture kPictures[] = {
    {"doc/memo-horizontal.png", {"-K", "-k", "-H", "%f||%p/%P"}, {}},
    // Vertical writing across A4 landscape reads as a portrait page once the
    // sheet is turned a quarter, as --reader-view draws it.
    {"doc/memo-vertical.png", {"-v", "-d", "l", "-K", "-k", "-H", "%f||%p/%P"}, {"--reader-view"}},
};

// The common zeraview options: the first page, at a resolution that keeps
// the files small and the text legible.
const std::vector<std::string> kViewOptions = {"--pages", "1", "--dpi", "100"};

// The image of a PNG file, one 32-bit ARGB value a pixel.
struct Pixels {
  std::string error;  // empty when the file was read
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};

Pixels readPixels(const std::string& path) {
  Pixels p;
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    p.error = cairo_status_to_string(cairo_surface_status(surface));
    cairo_surface_destroy(surface);
    return p;
  }
  // Every format cairo reads a PNG into has 32 bits a pixel but A1 and A8,
  // which zeraview never writes.
  if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A1 ||
      cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8) {
    p.error = "not a colour picture";
    cairo_surface_destroy(surface);
    return p;
  }
  p.width = cairo_image_surface_get_width(surface);
  p.height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  p.argb.resize(static_cast<size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y)
    std::memcpy(&p.argb[static_cast<size_t>(y) * p.width], data + static_cast<size_t>(y) * stride,
                static_cast<size_t>(p.width) * 4);
  cairo_surface_destroy(surface);
  return p;
}

size_t differingPixels(const Pixels& a, const Pixels& b) {
  if (a.width != b.width || a.height != b.height) return a.argb.size() > b.argb.size() ? a.argb.size() : b.argb.size();
  size_t count = 0;
  for (size_t i = 0; i < a.argb.size(); ++i) count += a.argb[i] != b.argb[i];
  return count;
}

// Draws the picture with the built programs; returns the PNG's path, or ""
// after a failure that the test has recorded.
std::string draw(const Picture& picture) {
  std::vector<std::string> zerafArgs = {"zeraf"};
  zerafArgs.insert(zerafArgs.end(), picture.zeraf.begin(), picture.zeraf.end());
  zerafArgs.push_back(sourcePath("samples/memo.txt"));
  const ProgramRun zeraf = runProgram(builtProgram("zeraf"), zerafArgs);
  EXPECT_EQ(0, zeraf.status) << zeraf.err;
  const std::string directory = makeScratchDirectory();
  std::vector<std::string> viewArgs = {"zeraview", "-", "--png", directory};
  viewArgs.insert(viewArgs.end(), kViewOptions.begin(), kViewOptions.end());
  viewArgs.insert(viewArgs.end(), picture.zeraview.begin(), picture.zeraview.end());
  const ProgramRun view = runProgram(builtProgram("preview/zeraview"), viewArgs, {.input = zeraf.out});
  EXPECT_EQ(0, view.status) << view.err;
  EXPECT_EQ("", view.err);
  if (zeraf.status != 0 || view.status != 0) return "";
  return directory + "/page-001.png";
}

// A command line as the README writes it: a word with a character the shell
// would take is in single quotes.
std::string shellLine(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& w : words) {
    if (!line.empty()) line += ' ';
    const bool plain = w.find_first_of("%|'\"$&;<>*?()[]{}~#!\\ ") == std::string::npos;
    line += plain ? w : "'" + w + "'";
  }
  return line;
}

bool regenerating() {
  const char* flag = std::getenv("ZERA_REGENERATE");
  return flag != nullptr && std::string(flag) == "1";
}

TEST(ReadmePictures, MatchTheCurrentBuild) {
  for (const Picture& picture : kPictures) {
    SCOPED_TRACE(picture.file);
    const std::string first = draw(picture);
    const std::string second = draw(picture);
    if (first.empty() || second.empty()) continue;
    // Fonts, hinting and compression come from the system and are fixed
    // within one run: two drawings of one job are the same file.
    ASSERT_TRUE(readFile(first) == readFile(second)) << "zeraview drew the same job twice differently";

    const Pixels fresh = readPixels(first);
    ASSERT_EQ("", fresh.error);
    const std::string committedPath = sourcePath(picture.file);
    const Pixels committed = readPixels(committedPath);
    const size_t differ = committed.error.empty() ? differingPixels(committed, fresh) : fresh.argb.size();
    if (regenerating()) {
      // Bytes are written only when the picture changed, so that another
      // PNG encoder alone makes no diff.
      if (differ != 0) writeFile(committedPath, readFile(first));
      continue;
    }
    EXPECT_EQ(0u, differ) << picture.file << " is not what the current build draws ("
                          << (committed.error.empty() ? std::to_string(differ) + " of " +
                                                            std::to_string(fresh.argb.size()) + " pixels differ"
                                                      : committed.error)
                          << "). After a change of the layout on purpose, draw it anew with\n"
                          << "  ZERA_REGENERATE=1 build/test/zera_tests --gtest_filter='ReadmePictures*'\n"
                          << "look at it and commit it.";
  }
}

// The README says how its pictures are made: the command lines of the table.
TEST(ReadmePictures, CommandsShownInTheReadme) {
  const std::string readme = readFile(sourcePath("README.md"));
  for (const Picture& picture : kPictures) {
    std::vector<std::string> zeraf = {"zeraf"};
    zeraf.insert(zeraf.end(), picture.zeraf.begin(), picture.zeraf.end());
    zeraf.push_back("samples/memo.txt");
    std::vector<std::string> view = {"zeraview", "-", "--png", "DIR"};
    view.insert(view.end(), kViewOptions.begin(), kViewOptions.end());
    view.insert(view.end(), picture.zeraview.begin(), picture.zeraview.end());
    const std::string line = shellLine(zeraf) + " | " + shellLine(view);
    EXPECT_NE(std::string::npos, readme.find(line))
        << "README.md should show how " << picture.file << " is made:\n  " << line;
  }
}

}  // namespace
