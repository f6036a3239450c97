/*
 * Writes the current settings as a style file of option lines and loads such a file over freshly
 * reset settings. saveStyle walks the settings in a fixed order and writes a line only for a value
 * that differs from its default; small tables turn codes into option words, and writeQuoted
 * escapes texts so quoted words read back unchanged. loadStyle resets, reads the file through
 * readArgumentFile, then cuts the texts with cutToStyleLength and restores margins that have no
 * text.
 */
#include "settings/style.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/sjis_text.h"
#include "platform/utf8.h"
#include "settings/argument_file.h"
#include "settings/options.h"
#include "settings/settings.h"

namespace {

// Returns null for A4 and for free size; saveStyle never writes A4, the default, and for any code
// without a word it writes width x length in millimetres.
const char* paperWord(int16_t code) {
  switch (code) {
    case kPaperA3: return "A3";
    case kPaperA5: return "A5";
    case kPaperHagaki: return "Hagaki";
    case kPaperB4: return "B4";
    case kPaperB5: return "B5";
    default: return nullptr;
  }
}

const char* feedWord(int16_t mode) {
  switch (mode) {
    case 1: return "Manual";
    case 2: return "Lower";
    case 3: return "Upper";
    default: return "Auto";
  }
}

// The -J word of a code; none for automatic, the default.
const char* codeWord(InputCode code) {
  switch (code) {
    case InputCode::shiftJis: return "sjis";
    case InputCode::euc: return "euc";
    case InputCode::jis: return "jis";
    case InputCode::utf8: return "utf8";
    case InputCode::utf16: return "utf16";
    default: return nullptr;
  }
}

const char* fontWord(int16_t font) {
  switch (font) {
    case kFontRoundGothic: return "Round-Gothic";
    case kFontGothic: return "Gothic";
    default: return "Mincho";
  }
}

// The prefix line. A blank, tab, quote or line feed would be taken by the
// reader's grammar and a backslash would escape the line end, so those get a
// backslash in front. Without a prefix markup is off whatever the flag says,
// so nothing is written.
void writePrefix(std::FILE* out, int16_t prefix) {
  // Only the low byte of the 16-bit field is written; a prefix such as 0x81 goes out as that raw
  // byte after "-C ".
  const unsigned char c = static_cast<unsigned char>(prefix);
  if (c == 0) return;
  if (c == '\\' || c == '"' || c == ' ' || c == '\t' || c == '\n') {
    std::fprintf(out, "-C \\%c\n", c);
  } else {
    std::fprintf(out, "-C %c\n", c);
  }
}

// The colour line is "-X c" followed by one of three forms: a colour number in decimal, % and a
// grey percentage, or # and six lower-case hex digits. A negative colour leaves the bare "-X c".
// For example, kGreyColor + 50 gives "-X c%50".
void writeColor(std::FILE* out, int32_t color) {
  std::fputs("-X c", out);
  if (color < 0) {
    // colour printing without a base colour
  } else if (color < kRgbColor) {
    std::fprintf(out, "%d", static_cast<int>(color));
  } else if (color & kGreyColor) {
    std::fprintf(out, "%%%d", static_cast<int>(color & 0xFF));
  } else {
    std::fprintf(out, "#%06x", static_cast<unsigned>(color & 0xFFFFFF));
  }
  std::fputc('\n', out);
}

}  // namespace

// Text that is not valid UTF-8 is cut at a plain byte count. Valid UTF-8 is walked one character
// at a time, counting 1 screen byte for ASCII and otherwise the Shift JIS length, at least 1. The
// text ends before the character that would pass kStyleTextMax. For example, with 'a' then 60
// kanji, 1 + 59 x 2 = 119, so the 60th kanji would make 121 and is cut.
void cutToStyleLength(OwnedText& text) {
  if (!text) return;
  char* bytes = text.get();
  const size_t length = std::strlen(bytes);
  if (!isValidUtf8(bytes)) {
    if (length > kStyleTextMax) bytes[kStyleTextMax] = '\0';
    return;
  }
  size_t screenBytes = 0;
  for (size_t i = 0; i < length;) {
    int n;
    const char32_t c = decodeUtf8(reinterpret_cast<const unsigned char*>(bytes + i), length - i, &n);
    std::uint8_t sjis[2];
    const int width = c < 0x80 ? 1 : std::max(1, sjisFromCodePoint(c, sjis));
    if (screenBytes + width > kStyleTextMax) {
      bytes[i] = '\0';
      return;
    }
    screenBytes += width;
    i += static_cast<size_t>(n);
  }
}

void writeQuoted(std::FILE* out, const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '\\' || *p == '"' || *p == '\n') std::fputc('\\', out);
    std::fputc(*p, out);
  }
}

