#include "platform/sjis_text.h"

#include "platform/utf8.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// Code page 932 is what Japanese DOS and Windows called Shift JIS; it keeps
// ASCII at 0x5C and 0x7E and knows the vendor rows (circled digits, NEC and
// IBM kanji). JIS X 0208's own mapping is the fallback for the few characters
// that other systems type differently (the wave dash U+301C, for one).
constexpr const char* kSjisCharsets[] = {"CP932", "SHIFT_JIS"};

// A converter per direction and charset, opened on first use and kept: the
// screen converts every character it paints. Single-threaded use only.
iconv_t converter(const char* to, const char* from) {
  struct Slot {
    const char* to;
    const char* from;
    iconv_t cd;
  };
  static Slot slots[8];
  for (Slot& slot : slots) {
    if (slot.to == nullptr) {
      slot = {to, from, iconv_open(to, from)};
      return slot.cd;
    }
    if (std::strcmp(slot.to, to) == 0 && std::strcmp(slot.from, from) == 0) return slot.cd;
  }
  return reinterpret_cast<iconv_t>(-1);
}

// One character through iconv; returns the output length, 0 on failure.
std::size_t convertOne(const char* to, const char* from, const char* in, std::size_t inLength, char* out,
                       std::size_t outSize) {
  iconv_t cd = converter(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* inPtr = const_cast<char*>(in);
  char* outPtr = out;
  std::size_t inLeft = inLength;
  std::size_t outLeft = outSize;
  std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  if (r == static_cast<std::size_t>(-1) || inLeft != 0) return 0;
  return outSize - outLeft;
}

// Rows 9 to 15 and from 85 on are empty in JIS X 0208; code page 932 puts its
// vendor characters there.
constexpr bool isJisX0208Row(int row) { return (row >= 1 && row <= 8) || (row >= 16 && row <= 84); }

// The vendor rows of code page 932 that lie in the printer's 94 x 94 set:
// NEC's row 13 (circled digits, Roman numerals, ㍉ ㈱ № ℡ ∑ and the like)
// and rows 89 to 92, where NEC placed its selection of IBM's extensions
// (lead bytes 0xED and 0xEE). IBM's own rows (lead bytes 0xFA to 0xFC) and
// the user-defined rows lie beyond the 94 rows.
constexpr bool isVendorPrinterRow(int row) { return row == 13 || (row >= 89 && row <= 92); }

// Unicode (the Basic Multilingual Plane, where every JIS character lies) to
// Shift JIS, filled on first use from the system's converters: JIS X 0208's
// own mapping first, then code page 932's for the characters it maps
// elsewhere, then code page 932's vendor rows for what JIS X 0208 lacks.
// A character in both keeps its JIS X 0208 code, as code page 932 writes it.
struct JisTable {
  std::uint16_t codes[0x10000] = {};

  JisTable() {
    for (char32_t c = 0; c < 0x80; ++c) codes[c] = static_cast<std::uint16_t>(c);
    for (char32_t c = 0xFF61; c <= 0xFF9F; ++c) codes[c] = static_cast<std::uint16_t>(c - 0xFF61 + 0xA1);
    std::vector<std::uint16_t> sjis, vendorSjis;
    std::string euc, sjisBytes, vendorBytes;
    for (int row = 1; row <= 94; ++row) {
      for (int cell = 1; cell <= 94; ++cell) {
        const std::uint16_t code = sjisOfJis(row, cell);
        const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        if (isVendorPrinterRow(row)) {
          vendorSjis.push_back(code);
          vendorBytes.append(bytes, 2);
        }
        if (!isJisX0208Row(row)) continue;
        sjis.push_back(code);
        euc += static_cast<char>(0xA0 + row);
        euc += static_cast<char>(0xA0 + cell);
        sjisBytes.append(bytes, 2);
      }
    }
    add(euc, "EUC-JP", sjis);
    add(sjisBytes, kSjisCharsets[0], sjis);
    add(vendorBytes, kSjisCharsets[0], vendorSjis);
    // Look-alikes that neither mapping gives.
    codes[0x00A5] = codes[0xFFE5];  // yen sign
    codes[0x203E] = codes[0xFFE3];  // overline
    if (codes[0x2014] == 0) codes[0x2014] = codes[0x2015];  // em dash, horizontal bar
    if (codes[0x2015] == 0) codes[0x2015] = codes[0x2014];
  }

  // Converts the two-byte characters of pairs in one go, and takes their
  // Unicode form for each code of sjis that has none yet. A pair the charset
  // does not have is stepped over.
  void add(const std::string& pairs, const char* charset, const std::vector<std::uint16_t>& sjis) {
    iconv_t cd = converter("UCS-4LE", charset);
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::vector<unsigned char> unicode(pairs.size() * 2);  // four bytes a pair
    char* in = const_cast<char*>(pairs.data());
    std::size_t inLeft = pairs.size();
    char* out = reinterpret_cast<char*>(unicode.data());
    std::size_t outLeft = unicode.size();
    while (inLeft > 0) {
      if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) break;
      if (errno != EILSEQ && errno != EINVAL) return;
      // No such character: four zero bytes in its place.
      std::memset(out, 0, 4);
      in += 2, inLeft -= 2;
      out += 4, outLeft -= 4;
    }
    for (std::size_t i = 0; i < sjis.size(); ++i) {
      const unsigned char* u = &unicode[4 * i];
      const char32_t c = u[0] | u[1] << 8 | u[2] << 16 | static_cast<char32_t>(u[3]) << 24;
      if (c >= 0x80 && c < 0x10000 && codes[c] == 0) codes[c] = sjis[i];
    }
  }
};

}  // namespace

