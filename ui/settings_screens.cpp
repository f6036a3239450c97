// The four settings screens: each a form (ui/form.h) over its part of the
// settings, with its own rules for which fields can be edited when and what
// Enter does. Labels and units are Shift JIS, with the text in a comment.
#include "ui/settings_screens.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/paths.h"
#include "settings/geometry.h"
#include "settings/limits.h"
#include "settings/settings.h"
#include "ui/app_state.h"
#include "ui/console.h"
#include "ui/form.h"
#include "ui/menus.h"
#include "ui/screen_state.h"

namespace {

using K = FieldKind;

constexpr const char* kNarrowCaptions = "%-12.12s: ";
constexpr const char* kWideCaptions = "%-14.14s: ";

// Units.
constexpr const char* kMm = "\x83\x7E\x83\x8A";                 // ミリ (millimetres)
constexpr const char* kDots = "\x83\x68\x83\x62\x83\x67";       // ドット (dots)
constexpr const char* kColumns = "\x8E\x9A";                    // 字 (characters)
constexpr const char* kLines = "\x8D\x73";                      // 行 (lines)
constexpr const char* kEveryColumns = "\x8E\x9A\x96\x88";       // 字毎 (every n characters)
constexpr const char* kSteps = "\x92\x69";                      // 段 (steps)
constexpr const char* kCopies = "\x95\x94";                     // 部 (copies)
constexpr const char* kPages = "\x83\x79\x81\x5B\x83\x57";      // ページ (pages)

// ---- Style screen ("スタイル設定") ----

KeyCode editStyleField(const Form& form, int index) {
  const FormField& field = form.fields[index];
  KeyCode key = 0;
  switch (field.kind) {
    case K::choice:
      key = editChoiceField(form, index);
      break;
    case K::paperDimension:
      // The fixed sizes only show their dimensions.
      if (settings.paperCode == kPaperFree) key = editNumberField(form, index, 10, NO_AUTO);
      break;
    case K::number:
    case K::stepCount:
      key = editNumberField(form, index, 10, NO_AUTO);
      break;
    case K::stepColumns:
      if (settings.steps > 1) key = editNumberField(form, index, 10, geometry.fitStepColumns);
      break;
    case K::fitColumns:
    case K::fitLines:
    case K::rightMargin:
    case K::bottomMargin:
    case K::letterSize:
    case K::lineGap:
    case K::columnGap:
      // AUTO is reached with TAB or by stepping past the range.
      key = editNumberField(form, index, 10, *watchTable[watchSlotOf(field.kind)]);
      break;
    default:  // derived values, shown only
      break;
  }
  computeDisplayGeometry();
  return key;
}

// ---- Header/footer screen ("ヘッダフッタ") ----

const TextSwitch kHeaderSwitch{&settings.headerFormat, headerBuffer};
const TextSwitch kFooterSwitch{&settings.footerFormat, footerBuffer};

// The file-name conversion as list 10 numbers it.
enum : std::int16_t { kNamesUnchanged = 0, kNamesUpper = 1, kNamesLower = 2 };

KeyCode editHeaderFooterField(const Form& form, int index) {
  const FormField& field = form.fields[index];
  switch (field.kind) {
    case K::headerText:
    case K::footerText: {
      if (!isFieldShown(field)) return 0;
      const KeyCode key = editTextField(form, index);
      settingsFromBuffers();  // the header or footer in force follows its text
      return key;
    }
    case K::headerMargin:
    case K::footerMargin:
      return isFieldShown(field) ? editNumberField(form, index, 10, NO_AUTO) : 0;
    case K::choice:
      return editChoiceField(form, index);
    default:
      return 0;
  }
}

// ---- Options screen ("オプション") ----

constexpr std::int32_t kRgbColorBase = 0x1000000;
constexpr std::int32_t kGreyColorBit = 0x2000000;

// The colour fields that show baseColor.
struct ColorFields {
  std::int16_t choice = 0;
  std::int16_t grey = 100;
  std::int16_t red = 0;
  std::int16_t green = 0;
  std::int16_t blue = 0;
  bool operator==(const ColorFields&) const = default;
};

ColorFields colorFieldsOf(std::int32_t color) {
  ColorFields f;
  if (color < kRgbColorBase) {
    f.choice = static_cast<std::int16_t>(color < 0 ? 0 : color);
  } else if ((color & kGreyColorBit) != 0) {
    f.choice = kGreyChoice;
    f.grey = static_cast<std::int16_t>(color & 0xFF);
  } else {
    f.choice = kRgbChoice;
    f.red = static_cast<std::int16_t>((color >> 16) & 0xFF);
    f.green = static_cast<std::int16_t>((color >> 8) & 0xFF);
    f.blue = static_cast<std::int16_t>(color & 0xFF);
  }
  return f;
}

std::int32_t colorOf(const ColorFields& f) {
  if (f.choice == kGreyChoice) return kGreyColorBit + f.grey;
  if (f.choice == kRgbChoice) return kRgbColorBase + ((f.red & 0xFF) << 16) + ((f.green & 0xFF) << 8) + (f.blue & 0xFF);
  return f.choice;
}

ColorFields shownColorFields() {
  const SettingsScreenState& s = screenState;
  return {s.baseColorChoice, s.greyPercent, s.rgbRed, s.rgbGreen, s.rgbBlue};
}

void showColorFields(const ColorFields& f) {
  SettingsScreenState& s = screenState;
  s.baseColorChoice = f.choice;
  s.greyPercent = f.grey;
  s.rgbRed = f.red;
  s.rgbGreen = f.green;
  s.rgbBlue = f.blue;
}

KeyCode editOptionsField(const Form& form, int index) {
  const FormField& field = form.fields[index];
  if (!isFieldShown(field)) return 0;
  switch (field.kind) {
    case K::text:
      return editTextField(form, index);
    case K::choice:
    case K::lipsIvChoice:
    case K::colorChoice:
      return editChoiceField(form, index);
    case K::greyLevel:
      return editNumberField(form, index, 10, NO_AUTO);
    case K::rgbComponent:
      return editNumberField(form, index, 16, NO_AUTO);
    case K::prefixCharacter:
      return editCharacterField(form, index);
    default:
      return 0;
  }
}

// ---- Print screen ("印刷") ----

// 印刷してよろしいですか？ (print now?)
constexpr const char* kPrintQuestion =
    "\x88\xF3\x8D\xFC\x82\xB5\x82\xC4\x82\xE6\x82\xEB\x82\xB5\x82\xA2\x82\xC5\x82\xB7\x82\xA9\x81\x48";

void setOutputPrinterName(const char* name) {
  std::strncpy(screenState.outputPrinterName, name, kOutputNameMaxBytes);
  screenState.outputPrinterName[kOutputNameMaxBytes] = '\0';
}

// The printer name is chosen from the list "local", "LPT1" ... "LPT9": for
// this edit the name field is a choice over printerChoice.
KeyCode editPrinterChoice(const Form& form, int index) {
  std::vector<FormField> fields(form.fields, form.fields + form.count);
  const FormField& name = form.fields[index];
  fields[index] = {&screenState.printerChoice, kListPrinter, 10, name.column, name.row, 0, nullptr, "", K::choice};
  const Form asChoice{fields.data(), form.count, form.valueOffset, form.captionFormat};
  const KeyCode key = editChoiceField(asChoice, index);
  setOutputPrinterName(kChoiceLists[kListPrinter][screenState.printerChoice].label);
  moveCursor(name.column + form.valueOffset, name.row);
  putScreenString(screenCaps.capClearToEol);
  putScreenString(screenState.outputPrinterName);
  return key;
}

KeyCode editPrintField(const Form& form, int index) {
  const FormField& field = form.fields[index];
  const int destination = screenState.outputDestination;
  switch (field.kind) {
    case K::choice:
      return editChoiceField(form, index);
    case K::writeMode:
      return isFieldShown(field) ? editChoiceField(form, index) : 0;
    case K::outputName:
      if (destination == kOutputToFile) return editTextField(form, index);
      if (destination == kOutputToPrinter) return editPrinterChoice(form, index);
      return 0;
    case K::number:
      return editNumberField(form, index, 10, NO_AUTO);
    case K::pageFrom:  // AUTO: from the first page
      return editNumberField(form, index, 10, field.a);
    case K::pageTo:  // AUTO: to the last page
      return editNumberField(form, index, 10, field.b);
    default:
      return 0;
  }
}

PrintOutput openOutput(const char* name, bool append) {
  auto stream = std::make_unique<TextOutput>();
  if (stream->open(dropDrivePrefix(name), append) != 0) {
    showError(-1, name);
    return {};
  }
  return {PrintOutput::Kind::stream, std::move(stream), name};
}

// A page counted from 1 on the screen, from 0 in the settings.
std::int16_t shownPage(std::int16_t page) { return page == AUTO ? AUTO : static_cast<std::int16_t>(page + 1); }
std::int16_t storedPage(std::int16_t page) { return page == AUTO ? AUTO : static_cast<std::int16_t>(page - 1); }

}  // namespace

