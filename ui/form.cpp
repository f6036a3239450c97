#include "ui/form.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "settings/geometry.h"
#include "settings/settings.h"
#include "ui/console.h"
#include "ui/display_text.h"
#include "ui/screen_layers.h"
#include "ui/screen_state.h"
#include "ui/text_field.h"

FormState formState;

namespace {
constexpr std::int16_t codeChoice(InputCode code) { return static_cast<std::int16_t>(code); }
}  // namespace

// Lists 5, 6 and 10 pick a reference (header on, footer on, which file-name
// flag); here they store small numbers that the fields translate.
const Choice kChoiceLists[kChoiceListCount][kMaxChoices] = {
    // 0: yes or no
    {{"しない", 0},  // no
     {"する", 1}},  // yes
    // 1: paper size
    {{"定型(A3)", kPaperA3},  // fixed size
     {"定型(A4)", kPaperA4},
     {"定型(A5)", kPaperA5},
     {"定型(葉書)", kPaperHagaki},  // postcard
     {"定型(B4)", kPaperB4},
     {"定型(B5)", kPaperB5},
     {"自由", kPaperFree}},  // free size
    // 2: orientation
    {{"縦置き", 0},  // portrait
     {"横置き", 1}},  // landscape
    // 3: typeface
    {{"明朝", kFontMincho},
     {"ゴシック", kFontGothic},
     {"丸ゴシック", kFontRoundGothic}},
    // 4: writing direction
    {{"横書き", 0},  // horizontal
     {"縦書き", 1}},  // vertical, tategaki
    // 5: header
    {{"しない", 0}, {"する", 1}},
    // 6: footer
    {{"しない", 0}, {"する", 1}},
    // 7: LIPS level
    {{"LIPS II+", 2}, {"LIPS III", 3}, {"LIPS IV", 4}},
    // 8: paper feed
    {{"カセット(自動選択)", 0},  // automatic
     {"手差し", 1},  // manual
     {"上カセット", 2},  // upper cassette
     {"下カセット", 3}},  // lower cassette
    // 9: numbers in a vertical header
    {{"数字", 0},  // digits
     {"漢数字", 1}},  // kanji numerals
    // 10: file-name conversion
    {{"無変換", 0},  // unchanged
     {"大文字化", 1},  // upper case
     {"小文字化", 2}},  // lower case
    // 11: overlay
    {{"しない", 0},  // none
     {"登録1", 1},  // record 1
     {"登録2", 2},
     {"印刷1", 3},  // print with 1
     {"印刷2", 4},
     {"印刷1&2", 5}},
    // 12: output destination
    {{"プリンタ", kOutputToPrinter},
     {"ファイル", kOutputToFile},
     {"出力状況確認", kOutputCheckOnly}},
    // 13: write mode
    {{"上書き", 0},  // overwrite
     {"追加", 1}},  // append
    // 14: base colour
    {{"黒", 0},  // black
     {"赤", 1},  // red
     {"緑", 2},  // green
     {"黄", 3},  // yellow
     {"青", 4},  // blue
     {"紫", 5},  // purple
     {"水", 6},  // cyan
     {"白", 7},  // white
     {"グレー", kGreyChoice},
     {"RGB", kRgbChoice}},
    // 15: input kanji code
    // "UTF" for UTF-8: the row of labels and the blank the cursor stands on
    // after the last one must end before the caption of the single-byte set
    // at column 40.
    {{"SJIS", codeChoice(InputCode::shiftJis)},
     {"EUC", codeChoice(InputCode::euc)},
     {"JIS", codeChoice(InputCode::jis)},
     {"UTF", codeChoice(InputCode::utf8)},
     {"自動", codeChoice(InputCode::automatic)}},  // decided per file
    // 16: kanji set announced to the printer
    {{"旧JIS", 0},  // old JIS
     {"新JIS", 1}},  // new JIS
    // 17: single-byte set announced to the printer
    {{"ASCII", 0}, {"Roman", 1}},
    // 18: printer
    {{"local", 0},
     {"LPT1", 1},
     {"LPT2", 2},
     {"LPT3", 3},
     {"LPT4", 4},
     {"LPT5", 5},
     {"LPT6", 6},
     {"LPT7", 7},
     {"LPT8", 8},
     {"LPT9", 9}},
};