const std::uint16_t* jisSjisTable() {
  static const JisTable table;
  return table.codes;
}

std::uint16_t jisSjisOf(char32_t codePoint) { return codePoint < 0x10000 ? jisSjisTable()[codePoint] : 0; }

int sjisFromCodePoint(char32_t c, std::uint8_t out[2]) {
  if (c >= 0x20 && c <= 0x7E) {
    out[0] = static_cast<std::uint8_t>(c);
    return 1;
  }
  if (c >= 0xFF61 && c <= 0xFF9F) {  // half-width katakana
    out[0] = static_cast<std::uint8_t>(c - 0xFF61 + 0xA1);
    return 1;
  }
  if (c < 0xA0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  char utf8[4];
  int utf8Length = encodeUtf8(c, utf8);
  for (const char* charset : kSjisCharsets) {
    char buffer[4];
    std::size_t n = convertOne(charset, "UTF-8", utf8, utf8Length, buffer, sizeof buffer);
    auto b0 = static_cast<std::uint8_t>(buffer[0]);
    if (n == 2 && isSjisLeadByte(b0)) {
      out[0] = b0;
      out[1] = static_cast<std::uint8_t>(buffer[1]);
      return 2;
    }
    // A single byte only where code page 932 says so (U+00A5 as 0x5C).
    if (n == 1 && charset == kSjisCharsets[0] && b0 >= 0x20 && b0 <= 0x7E) {
      out[0] = b0;
      return 1;
    }
  }
  return 0;
}

char32_t codePointFromSjis(std::uint8_t lead, std::uint8_t trail) {
  const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  char buffer[8];
  const std::size_t n = convertOne("UTF-8", kSjisCharsets[0], in, 2, buffer, sizeof buffer);
  int length;
  const char32_t c = n == 0 ? kInvalidUtf8 : decodeUtf8(reinterpret_cast<const unsigned char*>(buffer), n, &length);
  return c == kInvalidUtf8 ? 0 : c;
}

char32_t codePointFromSjisByte(std::uint8_t b) {
  if (b >= 0x20 && b <= 0x7E) return b;
  if (isHalfWidthKatakana(b)) return 0xFF61 + (b - 0xA1);
  return 0;
}

std::string sjisFromUtf8(std::string_view utf8, SjisTarget target, long* replaced) {
  std::string out;
  out.reserve(utf8.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::uint16_t* printerCodes = target == SjisTarget::printer ? jisSjisTable() : nullptr;
  std::size_t i = 0;
  while (i < utf8.size()) {
    int length;
    const char32_t c = decodeUtf8(bytes + i, utf8.size() - i, &length);
    i += static_cast<std::size_t>(length);
    std::uint8_t sjis[2];
    int count = 0;
    if (c == kInvalidUtf8) {
      count = 0;
    } else if (printerCodes != nullptr) {
      const std::uint16_t code = c < 0x10000 ? printerCodes[c] : 0;
      if (code > 0xFF) sjis[count++] = static_cast<std::uint8_t>(code >> 8);
      if (code != 0 || c == 0) sjis[count++] = static_cast<std::uint8_t>(code & 0xFF);
    } else if (c < 0x20) {
      sjis[count++] = static_cast<std::uint8_t>(c);
    } else {
      count = sjisFromCodePoint(c, sjis);
    }
    if (count == 0) {
      if (replaced != nullptr) ++*replaced;
      if (printerCodes != nullptr) {
        out += static_cast<char>(kGetaSjis >> 8);
        out += static_cast<char>(kGetaSjis & 0xFF);
      } else {
        out += '?';
      }
    }
    for (int k = 0; k < count; ++k) out += static_cast<char>(sjis[k]);
  }
  return out;
}

std::string utf8FromSjis(std::string_view sjis) {
  std::string out;
  for (std::size_t i = 0; i < sjis.size(); ++i) {
    auto b = static_cast<std::uint8_t>(sjis[i]);
    char32_t c = 0;
    if (isSjisLeadByte(b) && i + 1 < sjis.size() && isSjisTrailByte(static_cast<std::uint8_t>(sjis[i + 1]))) {
      c = codePointFromSjis(b, static_cast<std::uint8_t>(sjis[++i]));
    } else {
      c = b < 0x20 ? b : codePointFromSjisByte(b);
    }
    appendUtf8(out, c == 0 ? U'?' : c);
  }
  return out;
}
