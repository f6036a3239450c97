#include "engine/field_directives.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/input_file.h"
#include "engine/print_file.h"
#include "platform/clock.h"
#include "tests/compose.h"
#include "tests/environment.h"
#include "tests/notation.h"
#include "tests/state.h"

namespace {

// Print times (UTC).
constexpr time_t kWednesday = 1020866829;    // 2002-05-08 14:07:09, a Wednesday
constexpr time_t kHalfPastNoon = 1020429000;  // 2002-05-03 12:30:00, a Friday
constexpr time_t kDecember = 1038906300;      // 2002-12-03 09:05:00, a Tuesday
// A modification time: 2002-05-28 14:07:00 UTC.
constexpr time_t kModified = 1022594820;

// A header line of the given pieces above the one-line text "x".
Pieces header(const Pieces& line) { return line + belowHeader() + Pieces{"x", "CR"}; }

// The clock stands at a known time, in the zone of TZ (UTC unless a test
// says otherwise).
class FieldDirectives : public ::testing::Test {
 protected:
  void SetUp() override { setClock(kWednesday, "UTC"); }
  void TearDown() override {
    fixClock(0);
    zone_.reset();
    initTimeZone();
  }
  void setClock(time_t when, const char* tz) {
    zone_.reset();
    zone_.emplace("TZ", tz);
    initTimeZone();
    fixClock(when);
  }

  struct Case {
    const char* name;
    const char* options;
    Pieces line;  // the header line
  };
  void expectHeaders(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(notationOf(bytesOf(header(c.line))), notationOf(printText("x", c.options)));
    }
  }

 private:
  std::optional<ScopedVariable> zone_;
};

TEST_F(FieldDirectives, EveryDirective) {
  expectHeaders({
      {"year in its century", "-H %y", {"02"}},
      {"full year", "-H %Y", {"2002"}},
      {"month", "-H %m", {"05"}},
      {"month name", "-H %N", {"May"}},
      {"day", "-H %d", {"08"}},
      {"day of the week as a kanji", "-H %w", {"LS2", "?e", "SI"}},
      {"day name", "-H %W", {"Wed"}},
      {"hour", "-H %H", {"14"}},
      {"hour of twelve", "-H %h", {"02"}},
      {"after noon", "-H %n", {"PM"}},
      {"minute", "-H %M", {"07"}},
      {"second", "-H %S", {"09"}},
      {"size in bytes", "-H %s", {"1"}},
      {"name", "-H %f", {"text.txt"}},
      {"page", "-H %p", {"1"}},
      {"last page without a counting pass", "-H %P", {"1"}},
      {"two '%' print one", "-H 100%%", {"100%"}},
      {"no directive: the '%' is dropped", "-H %x%!", {"x!"}},
      {"a '%' at the end is dropped", "-H ab%", {"ab"}},
      {"around text", "-H [%Y/%m/%d]", {"[2002/05/08]"}},
      {"a kanji whose second byte is a bar", "-H %p\x83\x7C%p", {"1", "LS2", "%]", "SI", "1"}},
      {"the kanji after a Shift JIS kanji", "-H \x88\x9F%w", {"LS2", "0!", "SI", "LS2", "?e", "SI"}},
  });
}

TEST_F(FieldDirectives, NumberStyles) {
  expectHeaders({
      {"suppressible: a blank for a leading zero", "-A z -H %m-%d_%H:%h", {" 5- 8_14: 2"}},
      {"two-digit ones keep their zero", "-A z -H %y:%M:%S", {"02:07:09"}},
      {"plain ones stay plain", "-A z -H %Y", {"2002"}},
      {"kanji numerals need vertical writing", "-A k -H %d", {"08"}},
      {"vertical writing alone: Arabic", "-v -H %d", {"08"}},
      {"kanji numerals, two-digit", "-v -A k -H %y", {"LS2", "!;Fs", "SI"}},
      {"kanji numerals, suppressible", "-v -A k -H %d", {"LS2", "!;H,", "SI"}},
      {"kanji numerals, zero suppressed", "-v -A k -A z -H %d", {"LS2", "H,", "SI"}},
      {"kanji numerals, the year and the page stay Arabic", "-v -A k -H %Y/%p/%s", {"2002/1/1"}},
      {"kanji numerals and a kanji day", "-v -A k -H %m%w", {"LS2", "!;8^", "SI", "LS2", "?e", "SI"}},
  });
  setClock(kHalfPastNoon, "UTC");
  expectHeaders({
      {"the 3rd", "-v -A k -H %d", {"LS2", "!;;0", "SI"}},
      {"the 3rd, zero suppressed", "-v -A k -A z -H %d", {"LS2", ";0", "SI"}},
      {"half past twelve", "-H %h:%M%n", {"00:30PM"}},
      {"half past twelve in kanji", "-v -A k -H %M", {"LS2", ";0!;", "SI"}},
      {"a Friday", "-H %w%W", {"LS2", "6b", "SI", "Fri"}},
  });
  setClock(kDecember, "UTC");
  expectHeaders({
      {"before noon", "-A z -H %N_%H:%M%n", {"Dec_ 9:05AM"}},
      {"twelve, zero suppressed, in kanji", "-v -A k -A z -H %m", {"LS2", "0lFs", "SI"}},
      {"nine, zero suppressed, in kanji", "-v -A k -A z -H %H", {"LS2", "6e", "SI"}},
  });
}