const char* const outputNameCaptions[3] = {
    "出力プリンタ名",  // printer name
    "出力ファイル名",  // file name
    "出力プリンタ名",
};

const std::int16_t* const watchTable[kWatchSlots] = {
    &geometry.fitColumns,          &geometry.fitLines,           &geometry.fitStepColumns,
    &settings.paperWidthMm,        &geometry.stepGapMm,          &geometry.printWidthMm,
    &geometry.printLengthMm,       &geometry.fullWidthGapMm,     &geometry.lineGapMm,
    &settings.headerMarginMm,      &settings.footerMarginMm,     &geometry.rightMarginShownMm,
    &geometry.bottomMarginShownMm, &geometry.autoLetterDots,     &geometry.autoLineGapDots,
    &geometry.autoColumnGapDots,
};

namespace {

// Kind 0x39 writes its caption itself, always in this format.
constexpr const char* kOutputNameCaptionFormat = "%-14.14s: ";
// Blanks that hide a step field: number, unit and "(AUTO)".
constexpr int kStepFieldWidth = 15;
// Blanks that hide a colour part: number and unit, or label and number.
constexpr int kColorFieldWidth = 4;

using K = FieldKind;

bool isOdd(FieldKind kind) { return (static_cast<int>(kind) & 1) != 0; }

bool isChoiceKind(FieldKind kind) {
  return kind == K::choice || kind == K::writeMode || kind == K::lipsIvChoice || kind == K::colorChoice;
}

bool isTextKind(FieldKind kind) {
  return kind == K::text || kind == K::headerText || kind == K::footerText || kind == K::outputName;
}

// The number kinds placed right-aligned before a unit at v + 3.
bool isPlacedNumberKind(FieldKind kind) {
  return !isChoiceKind(kind) && !isTextKind(kind) && kind != K::prefixCharacter && kind != K::greyLevel &&
         kind != K::rgbComponent;
}

void writeBlanks(int column, int row, int count) {
  moveCursor(column, row);
  screenPrintf("%*s", count, "");
}

std::int16_t choiceValueOf(const FieldValue& value) {
  if (value.textSwitch != nullptr) return *value.textSwitch->setting ? 1 : 0;
  if (value.choice.target != nullptr) return value.choice.get(value.choice.target);
  return *value.number;
}

void storeChoiceValue(const FieldValue& value, std::int16_t chosen) {
  if (value.choice.target != nullptr) {
    value.choice.set(value.choice.target, chosen);
    return;
  }
  if (value.textSwitch == nullptr) {
    *value.number = chosen;
    return;
  }
  OwnedText& setting = *value.textSwitch->setting;
  if (chosen == 0) {
    setting.reset();
  } else if (!setting) {
    setting.reset(duplicateString(settingText(value.textSwitch->buffer).c_str()));
  }
}

// A field's unit as the screen shows it.
const char* unitText(const FormField& field) { return sjisLiteral(field.unit); }

// The buffer a text field shows and edits; none for the output-name field
// while the output is only checked.
char* textOf(const FormField& field) {
  if (field.kind != K::outputName) return field.value.text;
  const int destination = screenState.outputDestination;
  return destination == kOutputToPrinter || destination == kOutputToFile ? field.value.textPair->texts[destination]
                                                                          : nullptr;
}

// Column of a number's first digit.
int numberColumn(const FormField& field, int valueOffset) {
  if (field.kind == K::greyLevel) return field.column;
  if (field.kind == K::rgbComponent) return field.column + 2;
  return field.column + valueOffset + (field.caption != nullptr ? 3 - field.digits : 0);
}

// Whether editing this value may change whether a field of this kind is
// shown; a partial redraw looks at such a field only then. Kinds without
// such a condition answer true.
bool mayChangeVisibility(const FieldValue& edited, FieldKind kind) {
  const void* n = edited.target();
  const bool lips = n == &settings.lipsLevel;
  const bool color = lips || n == &settings.colorPrint;
  switch (kind) {
    case K::headerMargin:
    case K::headerText:
      return n == &settings.headerFormat;
    case K::footerMargin:
    case K::footerText:
      return n == &settings.footerFormat;
    case K::prefixCharacter:
      return n == &settings.commandsEnabled;
    case K::outputName:
    case K::writeMode:
      return n == &screenState.outputDestination;
    case K::lipsIvChoice:
      return lips;
    case K::colorChoice:
      return color;
    case K::greyLevel:
    case K::rgbComponent:
      return color || n == &screenState.baseColorChoice;
    default:
      return true;
  }
}

void eraseField(const FormField& field, int valueOffset) {
  const int v = field.column + valueOffset;
  switch (field.kind) {
    case K::stepColumns:
    case K::stepGap:
      if (formState.stepsShown > 1) writeBlanks(v, field.row, kStepFieldWidth);
      break;
    case K::greyLevel:
    case K::rgbComponent:
      writeBlanks(field.column, field.row, kColorFieldWidth);
      break;
    case K::prefixCharacter:
      writeBlanks(v, field.row, 1);
      break;
    case K::headerText:
    case K::footerText:
      // Every row the text takes, so that no second row of it stays behind.
      for (int r = 0; r < (field.b + field.a - 1) / field.a; ++r) clearRowFrom(v, field.row + r);
      break;
    default:
      clearRowFrom(v, field.row);
      break;
  }
}

void drawPlacedNumber(const FormField& field, int v, bool full) {
  const std::int16_t value = *field.value.number;
  int autoValue = NO_AUTO;
  bool unit = full;
  const int slot = watchSlotOf(field.kind);
  if (slot >= 0) {
    const std::int16_t linked = *watchTable[slot];
    const bool stepField = field.kind == K::stepColumns || field.kind == K::stepGap;
    bool compare = true;
    if (field.kind == K::stepColumns) compare = settings.steps > 1 && formState.stepsShown > 1;
    if (field.kind == K::stepGap) compare = false;
    if (compare && linked == formState.watchCache[slot]) return;
    if (field.kind == K::stepColumns || (watchTable[slot] != field.value.number && value == AUTO)) {
      autoValue = linked;
    }
    if (stepField) unit = full || formState.stepsShown <= 1;
  } else if (field.kind == K::pageFrom) {
    autoValue = field.a;
  } else if (field.kind == K::pageTo) {
    autoValue = field.b;
  } else if (field.kind == K::headerMargin || field.kind == K::footerMargin) {
    autoValue = 0;
    unit = true;
  }
  drawNumber(value, v + 3 - field.digits, field.row, field.digits, unitText(field), 10, autoValue, false);
  if (unit) {
    moveCursor(v + 3, field.row);
    putScreenString(" ");
    putScreenString(unitText(field));
  }
}

int power(int radix, int digits) {
  int result = 1;
  for (int i = 0; i < digits; ++i) result *= radix;
  return result;
}

void formatNumber(char (&text)[16], int value, int digits, int radix) {
  if (radix == 16) {
    // At most four hexadecimal digits: the value is 16 bits.
    std::snprintf(text, sizeof text, "%0*X", std::clamp(digits, 0, 4), static_cast<unsigned>(value) & 0xFFFFu);
  } else {
    std::snprintf(text, sizeof text, "%d", value);
  }
}

// A label as the screen shows it, and the columns it takes.
const char* labelText(const Choice& choice) { return sjisLiteral(choice.label); }
int labelWidth(const Choice& choice) { return static_cast<int>(std::strlen(labelText(choice))); }

// Label i of a choice row starts this many columns after the row's start.
int labelOffset(const Choice* list, int i) {
  int offset = 0;
  for (int j = 0; j < i; ++j) offset += labelWidth(list[j]) + 1;
  return offset;
}

void drawLabel(const Choice* list, int i, int column, int row, bool highlight) {
  moveCursor(column + labelOffset(list, i), row);
  if (highlight) putScreenString(screenCaps.capStandoutOn);
  putScreenString(labelText(list[i]));
  if (highlight) putScreenString(screenCaps.capStandoutOff);
}

int indexOfValue(const Choice* list, int count, int value) {
  for (int i = 0; i < count; ++i) {
    if (list[i].value == value) return i;
  }
  return -1;
}

// The value of a field as the form loop keeps it for ESC.
struct KeptValue {
  std::int16_t number = 0;
  std::optional<std::string> texts[2];
};

std::vector<KeptValue> keepValues(const Form& form) {
  std::vector<KeptValue> kept(form.count);
  for (int i = 0; i < form.count; ++i) {
    const FieldValue& v = form.fields[i].value;
    KeptValue& k = kept[i];
    if (v.number != nullptr) k.number = *v.number;
    if (v.choice.target != nullptr) k.number = v.choice.get(v.choice.target);
    if (v.text != nullptr) k.texts[0] = v.text;
    if (v.textSwitch != nullptr && *v.textSwitch->setting) k.texts[0] = v.textSwitch->setting->get();
    if (v.textPair != nullptr) {
      for (int t = 0; t < 2; ++t) k.texts[t] = v.textPair->texts[t];
    }
  }
  return kept;
}

void putValuesBack(const Form& form, const std::vector<KeptValue>& kept) {
  for (int i = 0; i < form.count; ++i) {
    const FieldValue& v = form.fields[i].value;
    const KeptValue& k = kept[i];
    if (v.number != nullptr) *v.number = k.number;
    if (v.choice.target != nullptr) v.choice.set(v.choice.target, k.number);
    // The texts were kept from buffers of at least this size, so they fit.
    if (v.text != nullptr) std::strcpy(v.text, k.texts[0]->c_str());
    if (v.textSwitch != nullptr) {
      v.textSwitch->setting->reset(k.texts[0] ? duplicateString(k.texts[0]->c_str()) : nullptr);
    }
    if (v.textPair != nullptr) {
      for (int t = 0; t < 2; ++t) std::strcpy(v.textPair->texts[t], k.texts[t]->c_str());
    }
  }
}

}  // namespace