void runStyleScreen() {
  PrintSettings& s = settings;
  PageGeometry& g = geometry;
  computeDisplayGeometry();
  const FormField fields[] = {
      {&s.paperCode, kListPaperSize, 7, 2, 4, 0,
       "\x97\x70\x8E\x86\x83\x54\x83\x43\x83\x59", "", K::choice},  // 用紙サイズ (paper size)
      {&s.paperWidthMm, kPaperWidthRange.low, kPaperWidthRange.high, 50, 6, 3,
       "\x97\x70\x8E\x86\x89\xA1\x95\x9D", kMm, K::paperDimension},  // 用紙横幅 (paper width)
      {&s.paperLengthMm, kPaperLengthRange.low, kPaperLengthRange.high, 50, 7, 3,
       "\x97\x70\x8E\x86\x8F\x63\x95\x9D", kMm, K::paperDimension},  // 用紙縦幅 (paper length)
      {&s.landscape, kListOrientation, 2, 2, 5, 0,
       "\x97\x70\x8E\x86\x82\xCC\x92\x75\x82\xAB\x95\xFB", "", K::choice},  // 用紙の置き方 (orientation)
      {&s.columnsPerLine, kColumnsPerLineRange.low, kColumnsPerLineRange.high, 2, 6, 3,
       "\x95\xB6\x8E\x9A\x90\x94/\x8D\x73", kColumns, K::fitColumns},  // 文字数/行 (columns per line)
      {&s.linesPerPage, kLinesPerPageRange.low, kLinesPerPageRange.high, 2, 7, 3,
       "\x8D\x73\x90\x94/\x83\x79\x81\x5B\x83\x57", kLines, K::fitLines},  // 行数/ページ (lines per page)
      {&s.columnGap, kColumnGapRange.low, kColumnGapRange.high, 2, 8, 3,
       "\x95\xB6\x8E\x9A\x8A\xD4\x8A\x75", kDots, K::columnGap},  // 文字間隔 (character gap)
      {&s.lineGap, kLineGapRange.low, kLineGapRange.high, 2, 9, 3,
       "\x8D\x73\x8A\xD4\x8A\x75", kDots, K::lineGap},  // 行間隔 (line gap)
      {&s.topMarginMm, kTopMarginRange.low, kTopMarginRange.high, 2, 10, 3,
       "\x8F\xE3\x83\x7D\x81\x5B\x83\x57\x83\x93", kMm, K::number},  // 上マージン (top margin)
      {&s.bottomMarginMm, kBottomMarginRange.low, kBottomMarginRange.high, 2, 11, 3,
       "\x89\xBA\x83\x7D\x81\x5B\x83\x57\x83\x93", kMm, K::bottomMargin},  // 下マージン (bottom margin)
      {&s.leftMarginMm, kLeftMarginRange.low, kLeftMarginRange.high, 2, 12, 3,
       "\x8D\xB6\x83\x7D\x81\x5B\x83\x57\x83\x93", kMm, K::number},  // 左マージン (left margin)
      {&s.rightMarginMm, kRightMarginRange.low, kRightMarginRange.high, 2, 13, 3,
       "\x89\x45\x83\x7D\x81\x5B\x83\x57\x83\x93", kMm, K::rightMargin},  // 右マージン (right margin)
      {&s.tabWidth, kTabWidthRange.low, kTabWidthRange.high, 2, 14, 2,
       "\x83\x5E\x83\x75\x88\xCA\x92\x75", kEveryColumns, K::number},  // タブ位置 (tab stops)
      {&s.letterSize, kLetterSizeRange.low, kLetterSizeRange.high, 2, 15, 3,
       "\x95\xB6\x8E\x9A\x83\x54\x83\x43\x83\x59", kDots, K::letterSize},  // 文字サイズ (character size)
      {&s.font, kListTypeface, 3, 2, 16, 0,
       "\x8F\x91\x91\xCC", "", K::choice},  // 書体 (typeface)
      {&s.vertical, kListWritingDirection, 2, 2, 17, 0,
       "\x8A\xBF\x8E\x9A\x83\x82\x81\x5B\x83\x68", "", K::choice},  // 漢字モード (writing direction)
      {&s.steps, kStepsRange.low, kStepsRange.high, 2, 18, 1,
       "\x92\x69\x91\x67\x88\xF3\x8D\xFC", kSteps, K::stepCount},  // 段組印刷 (steps per page)
      {&s.columnsPerStep, kColumnsPerStepRange.low, kColumnsPerStepRange.high, 2, 19, 3,
       "\x8A\x65\x92\x69\x95\xB6\x8E\x9A\x90\x94", kColumns, K::stepColumns},  // 各段文字数 (columns per step)
      {&g.stepGapMm, 0, 0, 32, 19, 3,
       "\x92\x69\x8A\xD4", kMm, K::stepGap},  // 段間 (gap between steps)
      {&g.printWidthMm, 0, 0, 50, 9, 3,
       "\x88\xF3\x8E\x9A\x89\xA1\x95\x9D", kMm, K::printWidth},  // 印字横幅 (print width)
      {&g.printLengthMm, 0, 0, 50, 10, 3,
       "\x88\xF3\x8E\x9A\x8F\x63\x95\x9D", kMm, K::printLength},  // 印字縦幅 (print length)
      {&g.fullWidthGapMm, 0, 0, 50, 11, 3,
       "\x91\x53\x8A\x70\x8E\x9A\x8A\xD4", kMm, K::fullWidthGap},  // 全角字間 (full-width gap)
      {&g.lineGapMm, 0, 0, 50, 12, 3,
       "\x8D\x73\x8A\xD4\x8A\x75", kMm, K::lineGapShown},  // 行間隔 (line gap)
  };
  const Form form{fields, static_cast<int>(std::size(fields)), 14, kNarrowCaptions};
  if (!runForm(form, editStyleField)) computeDisplayGeometry();
}

