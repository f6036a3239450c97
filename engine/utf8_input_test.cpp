/*
 * Tests the UTF-8 path in two ways. sjisFromUtf8 is checked against a table of characters:
 * look-alikes that share one JIS code, and malformed sequences that each become the geta mark. The
 * Utf8Input layer is checked by reading real files through readThroughLayer, which collects every
 * byte up to kEndOfText along with the replacement count. Those files exercise the byte-order
 * mark, a 64 KB read boundary, carriage returns and push-back.
 */
#include "engine/utf8_input.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/run_program.h"

namespace {

// One row of the table: the UTF-8 input, the Shift JIS bytes expected for the printer, and how
// many characters should become the geta mark.
struct ConversionCase {
  const char* what;
  std::string utf8;
  std::string sjis;
  long replaced;
};

TEST(Utf8Conversion, Characters) {
  // Every replaced character turns into these two bytes, the geta mark 〓.
  const std::string geta = "\x81\xAC";
  const ConversionCase cases[] = {
      {"ASCII and controls", "a\\~\t\x1b\n", "a\\~\t\x1b\n", 0},
      {"hiragana", "\xE3\x81\x82", "\x82\xA0", 0},                     // あ
      {"kanji", "\xE6\xBC\xA2\xE5\xAD\x97", "\x8A\xBF\x8E\x9A", 0},    // 漢字
      {"keisen", "\xE2\x94\x8C\xE2\x94\x80", "\x84\xA1\x84\x9F", 0},   // ┌─
      {"half-width katakana", "\xEF\xBD\xB1\xEF\xBE\x9F", "\xB1\xDF", 0},  // ｱﾟ
      {"wave dash", "\xE3\x80\x9C", "\x81\x60", 0},                    // U+301C
      {"full-width tilde", "\xEF\xBD\x9E", "\x81\x60", 0},             // U+FF5E
      {"minus sign", "\xE2\x88\x92", "\x81\x7C", 0},                   // U+2212
      {"full-width hyphen-minus", "\xEF\xBC\x8D", "\x81\x7C", 0},      // U+FF0D
      {"double vertical line", "\xE2\x80\x96", "\x81\x61", 0},         // U+2016
      {"parallel to", "\xE2\x88\xA5", "\x81\x61", 0},                  // U+2225
      {"cent, pound, not", "\xC2\xA2\xC2\xA3\xC2\xAC", "\x81\x91\x81\x92\x81\xCA", 0},
      {"their full-width forms", "\xEF\xBF\xA0\xEF\xBF\xA1\xEF\xBF\xA2", "\x81\x91\x81\x92\x81\xCA", 0},
      {"em dash and horizontal bar", "\xE2\x80\x94\xE2\x80\x95", "\x81\x5C\x81\x5C", 0},
      {"yen sign", "\xC2\xA5", "\x81\x8F", 0},
      {"accented letter", "caf\xC3\xA9", "caf" + geta, 1},
      {"emoji", "\xF0\x9F\x98\x80!", geta + "!", 1},
      {"circled digit (a vendor row)", "\xE2\x91\xA0", geta, 1},
      {"stray continuation byte", "\x80" "a", geta + "a", 1},
      {"cut off by an ASCII byte", "\xE3\x81" "a", geta + "a", 1},
      {"cut off by the end", "a\xE3\x81", "a" + geta, 1},
      {"cut off by a new sequence", "\xE3\xE3\x81\x82", geta + "\x82\xA0", 1},
      {"overlong slash", "\xC0\xAF", geta + geta, 2},
      {"overlong three bytes", "\xE0\x80\xAF", geta, 1},
      {"surrogate", "\xED\xA0\x80", geta, 1},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", geta, 1},
      {"byte 0xFF", "\xFF", geta, 1},
  };
  for (const ConversionCase& c : cases) {
    long replaced = 0;
    EXPECT_EQ(c.sjis, sjisFromUtf8(c.utf8, SjisTarget::printer, &replaced)) << c.what;
    EXPECT_EQ(c.replaced, replaced) << c.what;
  }
}

// Reads a whole file through the layer.
std::string readThroughLayer(const std::string& path, long* replaced) {
  TextInput file;
  EXPECT_EQ(0, file.open(path.c_str()));
  Utf8Input layer;
  // restart has to come before the first getByte, because it attaches the source and consumes a
  // leading mark.
  layer.restart(file);
  std::string out;
  for (int c = layer.getByte(); c != TextInput::kEndOfText; c = layer.getByte()) out += static_cast<char>(c);
  *replaced = layer.replacedCount();
  return out;
}

TEST(Utf8Input, ByteOrderMarkOnlyAtTheStart) {
  const std::string dir = makeScratchDirectory();
  long replaced = 0;
  // The leading mark is dropped without being counted. The same three bytes after 'a' are an
  // ordinary U+FEFF, which has no JIS code, so they become one geta and a count of 1.
  EXPECT_EQ("a\x81\xAC", readThroughLayer(writeFile(dir + "/bom", "\xEF\xBB\xBF" "a\xEF\xBB\xBF"), &replaced));
  EXPECT_EQ(1, replaced) << "U+FEFF inside the text has no JIS code";
  // restart gives back EF BB, which then decode as one cut-off sequence and so yield a single
  // geta.
  EXPECT_EQ("\x81\xAC", readThroughLayer(writeFile(dir + "/cut", "\xEF\xBB"), &replaced)) << "a cut-off mark";
  EXPECT_EQ("", readThroughLayer(writeFile(dir + "/empty", ""), &replaced));
}

TEST(Utf8Input, SequenceSplitAcrossReadsAndCarriageReturns) {
  // The file is read 64 KB at a time: あ straddles the first boundary.
  const std::string text = std::string(65535, 'a') + "\xE3\x81\x82\r\n\xE3\x80\r\x9C";
  long replaced = 0;
  const std::string out = readThroughLayer(writeFile(makeScratchDirectory() + "/long", text), &replaced);
  // The 65535 'a' bytes leave only E3 in the first 65536-byte read, and 81 82 arrive with the
  // second read. Later, in E3 80 CR 9C, the CR is removed from inside the sequence, which leaves
  // the wave dash 0x8160.
  EXPECT_EQ(std::string(65535, 'a') + "\x82\xA0\n\x81\x60", out) << "a CR is dropped before decoding";
  EXPECT_EQ(0, replaced);
}

TEST(Utf8Input, GivesBackConvertedBytes) {
  const std::string path = writeFile(makeScratchDirectory() + "/text", "\xE6\xBC\xA2x");  // 漢x
  TextInput file;
  ASSERT_EQ(0, file.open(path.c_str()));
  Utf8Input layer;
  layer.restart(file);
  const int lead = layer.getByte();
  const int trail = layer.getByte();
  const int next = layer.getByte();
  EXPECT_EQ(0x8A, lead);
  EXPECT_EQ(0xBF, trail);
  // The bytes are pushed back as 'x' and then 0xBF. The stack returns 0xBF first and 'x' after it,
  // which is their original order.
  layer.pushBack(next);
  layer.pushBack(trail);
  EXPECT_EQ(0xBF, layer.getByte());
  EXPECT_EQ('x', layer.getByte());
  layer.pushBack('x');
  // pushBack ignores kEndOfText, so the next byte is still 'x', and the text ends only after that.
  layer.pushBack(TextInput::kEndOfText);  // nothing
  EXPECT_EQ('x', layer.getByte());
  EXPECT_EQ(TextInput::kEndOfText, layer.getByte());
}

}  // namespace