int watchSlotOf(FieldKind kind) {
  switch (kind) {
    case K::fitColumns:
    case K::fitLines:
    case K::stepColumns:
    case K::paperDimension:
    case K::stepGap:
    case K::printWidth:
    case K::printLength:
    case K::fullWidthGap:
    case K::lineGapShown:
    case K::rightMargin:
    case K::bottomMargin:
    case K::letterSize:
    case K::lineGap:
    case K::columnGap:
      return static_cast<int>(kind) / 2;
    default:
      return -1;
  }
}

void drawNumber(int value, int column, int row, int digits, const char* unit, int radix, int autoValue,
                bool highlight) {
  moveCursor(column, row);
  if (highlight) putScreenString(screenCaps.capStandoutOn);
  char text[16];
  formatNumber(text, value, digits, radix);
  if (autoValue <= NO_AUTO) {
    screenPrintf("%*.*s", digits, digits, text);
    putScreenString(screenCaps.capStandoutOff);
  } else {
    if (value == AUTO) {
      if (autoValue < 0 || autoValue >= power(radix, digits)) {
        std::snprintf(text, sizeof text, "!!!!!");
        putScreenString(screenCaps.capStandoutOn);
      } else {
        formatNumber(text, autoValue, digits, radix);
      }
    }
    screenPrintf("%*.*s", digits, digits, text);
    putScreenString(screenCaps.capStandoutOff);
    const int unitLength = unit != nullptr ? static_cast<int>(std::strlen(unit)) : 0;
    moveCursor(column + digits + unitLength + 2, row);
    if (value == AUTO) {
      putScreenString(screenCaps.capUnderlineOn);
      putScreenString("(AUTO)");
      putScreenString(screenCaps.capUnderlineOff);
    } else {
      putScreenString("      ");
    }
    moveCursor(column + digits, row);
  }
  flushScreen();
}