void runHeaderFooterScreen() {
  PrintSettings& s = settings;
  std::int16_t conversion = kNamesUnchanged;
  if (s.fileNameUpper) conversion = kNamesUpper;
  if (s.fileNameLower) conversion = kNamesLower;
  const FormField fields[] = {
      {headerBuffer, 60, 120, 2, 4, 0,
       "\x83\x77\x83\x62\x83\x5F\x8F\x91\x8E\xAE", "", K::headerText},  // ヘッダ書式 (header format)
      {footerBuffer, 60, 120, 2, 6, 0,
       "\x83\x74\x83\x62\x83\x5E\x8F\x91\x8E\xAE", "", K::footerText},  // フッタ書式 (footer format)
      {&kHeaderSwitch, kListHeaderSwitch, 2, 2, 10, 0,
       "\x83\x77\x83\x62\x83\x5F\x82\xCC\x88\xF3\x8D\xFC", "", K::choice},  // ヘッダの印刷 (print a header)
      {&s.headerMarginMm, kFieldMarginRange.low, kFieldMarginRange.high, 2, 11, 2,
       "\x83\x77\x83\x62\x83\x5F\x83\x7D\x81\x5B\x83\x57\x83\x93", kMm, K::headerMargin},  // ヘッダマージン
      {&kFooterSwitch, kListFooterSwitch, 2, 2, 12, 0,
       "\x83\x74\x83\x62\x83\x5E\x82\xCC\x88\xF3\x8D\xFC", "", K::choice},  // フッタの印刷 (print a footer)
      {&s.footerMarginMm, kFieldMarginRange.low, kFieldMarginRange.high, 2, 13, 2,
       "\x83\x74\x83\x62\x83\x5E\x83\x7D\x81\x5B\x83\x57\x83\x93", kMm, K::footerMargin},  // フッタマージン
      {&s.zeroSuppress, kListNoYes, 2, 2, 15, 0,
       "\x83\x5B\x83\x8D\x83\x54\x83\x76\x83\x8C\x83\x58", "", K::choice},  // ゼロサプレス (zero suppression)
      {&s.kanjiNumerals, kListNumerals, 2, 2, 16, 0,
       "\x8F\x63\x8F\x91\x82\xAB\x8E\x9E\x82\xCC\x90\x94\x8E\x9A", "", K::choice},  // 縦書き時の数字 (vertical numbers)
      {&conversion, kListFileNameCase, 3, 2, 17, 0,
       "\x83\x74\x83\x40\x83\x43\x83\x8B\x96\xBC\x95\xCF\x8A\xB7", "", K::choice},  // ファイル名変換 (file-name case)
  };
  const Form form{fields, static_cast<int>(std::size(fields)), 16, kWideCaptions};
  if (!runForm(form, editHeaderFooterField)) return;
  s.fileNameUpper = conversion == kNamesUpper;
  s.fileNameLower = conversion == kNamesLower;
}