int saveStyle(const char* path) {
  std::FILE* out = std::fopen(path, "w");
  if (out == nullptr) return -1;
  const PrintSettings& s = settings;
  // The name is written first, as the ";name" line that a style begins with.
  if (s.styleComment) std::fprintf(out, ";%s\n", s.styleComment.get());
  if (s.paperCode != kPaperA4) {
    if (const char* word = paperWord(s.paperCode))
      std::fprintf(out, "-p %s\n", word);
    else
      std::fprintf(out, "-p %dx%d\n", s.paperWidthMm, s.paperLengthMm);
  }
  if (s.feedMode != 0) std::fprintf(out, "-m %s\n", feedWord(s.feedMode));
  if (s.landscape) std::fputs("-d Landscape\n", out);
  if (s.font != kFontMincho) std::fprintf(out, "-f %s\n", fontWord(s.font));
  if (const char* word = codeWord(s.kanjiCode)) std::fprintf(out, "-J %s\n", word);
  if (s.letterSize != AUTO) std::fprintf(out, "-s %d\n", s.letterSize);
  if (s.lineGap != AUTO) std::fprintf(out, "-h %d\n", s.lineGap);
  if (s.columnGap != AUTO) std::fprintf(out, "-w %d\n", s.columnGap);
  if (s.commandsEnabled) writePrefix(out, s.commandPrefix);
  // A margin is written only when its text exists, because loadStyle puts a margin without its
  // text back to 10.
  if (s.headerFormat && s.headerMarginMm != 10) std::fprintf(out, "-A H%d\n", s.headerMarginMm);
  if (s.footerFormat && s.footerMarginMm != 10) std::fprintf(out, "-A F%d\n", s.footerMarginMm);
  if (s.zeroSuppress) std::fputs("-A z\n", out);
  if (s.kanjiNumerals) std::fputs("-A k\n", out);
  if (s.fileNameUpper) std::fputs("-A U\n", out);
  if (s.fileNameLower) std::fputs("-A L\n", out);
  if (s.tabWidth != 8) std::fprintf(out, "-t %d\n", s.tabWidth);
  if (s.columnsPerLine != AUTO) std::fprintf(out, "-c %d\n", s.columnsPerLine);
  if (s.linesPerPage != AUTO) std::fprintf(out, "-l %d\n", s.linesPerPage);
  if (s.topMarginMm != 10) std::fprintf(out, "-T %d\n", s.topMarginMm);
  if (s.bottomMarginMm != AUTO) std::fprintf(out, "-B %d\n", s.bottomMarginMm);
  if (s.leftMarginMm != 10) std::fprintf(out, "-L %d\n", s.leftMarginMm);
  if (s.rightMarginMm != AUTO) std::fprintf(out, "-R %d\n", s.rightMarginMm);
  if (s.headerFormat) {
    std::fputs("-H \"", out);
    writeQuoted(out, s.headerFormat.get());
    std::fputs("\"\n", out);
  }
  if (s.footerFormat) {
    std::fputs("-F \"", out);
    writeQuoted(out, s.footerFormat.get());
    std::fputs("\"\n", out);
  }
  if (s.overlay != 0) std::fprintf(out, "-O %d\n", s.overlay);
  // A width per step is written only with more than one step, as ",n" after the count, for example
  // "-S 2,40".
  if (s.steps > 1) {
    std::fprintf(out, "-S %d", s.steps);
    if (s.columnsPerStep != AUTO) std::fprintf(out, ",%d", s.columnsPerStep);
    std::fputc('\n', out);
  }
  if (s.vertical) std::fputs("-v\n", out);
  if (!s.newJis) std::fputs("-j\n", out);
  if (!s.jisRoman) std::fputs("-a\n", out);
  if (s.keisenJoin) std::fputs("-k\n", out);
  if (s.kinsoku) std::fputs("-K\n", out);
  if (s.lipsLevel != 3) std::fprintf(out, "-%1d\n", s.lipsLevel);
  if (s.superFine) std::fputs("-X f\n", out);
  if (s.duplex) std::fputs("-X d\n", out);
  if (s.colorPrint) writeColor(out, s.baseColor);
  std::fclose(out);
  return 0;
}

void loadStyle(const char* path) {
  // Resetting first means a setting the file does not name takes its default instead of keeping
  // its current value.
  resetSettings();
  readArgumentFile(path);
  // A margin without its text goes back to 10, so margins given without a header or footer do not
  // survive a load.
  if (settings.headerFormat)
    cutToStyleLength(settings.headerFormat);
  else
    settings.headerMarginMm = 10;
  if (settings.footerFormat)
    cutToStyleLength(settings.footerFormat);
  else
    settings.footerMarginMm = 10;
  cutToStyleLength(settings.styleComment);
}
