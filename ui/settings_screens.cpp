// The four settings screens: each a form (ui/form.h) over its part of the
// settings, with its own rules for which fields can be edited when and what
// Enter does.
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
#include "ui/display_text.h"
#include "ui/form.h"
#include "ui/menus.h"
#include "ui/print_preview.h"
#include "ui/screen_layers.h"
#include "ui/screen_state.h"

namespace {

using K = FieldKind;

constexpr const char* kNarrowCaptions = "%-12.12s: ";
constexpr const char* kWideCaptions = "%-14.14s: ";

// The screens' rows of key hints.
constexpr const char* kStyleHints = "↑↓:項目  ←→:選択  数字:入力  TAB:AUTO  Enter:決定  ESC:取消";
constexpr const char* kHeaderFooterHints = "↑↓:項目  ←→:選択  Ctrl-K:行末まで削除  Enter:決定  ESC:取消";
constexpr const char* kOptionsHints = "↑↓:項目  ←→:選択  Enter:決定  ESC:取消";
constexpr const char* kPrintHints = "↑↓:項目  ←→:選択  TAB:全ページ  F2:プレビュー  Enter:印刷  ESC:取消";

// Units.
constexpr const char* kMm = "ミリ";  // millimetres
constexpr const char* kDots = "ドット";  // dots
constexpr const char* kColumns = "字";  // characters
constexpr const char* kLines = "行";  // lines
constexpr const char* kEveryColumns = "字毎";  // every n characters
constexpr const char* kSteps = "段";  // steps
constexpr const char* kCopies = "部";  // copies
constexpr const char* kPages = "ページ";  // pages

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
  if (color < kRgbColor) {
    f.choice = static_cast<std::int16_t>(color < 0 ? 0 : color);
  } else if ((color & kGreyColor) != 0) {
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
  if (f.choice == kGreyChoice) return kGreyColor + f.grey;
  if (f.choice == kRgbChoice) return kRgbColor + ((f.red & 0xFF) << 16) + ((f.green & 0xFF) << 8) + (f.blue & 0xFF);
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

constexpr char kPrintQuestion[] = "印刷してよろしいですか？";  // print now?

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
  setOutputPrinterName(sjisLiteral(kChoiceLists[kListPrinter][screenState.printerChoice].label));
  clearRowFrom(name.column + form.valueOffset, name.row);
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

// A file, or with device the printer device LPT1..LPT9 as zeraf -N opens it.
PrintOutput openOutput(const char* name, bool append, bool device = false) {
  auto stream = std::make_unique<TextOutput>();
  const int opened = device ? stream->openPrinterDevice(name) : stream->open(dropDrivePrefix(name), append);
  if (opened != 0) {
    showError(-1, name);
    PrintOutput failed;
    failed.failed = true;
    return failed;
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
       "用紙サイズ", "", K::choice},  // paper size
      {&s.paperWidthMm, kPaperWidthRange.low, kPaperWidthRange.high, 50, 6, 3,
       "用紙横幅", kMm, K::paperDimension},  // paper width
      {&s.paperLengthMm, kPaperLengthRange.low, kPaperLengthRange.high, 50, 7, 3,
       "用紙縦幅", kMm, K::paperDimension},  // paper length
      {&s.landscape, kListOrientation, 2, 2, 5, 0,
       "用紙の置き方", "", K::choice},  // orientation
      {&s.columnsPerLine, kColumnsPerLineRange.low, kColumnsPerLineRange.high, 2, 6, 3,
       "文字数/行", kColumns, K::fitColumns},  // columns per line
      {&s.linesPerPage, kLinesPerPageRange.low, kLinesPerPageRange.high, 2, 7, 3,
       "行数/ページ", kLines, K::fitLines},  // lines per page
      {&s.columnGap, kColumnGapRange.low, kColumnGapRange.high, 2, 8, 3,
       "文字間隔", kDots, K::columnGap},  // character gap
      {&s.lineGap, kLineGapRange.low, kLineGapRange.high, 2, 9, 3,
       "行間隔", kDots, K::lineGap},  // line gap
      {&s.topMarginMm, kTopMarginRange.low, kTopMarginRange.high, 2, 10, 3,
       "上マージン", kMm, K::number},  // top margin
      {&s.bottomMarginMm, kBottomMarginRange.low, kBottomMarginRange.high, 2, 11, 3,
       "下マージン", kMm, K::bottomMargin},  // bottom margin
      {&s.leftMarginMm, kLeftMarginRange.low, kLeftMarginRange.high, 2, 12, 3,
       "左マージン", kMm, K::number},  // left margin
      {&s.rightMarginMm, kRightMarginRange.low, kRightMarginRange.high, 2, 13, 3,
       "右マージン", kMm, K::rightMargin},  // right margin
      {&s.tabWidth, kTabWidthRange.low, kTabWidthRange.high, 2, 14, 2,
       "タブ位置", kEveryColumns, K::number},  // tab stops
      {&s.letterSize, kLetterSizeRange.low, kLetterSizeRange.high, 2, 15, 3,
       "文字サイズ", kDots, K::letterSize},  // character size
      {&s.font, kListTypeface, 3, 2, 16, 0,
       "書体", "", K::choice},  // typeface
      {&s.vertical, kListWritingDirection, 2, 2, 17, 0,
       "漢字モード", "", K::choice},  // writing direction
      {&s.steps, kStepsRange.low, kStepsRange.high, 2, 18, 1,
       "段組印刷", kSteps, K::stepCount},  // steps per page
      {&s.columnsPerStep, kColumnsPerStepRange.low, kColumnsPerStepRange.high, 2, 19, 3,
       "各段文字数", kColumns, K::stepColumns},  // columns per step
      {&g.stepGapMm, 0, 0, 32, 19, 3,
       "段間", kMm, K::stepGap},  // gap between steps
      {&g.printWidthMm, 0, 0, 50, 9, 3,
       "印字横幅", kMm, K::printWidth},  // print width
      {&g.printLengthMm, 0, 0, 50, 10, 3,
       "印字縦幅", kMm, K::printLength},  // print length
      {&g.fullWidthGapMm, 0, 0, 50, 11, 3,
       "全角字間", kMm, K::fullWidthGap},  // full-width gap
      {&g.lineGapMm, 0, 0, 50, 12, 3,
       "行間隔", kMm, K::lineGapShown},  // line gap
  };
  const Form form{fields, static_cast<int>(std::size(fields)), 14, kNarrowCaptions, kStyleHints};
  if (!runForm(form, editStyleField)) computeDisplayGeometry();
}

void runHeaderFooterScreen() {
  PrintSettings& s = settings;
  std::int16_t conversion = kNamesUnchanged;
  if (s.fileNameUpper) conversion = kNamesUpper;
  if (s.fileNameLower) conversion = kNamesLower;
  const FormField fields[] = {
      {headerBuffer, 60, kTextBufferSize - 1, 2, 4, 0,
       "ヘッダ書式", "", K::headerText},  // header format
      {footerBuffer, 60, kTextBufferSize - 1, 2, 6, 0,
       "フッタ書式", "", K::footerText},  // footer format
      {&kHeaderSwitch, kListHeaderSwitch, 2, 2, 10, 0,
       "ヘッダの印刷", "", K::choice},  // print a header
      {&s.headerMarginMm, kFieldMarginRange.low, kFieldMarginRange.high, 2, 11, 2,
       "ヘッダマージン", kMm, K::headerMargin},  // header margin
      {&kFooterSwitch, kListFooterSwitch, 2, 2, 12, 0,
       "フッタの印刷", "", K::choice},  // print a footer
      {&s.footerMarginMm, kFieldMarginRange.low, kFieldMarginRange.high, 2, 13, 2,
       "フッタマージン", kMm, K::footerMargin},  // footer margin
      {&s.zeroSuppress, kListNoYes, 2, 2, 15, 0,
       "ゼロサプレス", "", K::choice},  // zero suppression
      {&s.kanjiNumerals, kListNumerals, 2, 2, 16, 0,
       "縦書き時の数字", "", K::choice},  // vertical numbers
      {&conversion, kListFileNameCase, 3, 2, 17, 0,
       "ファイル名変換", "", K::choice},  // file-name case
  };
  const Form form{fields, static_cast<int>(std::size(fields)), 16, kWideCaptions, kHeaderFooterHints};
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
       "スタイル名", "", K::text},  // style name
      {&s.lipsLevel, kListLipsLevel, 3, 2, 6, 0,
       "LIPSモード", "", K::choice},  // LIPS level
      {&s.feedMode, kListPaperFeed, 4, 2, 7, 0,
       "給紙方法", "", K::choice},  // paper feed
      {&s.overlay, kListOverlay, 6, 2, 8, 0,
       "オーバレイ", "", K::choice},  // overlay
      {&s.superFine, kListNoYes, 2, 2, 9, 0,
       "超高解像度", "", K::lipsIvChoice},  // 1200 dpi
      {&s.duplex, kListNoYes, 2, 2, 10, 0,
       "両面印刷", "", K::lipsIvChoice},  // both sides
      {&s.colorPrint, kListNoYes, 2, 2, 11, 0,
       "カラー印刷", "", K::lipsIvChoice},  // colour printing
      {&st.baseColorChoice, kListBaseColor, 10, 2, 12, 0,
       "基本色", "", K::colorChoice},  // base colour
      {&st.greyPercent, 0, 100, 43, 13, 3, nullptr, "%", K::greyLevel},
      {&st.rgbRed, 0, 255, 53, 12, 2, nullptr, "R:", K::rgbComponent},
      {&st.rgbGreen, 0, 255, 53, 13, 2, nullptr, "G:", K::rgbComponent},
      {&st.rgbBlue, 0, 255, 53, 14, 2, nullptr, "B:", K::rgbComponent},
      {&s.commandsEnabled, kListNoYes, 2, 2, 14, 0,
       "装飾印刷", "", K::choice},  // decorations
      {&s.commandPrefix, 1, 1, 2, 15, 1,
       "装飾印刷接頭子", "", K::prefixCharacter},  // prefix
      {&s.keisenJoin, kListNoYes, 2, 2, 17, 0,
       "罫線連結", "", K::choice},  // join keisen
      {&s.kinsoku, kListNoYes, 2, 2, 18, 0,
       "禁則処理", "", K::choice},  // kinsoku
      {&s.kanjiCode, kListInputCode, 5, 2, 19, 0,
       "漢字コード", "", K::choice},  // input code
      {&s.newJis, kListJisSet, 2, 40, 18, 0,
       "JISコード", "", K::choice},  // kanji set
      {&s.jisRoman, kListSingleByteSet, 2, 40, 19, 0,
       "ASCIIコード", "", K::choice},  // single-byte set
  };
  const Form form{fields, static_cast<int>(std::size(fields)), 16, kWideCaptions, kOptionsHints};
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
       "出力先", "", K::choice},  // destination
      {&names, kOutputNameMaxBytes, kOutputNameMaxBytes, 2, 5, 0, nullptr, "", K::outputName},
      {&st.appendOutput, kListWriteMode, 2, 2, 6, 0,
       "書込モード", "", K::writeMode},  // write mode
      {&s.copies, kCopiesRange.low, kCopiesRange.high, 2, 8, 3,
       "印刷部数", kCopies, K::number},  // copies
      {&firstPage, kPageRange.low, kPageRange.high, 2, 9, 3,
       "印刷開始", kPages, K::pageFrom},  // first page to print
      {&lastPage, kPageRange.low, kPageRange.high, 2, 10, 3,
       "印刷終了", kPages, K::pageTo},  // last page to print
      {&s.firstPageNumber, kFirstPageNumberRange.low, kFirstPageNumberRange.high, 2, 11, 3,
       "ページ初期値", kPages, K::number},  // first page number
  };
  const Form form{fields, static_cast<int>(std::size(fields)), 16, kWideCaptions, kPrintHints};
  // The printer choice goes back with the name it chose, so that a
  // cancelled choice cannot leave "local" to be opened as a file.
  const std::int16_t printerChoice = st.printerChoice;
  // F2, in any field: the pages as the screen's values would print them.
  const HotKey preview(KeyF2, [&] {
    previewPrint(targetFile.get(), storedPage(firstPage), storedPage(lastPage));
  });
  if (!runForm(form, editPrintField)) {
    st.printerChoice = printerChoice;
    return {};
  }

  s.rangeFirst = storedPage(firstPage);
  s.rangeLast = storedPage(lastPage);
  if (!targetFile) return {PrintOutput::Kind::localPrinter};
  s.infoOnly = false;
  if (st.outputDestination == kOutputCheckOnly) {
    s.infoOnly = true;
    return {PrintOutput::Kind::localPrinter};
  }
  if (!askYesNo(sjisLiteral(kPrintQuestion))) return {};
  if (st.outputDestination == kOutputToFile) return openOutput(st.outputFileName, st.appendOutput != 0);
  if (st.printerChoice != 0) return openOutput(st.outputPrinterName, false, true);
  return {PrintOutput::Kind::localPrinter};
}