TEST_F(FieldDirectives, LocalTime) {
  setClock(kWednesday, "JST-9");
  expectHeaders({{"nine hours east", "-H %Y-%m-%d_%H:%M", {"2002-05-08_23:07"}}});
  setClock(kHalfPastNoon, "EST5");
  expectHeaders({{"five hours west", "-H %d_%H%w", {"03_07", "LS2", "6b", "SI"}}});
}

TEST_F(FieldDirectives, FileFacts) {
  struct Case {
    const char* name;
    const char* options;
    const char* fileName;
    time_t modified;
    const char* zone;
    Pieces line;
  };
  const Case cases[] = {
      {"a '%' and a bar in a name print as they are", "-H %f|R", "50%|off.txt", kModified, "UTC",
       {"50%|off.txt" + std::string(40, ' ') + "R"}},
      {"modification time", "-H %t", "a", kModified, "UTC", {"02-05-28 14:07"}},
      {"an hour of one digit", "-H %t", "a", kDecember, "UTC", {"02-12-03  9:05"}},
      {"in local time", "-H %t", "a", kModified, "JST-9", {"02-05-28 23:07"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setClock(kWednesday, c.zone);
    const std::string out = printText("x", c.options, [&c] {
      engine.file.inputFileName = c.fileName;
      engine.file.inputFileStatus.modified = c.modified;
    });
    EXPECT_EQ(notationOf(bytesOf(header(c.line))), notationOf(out));
  }
}

TEST_F(FieldDirectives, Directory) {
  const std::string out = printText("x", "-H %F");
  ASSERT_FALSE(engine.file.inputDirectory.empty());
  EXPECT_EQ(notationOf(bytesOf(header({engine.file.inputDirectory}))), notationOf(out));
}

TEST_F(FieldDirectives, Fields) {
  // 104 columns: "text.txt" at the left, the page centred, the date at the
  // right.
  const std::string gap(43, ' ');
  const std::string gap2(44, ' ');
  expectHeaders({
      {"name, page and date", "-H %f|%p|%y-%m-%d", {"text.txt" + gap + "1" + gap2 + "02-05-08"}},
      {"zero suppressed", "-A z -H %f|%p|%y-%m-%d", {"text.txt" + gap + "1" + gap2 + "02- 5- 8"}},
      {"a kanji day counts two columns", "-H %w|%p|%w",
       {"LS2", "?e", "SI", std::string(49, ' ') + "1" + std::string(50, ' '), "LS2", "?e", "SI"}},
  });
}

TEST_F(FieldDirectives, DecorationsEndWithTheFieldLine) {
  expectHeaders({
      {"switched off before the next field", "-C \\ -H \\uA\\u|B",
       {"ESC[4m", "A", "ESC[24m", std::string(50, ' ') + "B"}},
      {"left on: switched off at the end of the line", "-C \\ -H \\uA|\\bB",
       Pieces{"ESC[4m", "A", std::string(50, ' ')} + Pieces{"ESC[200;200 B", "LS2", "ESC[200;200 B", "SI", "B"} +
           Pieces{"ESC[100;100 B", "LS2", "ESC[100;100 B", "SI", "ESC[24m"}},
      {"after a kanji: in single-byte mode", "-C \\ -H \\f\x88\x9F",
       {"ESC[1m", "LS2", "ESC[1m", "SI", "LS2", "0!", "SI", "ESC[22m", "LS2", "ESC[22m", "SI"}},
      {"a pair character held at the end", "-C \\ -v -H \\k1",
       {"ESC[7 S", "ESC[1;40$q", "1", "ESC[4 S "}},
      {"a directive after a pair character sets it alone", "-C \\ -v -H \\k1%p",
       {"ESC[7 S", "ESC[1;40$q", "1", "ESC[4 S ", "1"}},
      {"marks of the field line are not the text's", "-C \\ -c 10 -H A\\c\\z", {"A"}},
  });
}

TEST_F(FieldDirectives, TextDecorationsSurviveAHeader) {
  // A wrap fills the page; the header of the next page comes in the middle
  // of the underlined line, which goes on underlined after it (the last
  // line of a page goes out without its carriage return).
  const std::string out = printText("\\uabcdefg", "-C \\ -l 1 -c 5 -H \\bH");
  const Pieces headerLine = {"ESC[200;200 B", "LS2", "ESC[200;200 B", "SI", "H",
                             "ESC[100;100 B", "LS2", "ESC[100;100 B", "SI"};
  EXPECT_EQ(notationOf(bytesOf(headerLine + belowHeader() + Pieces{"ESC[4m", "abcde"} + newPage() + headerLine +
                               belowHeader() + Pieces{"fg", "ESC[24m"})),
            notationOf(out));
}

TEST_F(FieldDirectives, KanjiDayInEveryCode) {
  // The JIS code of the table, whatever the code of the text; the footer
  // comes after the text has decided its code.
  struct Case {
    const char* name;
    const char* options;
    std::string text;
  };
  const Case cases[] = {
      {"Shift JIS", "", "\x88\x9F"},
      {"JIS", "", "\x1b$B0!\x1b(B"},
      {"JIS, designations followed", "-J j", "\x1b$B0!\x1b(B"},
      {"EUC", "-J e", "\xB0\xA1"},
  };
  const std::string day = bytesOf({"LS2", "?e", "SI"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = printText(c.text, std::string(c.options) + " -H %w -F %w");
    EXPECT_EQ(0u, out.rfind(day, 0)) << notationOf(out);
    ASSERT_GE(out.size(), day.size());
    EXPECT_EQ(day, out.substr(out.size() - day.size())) << notationOf(out);
    EXPECT_NE(std::string::npos, out.find(bytesOf({"LS2", "0!"}))) << notationOf(out);
  }
}

TEST_F(FieldDirectives, PageNumbers) {
  std::string text;
  for (const char* line : {"a", "b", "c", "d", "e"}) text += std::string(line) + "\n";
  // Two lines a page: three pages, numbered from 5.
  const auto footers = [](const std::string& out) {
    std::vector<std::string> found;
    for (size_t at = out.find('/'); at != std::string::npos; at = out.find('/', at + 1))
      found.push_back(out.substr(at - 1, 3));
    return found;
  };
  EXPECT_EQ((std::vector<std::string>{"5/5", "6/5", "7/5"}), footers(printText(text, "-P 5 -l 2 -F %p/%P")))
      << "no counting pass: the last page is unknown";
  const std::string counted = printText(text, "-P 5 -l 2 -F %p/%P", [] {
    countPages();
    inputFile.rewind();
  });
  EXPECT_EQ((std::vector<std::string>{"5/7", "6/7", "7/7"}), footers(counted));
  EXPECT_EQ(2, engine.job.totalPages);
  EXPECT_NE(std::string::npos, printText("a\n", "-P-1 -F %p/%P").find("-1/-1")) << "numbers below 0";
}

TEST_F(FieldDirectives, PageNumbersOfARange) {
  // Pages count from the first page of the pass, printed or not.
  std::string text;
  for (int i = 0; i < 6; ++i) text += "line\n";
  const std::string out = printText(text, "-P 5 -l 2 -r 2- -H <%p>");
  EXPECT_EQ(std::string::npos, out.find("<5>"));
  EXPECT_EQ(0u, out.find("<6>")) << "the first page printed";
  EXPECT_NE(std::string::npos, out.find("<7>"));
}

TEST(KanjiDigit, EveryDigit) {
  const char* const jis[] = {"!;", "0l", "Fs", ";0", ";M", "8^", "O;", "<7", "H,", "6e"};
  for (int32_t n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 23, 99, 2002}) {
    SCOPED_TRACE(n);
    resetAllState();
    std::string out;
    placeKanjiDigit(n, memoryHandle(out));
    const LineState& line = engine.pass.line;
    EXPECT_EQ(jis[n % 10], std::string(reinterpret_cast<const char*>(line.lineBuffer), line.lineBufferCount));
    EXPECT_EQ(2, engine.pass.placement.lineWidth);
  }
}

}  // namespace