KeyCode editNumberKey(std::int16_t& value, int minimum, int maximum, int column, int row, int digits,
                      const char* unit, int radix, int autoValue) {
  FormState& s = formState;
  if (digits == 0) {
    s.numberBase = value;
    s.digitsTyped = 0;
    s.digitsTypedBefore = 1;
    return 0;
  }
  if (s.digitsTyped > 0) {
    moveCursor(column + s.digitsTyped, row);
  } else if (s.digitsTypedBefore <= 0 && value == s.numberBase) {
    moveCursor(column + digits, row);
  } else {
    drawNumber(value, column, row, digits, unit, radix, autoValue, true);
  }
  flushScreen();
  s.numberBase = value;
  s.digitsTypedBefore = s.digitsTyped;
  KeyCode key;
  {
    // Drawn anew: the number as it stands, highlighted, the cursor after
    // the digits typed.
    const ScreenLayer layer([&] {
      drawNumber(value, column, row, digits, unit, radix, autoValue, true);
      if (s.digitsTyped > 0) moveCursor(column + s.digitsTyped, row);
    });
    key = arrowOfControlKey(readKey());
  }

  const bool decimal = radix == 10;
  const auto blankField = [&] { writeBlanks(column, row, digits); };
  const auto echo = [&](KeyCode typed) {
    moveCursor(column + s.digitsTyped, row);
    putScreenString(screenCaps.capUnderlineOn);
    putScreenChar(typed);
    putScreenString(screenCaps.capUnderlineOff);
    ++s.digitsTyped;
  };
  // A digit typed into the number: the first of a typing run starts it anew.
  const auto typeDigit = [&](KeyCode typed, int digit) {
    if (s.digitsTyped >= digits) return;
    if (s.digitsTyped == 0) {
      s.numberBase = 0;
      blankField();
    }
    const bool negative = decimal && ((s.digitsTyped > 0 && s.numberBase == 0) || s.numberBase < 0);
    const int typedValue = s.numberBase * radix + (negative ? -digit : digit);
    value = static_cast<std::int16_t>(typedValue);
    echo(typed);
  };

  if (key >= '1' && key <= '9') {
    typeDigit(key, key - '0');
  } else if (key == '0') {
    if (decimal && s.digitsTyped == 0) {
      if (minimum <= 0 && maximum >= 0) value = 0;
    } else {
      typeDigit(key, 0);
    }
  } else if (!decimal && ((key >= 'A' && key <= 'F') || (key >= 'a' && key <= 'f'))) {
    typeDigit(key, foldLetterCase(key) - 'A' + 10);
  } else if (key == '-') {
    if (decimal && s.digitsTyped == 0) {
      value = 0;
      blankField();
      echo(key);
    }
  } else if (key == kKeyTab) {
    if (autoValue > NO_AUTO) {
      s.digitsTyped = 0;
      value = AUTO;
    }
  } else if (key == KeyLeft) {
    s.digitsTyped = 0;
    if (autoValue > 0 && s.numberBase <= minimum && s.numberBase != AUTO) {
      value = AUTO;
    } else if (s.numberBase > minimum && s.numberBase <= maximum) {
      value = static_cast<std::int16_t>(s.numberBase - 1);
    } else {
      value = static_cast<std::int16_t>(maximum);
    }
  } else if (key == KeyRight) {
    s.digitsTyped = 0;
    if (autoValue > 0 && s.numberBase >= maximum && s.numberBase != AUTO) {
      value = AUTO;
    } else if (s.numberBase >= minimum && s.numberBase < maximum) {
      value = static_cast<std::int16_t>(s.numberBase + 1);
    } else {
      value = static_cast<std::int16_t>(minimum);
    }
  }

  if (key != kKeyEscape && key != kKeyEnter && key != KeyUp && key != KeyDown) return 0;
  // AUTO is kept whatever the automatic value: where that is 0 (nothing
  // fits), merely passing over the field would otherwise set it to the
  // minimum.
  if (value > maximum) {
    value = static_cast<std::int16_t>(maximum);
  } else if (value < minimum && value != AUTO) {
    value = static_cast<std::int16_t>(minimum);
  }
  drawNumber(value, column, row, digits, unit, radix, autoValue, false);
  flushScreen();
  return key;
}