void runOptionsScreen() {
  PrintSettings& s = settings;
  SettingsScreenState& st = screenState;
  const ColorFields derived = colorFieldsOf(s.baseColor);
  showColorFields(derived);
  const FormField fields[] = {
      {styleNameBuffer, 60, 60, 2, 4, 0,
       "\x83\x58\x83\x5E\x83\x43\x83\x8B\x96\xBC", "", K::text},  // スタイル名 (style name)
      {&s.lipsLevel, kListLipsLevel, 3, 2, 6, 0,
       "LIPS\x83\x82\x81\x5B\x83\x68", "", K::choice},  // LIPSモード (LIPS level)
      {&s.feedMode, kListPaperFeed, 4, 2, 7, 0,
       "\x8B\x8B\x8E\x86\x95\xFB\x96\x40", "", K::choice},  // 給紙方法 (paper feed)
      {&s.overlay, kListOverlay, 6, 2, 8, 0,
       "\x83\x49\x81\x5B\x83\x6F\x83\x8C\x83\x43", "", K::choice},  // オーバレイ (overlay)
      {&s.superFine, kListNoYes, 2, 2, 9, 0,
       "\x92\xB4\x8D\x82\x89\xF0\x91\x9C\x93\x78", "", K::lipsIvChoice},  // 超高解像度 (1200 dpi)
      {&s.duplex, kListNoYes, 2, 2, 10, 0,
       "\x97\xBC\x96\xCA\x88\xF3\x8D\xFC", "", K::lipsIvChoice},  // 両面印刷 (both sides)
      {&s.colorPrint, kListNoYes, 2, 2, 11, 0,
       "\x83\x4A\x83\x89\x81\x5B\x88\xF3\x8D\xFC", "", K::lipsIvChoice},  // カラー印刷 (colour printing)
      {&st.baseColorChoice, kListBaseColor, 10, 2, 12, 0,
       "\x8A\xEE\x96\x7B\x90\x46", "", K::colorChoice},  // 基本色 (base colour)
      {&st.greyPercent, 0, 100, 43, 13, 3, nullptr, "%", K::greyLevel},
      {&st.rgbRed, 0, 255, 53, 12, 2, nullptr, "R:", K::rgbComponent},
      {&st.rgbGreen, 0, 255, 53, 13, 2, nullptr, "G:", K::rgbComponent},
      {&st.rgbBlue, 0, 255, 53, 14, 2, nullptr, "B:", K::rgbComponent},
      {&s.commandsEnabled, kListNoYes, 2, 2, 14, 0,
       "\x91\x95\x8F\xFC\x88\xF3\x8D\xFC", "", K::choice},  // 装飾印刷 (decorations)
      {&s.commandPrefix, 1, 1, 2, 15, 1,
       "\x91\x95\x8F\xFC\x88\xF3\x8D\xFC\x90\xDA\x93\xAA\x8E\x71", "", K::prefixCharacter},  // 装飾印刷接頭子 (prefix)
      {&s.keisenJoin, kListNoYes, 2, 2, 17, 0,
       "\x8C\x72\x90\xFC\x98\x41\x8C\x8B", "", K::choice},  // 罫線連結 (join keisen)
      {&s.kinsoku, kListNoYes, 2, 2, 18, 0,
       "\x8B\xD6\x91\xA5\x8F\x88\x97\x9D", "", K::choice},  // 禁則処理 (kinsoku)
      {&s.kanjiCode, kListInputCode, 5, 2, 19, 0,
       "\x8A\xBF\x8E\x9A\x83\x52\x81\x5B\x83\x68", "", K::choice},  // 漢字コード (input code)
      {&s.newJis, kListJisSet, 2, 40, 18, 0,
       "JIS\x83\x52\x81\x5B\x83\x68", "", K::choice},  // JISコード (kanji set)
      {&s.jisRoman, kListSingleByteSet, 2, 40, 19, 0,
       "ASCII\x83\x52\x81\x5B\x83\x68", "", K::choice},  // ASCIIコード (single-byte set)
  };
  const Form form{fields, static_cast<int>(std::size(fields)), 16, kWideCaptions};
  if (!runForm(form, editOptionsField)) return;
  // Untouched colour fields leave baseColor as it is: rebuilding it would
  // turn "no base colour" (-1) into black and the colour numbers 8 and 9
  // into a grey and an RGB colour.
  if (shownColorFields() != derived) s.baseColor = colorOf(shownColorFields());
  s.styleComment.reset(styleNameBuffer[0] != '\0' ? duplicateString(styleNameBuffer) : nullptr);
}

