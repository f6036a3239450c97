#include "engine/unicode_input.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/engine_state.h"
#include "tests/compose.h"
#include "tests/iconv_text.h"
#include "tests/notation.h"
#include "tests/run_program.h"

namespace {

struct ConversionCase {
  const char* what;
  std::string utf8;
  std::string sjis;
  long replaced;
};

TEST(Utf8Conversion, Characters) {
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
      {"circled digit (NEC's row 13)", "\xE2\x91\xA0", "\x87\x40", 0},
      {"an IBM extension kanji, in NEC's rows", "\xE7\xBA\x8A", "\xED\x40", 0},  // 纊
      {"a user-defined character", "\xEE\x80\x80", geta, 1},                     // U+E000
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
  UnicodeInput layer;
  layer.restart(file, InputCode::utf8);
  std::string out;
  for (int c = layer.getByte(); c != TextInput::kEndOfText; c = layer.getByte()) out += static_cast<char>(c);
  *replaced = layer.replacedCount();
  return out;
}

TEST(UnicodeInput, ByteOrderMarkOnlyAtTheStart) {
  const std::string dir = makeScratchDirectory();
  long replaced = 0;
  EXPECT_EQ("a\x81\xAC", readThroughLayer(writeFile(dir + "/bom", "\xEF\xBB\xBF" "a\xEF\xBB\xBF"), &replaced));
  EXPECT_EQ(1, replaced) << "U+FEFF inside the text has no JIS code";
  EXPECT_EQ("\x81\xAC", readThroughLayer(writeFile(dir + "/cut", "\xEF\xBB"), &replaced)) << "a cut-off mark";
  EXPECT_EQ("", readThroughLayer(writeFile(dir + "/empty", ""), &replaced));
}

TEST(UnicodeInput, SequenceSplitAcrossReadsAndCarriageReturns) {
  // The file is read 64 KB at a time: あ straddles the first boundary.
  const std::string text = std::string(65535, 'a') + "\xE3\x81\x82\r\n\xE3\x80\r\x9C";
  long replaced = 0;
  const std::string out = readThroughLayer(writeFile(makeScratchDirectory() + "/long", text), &replaced);
  EXPECT_EQ(std::string(65535, 'a') + "\x82\xA0\n\x81\x60", out) << "a CR is dropped before decoding";
  EXPECT_EQ(0, replaced);
}

TEST(UnicodeInput, GivesBackConvertedBytes) {
  const std::string path = writeFile(makeScratchDirectory() + "/text", "\xE6\xBC\xA2x");  // 漢x
  TextInput file;
  ASSERT_EQ(0, file.open(path.c_str()));
  UnicodeInput layer;
  layer.restart(file, InputCode::utf8);
  const int lead = layer.getByte();
  const int trail = layer.getByte();
  const int next = layer.getByte();
  EXPECT_EQ(0x8A, lead);
  EXPECT_EQ(0xBF, trail);
  layer.pushBack(next);
  layer.pushBack(trail);
  EXPECT_EQ(0xBF, layer.getByte());
  EXPECT_EQ('x', layer.getByte());
  layer.pushBack('x');
  layer.pushBack(TextInput::kEndOfText);  // nothing
  EXPECT_EQ('x', layer.getByte());
  EXPECT_EQ(TextInput::kEndOfText, layer.getByte());
}

// The system's code page 932 form of a UTF-8 text, as iconv gives it.
std::string cp932Of(const std::string& utf8) { return iconvFromUtf8(utf8, "CP932").value_or("(none)"); }

// UTF-8 prints as its code page 932 form prints as Shift JIS: every
// character that code page 932 has in the printer's 94 x 94 rows goes out as
// those bytes do. For IBM's extensions code page 932 writes IBM's rows (lead
// bytes 0xFA-0xFC), which lie beyond the 94 rows and print as the geta mark
// as Shift JIS; the UTF-8 text sends the same character's code in NEC's
// rows 89 to 92 (lead bytes 0xED, 0xEE), as those bytes print.
TEST(Utf8Printing, AsItsCp932FormPrints) {
  const struct {
    const char* what;
    std::string utf8;
    std::string sjis;  // the code page 932 bytes it prints as
    bool ibmRow;       // code page 932 writes it in IBM's rows instead
  } cases[] = {
      {"circled digits", "\xE2\x91\xA0\xE2\x91\xB3", "\x87\x40\x87\x53", false},  // ①⑳
      {"Roman numerals", "\xE2\x85\xA0\xE2\x85\xA9", "\x87\x54\x87\x5D", false},  // ⅠⅩ
      {"unit squares", "\xE3\x8D\x89\xE3\x8C\x94", "\x87\x5F\x87\x60", false},    // ㍉㌔
      {"parenthesised kabu", "\xE3\x88\xB1", "\x87\x8A", false},                      // ㈱
      {"numero, telephone", "\xE2\x84\x96\xE2\x84\xA1", "\x87\x82\x87\x84", false},  // №℡
      {"n-ary sum", "\xE2\x88\x91", "\x87\x94", false},                               // ∑
      {"in JIS X 0208 and row 13: JIS X 0208's code", "\xE2\x88\xB5\xE2\x89\x92", "\x81\xE6\x81\xE0",
       false},                                                                           // ∵≒
      {"IBM extension kanji", "\xE7\xBA\x8A\xE9\xAB\x99", "\xED\x40\xEE\xE0", true},  // 纊髙
      {"small Roman numerals", "\xE2\x85\xB0\xE2\x85\xB9", "\xEE\xEF\xEE\xF8", true},  // ⅰⅹ
      {"full-width apostrophe, broken bar", "\xEF\xBC\x87\xEF\xBF\xA4", "\xEE\xFB\xEE\xFA", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string printed = printText(c.utf8 + "\n", "-J utf8");
    EXPECT_EQ(0, engine.pass.unicodeInput.replacedCount());
    EXPECT_EQ(notationOf(printText(c.sjis + "\n", "-J s")), notationOf(printed));
    const std::string cp932 = cp932Of(c.utf8);
    if (!c.ibmRow) {
      EXPECT_EQ(c.sjis, cp932) << "code page 932 writes these bytes";
      continue;
    }
    EXPECT_EQ(0xFA, static_cast<unsigned char>(cp932[0]) & 0xFA) << "code page 932 writes IBM's rows";
    const std::string geta = bytesOf({"LS2", "\".\".", "SI", "CR", "LF"});
    EXPECT_EQ(notationOf(geta), notationOf(printText(cp932 + "\n", "-J s")))
        << "IBM's rows print as the geta mark as Shift JIS";
  }
  // What code page 932 lacks, and its user-defined characters, print as
  // the geta mark and are counted.
  const std::string printed = printText("\xF0\x9F\x98\x80\xEE\x80\x80\xC3\xA9\n", "-J utf8");  // 😀, U+E000, é
  EXPECT_EQ(3, engine.pass.unicodeInput.replacedCount());
  EXPECT_EQ(notationOf(bytesOf({"LS2", "\".\".\".", "SI", "CR", "LF"})), notationOf(printed));
}

// Reads a UTF-16 text through the layer.
std::string readUtf16(const std::string& bytes, ByteOrder order, long* replaced) {
  TextInput file;
  EXPECT_EQ(0, file.open(writeFile(makeScratchDirectory() + "/utf16", bytes).c_str()));
  UnicodeInput layer;
  layer.restart(file, InputCode::utf16, order);
  std::string out;
  for (int c = layer.getByte(); c != TextInput::kEndOfText; c = layer.getByte()) out += static_cast<char>(c);
  *replaced = layer.replacedCount();
  return out;
}

TEST(Utf16Input, CharactersInEitherOrder) {
  const std::string geta = "\x81\xAC";
  const struct {
    const char* what;
    std::string bigEndian;  // the little-endian text swaps each pair
    std::string sjis;
    long replaced;
  } cases[] = {
      {"a mark, ASCII and a kanji", std::string("\xFE\xFF\0a\x4E\x9C", 6), "a\x88\x9F", 0},  // a亜
      {"no mark", std::string("\0a\x30\x42", 4), "a\x82\xA0", 0},                             // aあ
      {"a mark inside the text has no code", std::string("\0a\xFE\xFF", 4), "a" + geta, 1},
      {"CR dropped, LF kept", std::string("\0\r\0\n\0b", 6), "\nb", 0},
      // 不 (U+4E0D), then U+0D4E and U+1A4E, which have no code: the bytes
      // 0x0D and 0x1A of a unit are no carriage return and no end.
      {"bytes 0x0D and 0x1A inside units", std::string("\x4E\x0D\x0D\x4E\x1A\x4E", 6),
       "\x95\x73" + geta + geta, 2},
      {"Ctrl-Z ends the text", std::string("\0a\0\x1A\0b", 6), "a", 0},
      {"a surrogate pair: no code", std::string("\xD8\x3D\xDE\x00\0a", 6), geta + "a", 1},
      {"a lone low surrogate", std::string("\xDC\x00\0a", 4), geta + "a", 1},
      {"a high surrogate before a letter", std::string("\xD8\x3D\0a", 4), geta + "a", 1},
      {"a byte left over", std::string("\0a\x30", 3), "a" + geta, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string littleEndian = c.bigEndian;
    for (size_t i = 0; i + 1 < littleEndian.size(); i += 2) std::swap(littleEndian[i], littleEndian[i + 1]);
    long replaced = 0;
    EXPECT_EQ(c.sjis, readUtf16(c.bigEndian, ByteOrder::bigEndian, &replaced));
    EXPECT_EQ(c.replaced, replaced);
    EXPECT_EQ(c.sjis, readUtf16(littleEndian, ByteOrder::littleEndian, &replaced));
    EXPECT_EQ(c.replaced, replaced);
  }
}

}  // namespace