KeyCode choiceField(std::int16_t& value, int count, int column, int row, const Choice* list, int mode) {
  FormState& s = formState;
  if (mode < 0) {
    const int i = indexOfValue(list, count, value);
    if (i >= 0) drawLabel(list, i, column, row, false);
    return 0;
  }
  if (mode == kChoiceFull) {
    const int chosen = indexOfValue(list, count, value);
    for (int i = 0; i < count; ++i) drawLabel(list, i, column, row, i == chosen);
    s.choiceShown = s.choicePending = static_cast<std::int16_t>(chosen >= 0 ? chosen : 0);
    return 0;
  }
  if (s.choicePending != s.choiceShown) {
    drawLabel(list, s.choicePending, column, row, true);
    drawLabel(list, s.choiceShown, column, row, false);
  }
  const int pending = s.choicePending;
  moveCursor(column + labelOffset(list, pending) + labelWidth(list[pending]), row);
  flushScreen();
  s.choiceShown = s.choicePending;
  KeyCode key;
  {
    const ScreenLayer layer([&] {
      for (int i = 0; i < count; ++i) drawLabel(list, i, column, row, i == pending);
      moveCursor(column + labelOffset(list, pending) + labelWidth(list[pending]), row);
    });
    key = arrowOfControlKey(readKey());
  }
  if (key == KeyLeft) s.choicePending = static_cast<std::int16_t>((s.choiceShown + count - 1) % count);
  if (key == KeyRight) s.choicePending = static_cast<std::int16_t>((s.choiceShown + 1) % count);
  value = list[s.choicePending].value;
  if (key != kKeyEscape && key != kKeyEnter && key != KeyUp && key != KeyDown) return 0;
  for (int i = 0; i < count; ++i) {
    if (i == s.choicePending) {
      drawLabel(list, i, column, row, false);
    } else {
      writeBlanks(column + labelOffset(list, i), row, labelWidth(list[i]));
    }
  }
  flushScreen();
  return key;
}

