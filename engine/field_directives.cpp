#include "engine/field_directives.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/decoration.h"
#include "engine/jis.h"
#include "engine/placement.h"
#include "platform/sjis_text.h"
#include "platform/clock.h"
#include "settings/settings.h"

namespace {

constexpr int kFieldSeparator = '|';
constexpr int kDirective = '%';
constexpr int kFieldMarker = 0;  // placement turns it into a marker

// JIS codes as pairs of ASCII bytes (row, cell): the kanji numerals 〇 一 二
// 三 四 五 六 七 八 九, and the days 日 月 火 水 木 金 土 from Sunday.
constexpr char kKanjiDigits[] = "!;0lFs;0;M8^O;<7H,6e";
constexpr char kKanjiDays[] = "F|7n2P?eLZ6bEZ";

constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// plain: "%ld", always Arabic. twoDigit: "%02ld". suppressible: as twoDigit,
// or with zeroSuppress a blank (or no kanji) in place of a leading zero.
enum class NumberStyle : uint8_t { plain, twoDigit, suppressible };

bool kanjiNumbers() { return settings.vertical != 0 && settings.kanjiNumerals != 0; }

// Starts and ends a run of kanji placed from the tables.
void beginKanji(const PrinterHandle& h) { putLs2(h); }
void endKanji(const PrinterHandle& h) {
  putSi(h);
  engine.pass.decoder.byteState = ByteState::single;
}

// Places the JIS character at pair (row and cell byte) as a double-byte
// character.
void placeJisCharacter(const char* pair, const PrinterHandle& h) {
  DecoderState& decoder = engine.pass.decoder;
  const auto row = static_cast<unsigned char>(pair[0]);
  const auto cell = static_cast<unsigned char>(pair[1]);
  decoder.byteState = ByteState::first;
  engine.pass.placement.pairSecondByte = cell;
  placeByte(row, h);
  decoder.byteState = ByteState::second;
  placeByte(cell, h);
}

void placeNumber(int32_t value, NumberStyle style, const PrinterHandle& h) {
  const long n = value;
  if (style == NumberStyle::plain) {
    placeText(h, "%ld", n);
    return;
  }
  const bool suppress = style == NumberStyle::suppressible && settings.zeroSuppress;
  if (kanjiNumbers()) {
    beginKanji(h);
    if (!suppress || n > 9) placeKanjiDigit(value / 10, h);
    placeKanjiDigit(value, h);
    endKanji(h);
    return;
  }
  placeText(h, suppress ? "%2ld" : "%02ld", n);
}

// A name from the file system, which keeps names in UTF-8, as the
// characters it shows whatever the code of the text: ASCII byte by byte as
// it is (a '%' or a '|' is no directive and no separator), JIS characters as
// double-byte characters between the shifts, half-width katakana as single
// bytes, and the geta mark for the rest.
void placeName(const std::string& name, const PrinterHandle& h) {
  const std::string sjis = sjisFromUtf8(name, SjisTarget::printer);
  bool inKanji = false;
  for (size_t i = 0; i < sjis.size(); ++i) {
    const auto b = static_cast<unsigned char>(sjis[i]);
    if (isSjisLeadByte(b) && i + 1 < sjis.size()) {
      if (!inKanji) beginKanji(h);
      inKanji = true;
      const JisPair pair = toJisPair(InputCode::shiftJis, b, static_cast<unsigned char>(sjis[++i]));
      const char jis[2] = {static_cast<char>(pair.row), static_cast<char>(pair.cell)};
      placeJisCharacter(jis, h);
      continue;
    }
    if (inKanji) endKanji(h);
    inKanji = false;
    placeByte(b, h);
  }
  if (inKanji) endKanji(h);
}

void placeDayKanji(int weekday, const PrinterHandle& h) {
  beginKanji(h);
  placeJisCharacter(&kKanjiDays[2 * (weekday % 7)], h);
  endKanji(h);
}

// %t: the modification time as year, month, day, hour (blank-padded) and
// minute, in local time like the print time.
void placeFileTime(const PrinterHandle& h) {
  const std::tm t = localTimeOf(engine.file.inputFileStatus.modified);
  placeText(h, "%02d-%02d-%02d %2d:%02d", (1900 + t.tm_year) % 100, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min);
}

}  // namespace

int composeFieldByte(int b, const PrinterHandle& h) {
  ReaderState& reader = engine.pass.reader;
  const ByteState byteState = engine.pass.decoder.byteState;
  // A held '%' is the directive's; a held first byte of a JIS character
  // that happens to be '%' is followed by its second byte (ByteState::second).
  if (reader.heldByte == kDirective && byteState != ByteState::second) {
    reader.heldByte = 0;
    return expandFieldDirective(b, h);
  }
  if (byteState == ByteState::single && b == kDirective) {
    setHeldPairCharacterAlone(h);  // the '%' takes the held byte's place
    reader.heldByte = static_cast<int16_t>(b);
    return kConsumed;
  }
  if (byteState == ByteState::single && b == kFieldSeparator) return kFieldMarker;
  return b;
}

int expandFieldDirective(int letter, const PrinterHandle& h) {
  const std::tm& t = engine.pass.printTime;
  const int32_t year = 1900 + t.tm_year;
  const int month = t.tm_mon % 12;
  const int weekday = t.tm_wday % 7;
  const int32_t firstPage = settings.firstPageNumber;
  switch (letter) {
    case 'y': placeNumber(year % 100, NumberStyle::twoDigit, h); break;
    case 'Y': placeNumber(year, NumberStyle::plain, h); break;
    case 'm': placeNumber(month + 1, NumberStyle::suppressible, h); break;
    case 'N': placeText(h, "%s", kMonthNames[month]); break;
    case 'd': placeNumber(t.tm_mday, NumberStyle::suppressible, h); break;
    case 'w': placeDayKanji(weekday, h); break;
    case 'W': placeText(h, "%s", kDayNames[weekday]); break;
    case 'H': placeNumber(t.tm_hour, NumberStyle::suppressible, h); break;
    case 'h': placeNumber(t.tm_hour % 12, NumberStyle::suppressible, h); break;
    case 'n': placeText(h, "%s", t.tm_hour < 12 ? "AM" : "PM"); break;
    case 'M': placeNumber(t.tm_min, NumberStyle::twoDigit, h); break;
    case 'S': placeNumber(t.tm_sec, NumberStyle::twoDigit, h); break;
    case 's': placeNumber(engine.file.inputFileStatus.size, NumberStyle::plain, h); break;
    case 'f': placeName(engine.file.inputFileName, h); break;
    case 'F': placeName(engine.file.inputDirectory, h); break;
    case 't': placeFileTime(h); break;
    case 'p': placeNumber(engine.pass.page.pageIndex + firstPage, NumberStyle::plain, h); break;
    case 'P': placeNumber(engine.job.totalPages + firstPage, NumberStyle::plain, h); break;
    default: return letter;
  }
  return kConsumed;
}

void placeKanjiDigit(int32_t number, const PrinterHandle& h) {
  const int digit = std::abs(static_cast<int>(number % 10));
  placeJisCharacter(&kKanjiDigits[2 * digit], h);
}