PrintOutput runPrintScreen() {
  PrintSettings& s = settings;
  SettingsScreenState& st = screenState;
  std::int16_t firstPage = shownPage(s.rangeFirst);
  std::int16_t lastPage = shownPage(s.rangeLast);
  if (st.outputPrinterName[0] == '\0') setOutputPrinterName(s.printerName ? s.printerName.get() : "local");
  const TextPair names{{st.outputPrinterName, st.outputFileName}};
  const FormField fields[] = {
      {&st.outputDestination, kListDestination, 3, 2, 4, 0,
       "\x8F\x6F\x97\xCD\x90\xE6", "", K::choice},  // 出力先 (destination)
      {&names, kOutputNameMaxBytes, kOutputNameMaxBytes, 2, 5, 0, nullptr, "", K::outputName},
      {&st.appendOutput, kListWriteMode, 2, 2, 6, 0,
       "\x8F\x91\x8D\x9E\x83\x82\x81\x5B\x83\x68", "", K::writeMode},  // 書込モード (write mode)
      {&s.copies, kCopiesRange.low, kCopiesRange.high, 2, 8, 3,
       "\x88\xF3\x8D\xFC\x95\x94\x90\x94", kCopies, K::number},  // 印刷部数 (copies)
      {&firstPage, kPageRange.low, kPageRange.high, 2, 9, 3,
       "\x88\xF3\x8D\xFC\x8A\x4A\x8E\x6E", kPages, K::pageFrom},  // 印刷開始 (first page to print)
      {&lastPage, kPageRange.low, kPageRange.high, 2, 10, 3,
       "\x88\xF3\x8D\xFC\x8F\x49\x97\xB9", kPages, K::pageTo},  // 印刷終了 (last page to print)
      {&s.firstPageNumber, kFirstPageNumberRange.low, kFirstPageNumberRange.high, 2, 11, 3,
       "\x83\x79\x81\x5B\x83\x57\x8F\x89\x8A\xFA\x92\x6C", kPages, K::number},  // ページ初期値 (first page number)
  };
  const Form form{fields, static_cast<int>(std::size(fields)), 16, kWideCaptions};
  // The printer choice goes back with the name it chose, so that a
  // cancelled choice cannot leave "local" to be opened as a file.
  const std::int16_t printerChoice = st.printerChoice;
  if (!runForm(form, editPrintField)) {
    st.printerChoice = printerChoice;
    return {};
  }

  s.rangeFirst = storedPage(firstPage);
  s.rangeLast = storedPage(lastPage);
  if (!targetFile) return {PrintOutput::Kind::localPrinter};
  s.infoOnly = 0;
  if (st.outputDestination == kOutputCheckOnly) {
    s.infoOnly = 1;
    return {PrintOutput::Kind::localPrinter};
  }
  if (!askYesNo(kPrintQuestion)) return {};
  if (st.outputDestination == kOutputToFile) return openOutput(st.outputFileName, st.appendOutput != 0);
  if (st.printerChoice != 0) return openOutput(st.outputPrinterName, false);
  return {PrintOutput::Kind::localPrinter};
}