bool isFieldShown(const FormField& field) {
  const bool lipsIv = settings.lipsLevel >= 4;
  const bool color = lipsIv && settings.colorPrint;
  switch (field.kind) {
    case K::stepColumns:
    case K::stepGap:
      return settings.steps > 1;
    case K::headerMargin:
    case K::headerText:
      return settings.headerFormat != nullptr;
    case K::footerMargin:
    case K::footerText:
      return settings.footerFormat != nullptr;
    case K::prefixCharacter:
      return settings.commandsEnabled;
    case K::writeMode:
      return screenState.outputDestination == kOutputToFile;
    case K::lipsIvChoice:
      return lipsIv;
    case K::colorChoice:
      return color;
    case K::greyLevel:
      return color && screenState.baseColorChoice == kGreyChoice;
    case K::rgbComponent:
      return color && screenState.baseColorChoice == kRgbChoice;
    default:
      return true;
  }
}

void drawField(const FormField& field, int valueOffset, bool full) {
  const int v = field.column + valueOffset;
  if (isPlacedNumberKind(field.kind)) {
    drawPlacedNumber(field, v, full);
    return;
  }
  if (isChoiceKind(field.kind)) {
    std::int16_t value = choiceValueOf(field.value);
    choiceField(value, field.b, v, field.row, kChoiceLists[field.a], kChoiceCompact);
    return;
  }
  switch (field.kind) {
    case K::greyLevel:
      drawNumber(*field.value.number, field.column, field.row, field.digits, unitText(field), 10, NO_AUTO, false);
      moveCursor(field.column + field.digits, field.row);
      putScreenString(unitText(field));
      break;
    case K::rgbComponent:
      drawNumber(*field.value.number, field.column + 2, field.row, field.digits, unitText(field), 16, NO_AUTO,
                 false);
      moveCursor(field.column, field.row);
      putScreenString(unitText(field));
      break;
    case K::prefixCharacter:
      // No prefix shows, and becomes, the backslash.
      if (*field.value.number == 0) *field.value.number = '\\';
      moveCursor(v, field.row);
      putScreenChar(*field.value.number);
      break;
    case K::outputName: {
      clearRowFrom(field.column, field.row);
      screenPrintf(kOutputNameCaptionFormat, sjisLiteral(outputNameCaptions[screenState.outputDestination % 3]));
      char* text = textOf(field);
      if (text != nullptr) editText(text, v, field.row, field.b, field.a, false);
      break;
    }
    default:  // the other text kinds
      editText(field.value.text, v, field.row, field.b, field.a, false);
      break;
  }
}

void redrawForm(const Form& form, int editing, bool full) {
  computeDisplayGeometry();
  FormState& s = formState;
  if (full) {
    for (std::int32_t& cached : s.watchCache) cached = FormState::kForgotten;
    s.stepsShown = settings.steps;
  }
  for (int i = 0; i < form.count; ++i) {
    const FormField& field = form.fields[i];
    if (!full) {
      if (!isOdd(field.kind) || i == editing) continue;
      if (editing == kNoField || !mayChangeVisibility(form.fields[editing].value, field.kind)) continue;
    }
    if (isFieldShown(field)) {
      drawField(field, form.valueOffset, full);
    } else {
      eraseField(field, form.valueOffset);
    }
  }
  for (int slot = 0; slot < kWatchSlots; ++slot) s.watchCache[slot] = *watchTable[slot];
  s.stepsShown = settings.steps;
}

KeyCode editNumberField(const Form& form, int index, int radix, int autoValue) {
  const FormField& field = form.fields[index];
  const int x = numberColumn(field, form.valueOffset);
  std::int16_t& value = *field.value.number;
  const char* unit = unitText(field);
  editNumberKey(value, field.a, field.b, x, field.row, 0, unit, radix, autoValue);
  for (;;) {
    const KeyCode key = editNumberKey(value, field.a, field.b, x, field.row, field.digits, unit, radix, autoValue);
    redrawForm(form, index, false);
    if (key != 0) {
      // The automatic value was taken when editing began; where it derives
      // from the field itself (a margin's AUTO shows the margin that results)
      // the field would keep showing the old one, so it is drawn once more.
      const int slot = watchSlotOf(field.kind);
      if (slot >= 0) {
        formState.watchCache[slot] = FormState::kForgotten;
        drawField(field, form.valueOffset, false);
        formState.watchCache[slot] = *watchTable[slot];
      }
      return key;
    }
  }
}

KeyCode editChoiceField(const Form& form, int index) {
  const FormField& field = form.fields[index];
  const int v = field.column + form.valueOffset;
  const Choice* list = kChoiceLists[field.a];
  std::int16_t value = choiceValueOf(field.value);
  choiceField(value, field.b, v, field.row, list, kChoiceFull);
  for (;;) {
    const KeyCode key = choiceField(value, field.b, v, field.row, list, kChoiceEditKey);
    storeChoiceValue(field.value, value);
    redrawForm(form, index, false);
    if (key != 0) return key;
  }
}

KeyCode editTextField(const Form& form, int index) {
  const FormField& field = form.fields[index];
  char* text = textOf(field);
  if (text == nullptr) return 0;
  return editText(text, field.column + form.valueOffset, field.row, field.b, field.a, true);
}

KeyCode editCharacterField(const Form& form, int index) {
  const FormField& field = form.fields[index];
  char text[2] = {static_cast<char>(*field.value.number), '\0'};
  const KeyCode key = editText(text, field.column + form.valueOffset, field.row, field.b, field.b, true);
  *field.value.number = static_cast<std::uint8_t>(text[0]);
  return key;
}

bool runForm(const Form& form, FieldEditor editField) {
  const std::vector<KeptValue> kept = keepValues(form);
  const auto draw = [&form] {
    for (int i = 0; i < form.count; ++i) {
      const FormField& field = form.fields[i];
      if (field.caption == nullptr) continue;
      moveCursor(field.column, field.row);
      screenPrintf(form.captionFormat, sjisLiteral(field.caption));
    }
    if (form.keyHints != nullptr) drawKeyHints(hintRow(), form.keyHints);
    redrawForm(form, kNoField, true);
  };
  draw();
  const ScreenLayer layer(draw);
  int index = 0;
  KeyCode previous = KeyDown;
  for (;;) {
    KeyCode key = editField(form, index);
    if (key == kKeyEscape) {
      putValuesBack(form, kept);
      return false;
    }
    if (key == 0) key = previous;
    if (key == KeyDown) index = (index + 1) % form.count;
    if (key == KeyUp) index = (index + form.count - 1) % form.count;
    previous = key;
    if (key == kKeyEnter) return true;
  }
}
