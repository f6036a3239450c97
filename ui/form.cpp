#include "ui/form.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "settings/geometry.h"
#include "settings/settings.h"
#include "ui/console.h"
#include "ui/screen_state.h"
#include "ui/text_field.h"

FormState formState;

// Lists 5, 6 and 10 pick a reference (header on, footer on, which file-name
// flag); here they store small numbers that the fields translate.
const Choice kChoiceLists[kChoiceListCount][kMaxChoices] = {
    // 0: yes or no
    {{"\x82\xB5\x82\xC8\x82\xA2", 0},  // しない (no)
     {"\x82\xB7\x82\xE9", 1}},         // する (yes)
    // 1: paper size
    {{"\x92\xE8\x8C\x5E(A3)", kPaperA3},  // 定型(A3) (fixed size)
     {"\x92\xE8\x8C\x5E(A4)", kPaperA4},
     {"\x92\xE8\x8C\x5E(A5)", kPaperA5},
     {"\x92\xE8\x8C\x5E(\x97\x74\x8F\x91)", kPaperHagaki},  // 定型(葉書) (postcard)
     {"\x92\xE8\x8C\x5E(B4)", kPaperB4},
     {"\x92\xE8\x8C\x5E(B5)", kPaperB5},
     {"\x8E\xA9\x97\x52", kPaperFree}},  // 自由 (free size)
    // 2: orientation
    {{"\x8F\x63\x92\x75\x82\xAB", 0},   // 縦置き (portrait)
     {"\x89\xA1\x92\x75\x82\xAB", 1}},  // 横置き (landscape)
    // 3: typeface
    {{"\x96\xBE\x92\xA9", kFontMincho},                                    // 明朝
     {"\x83\x53\x83\x56\x83\x62\x83\x4E", kFontGothic},                    // ゴシック
     {"\x8A\xDB\x83\x53\x83\x56\x83\x62\x83\x4E", kFontRoundGothic}},      // 丸ゴシック
    // 4: writing direction
    {{"\x89\xA1\x8F\x91\x82\xAB", 0},   // 横書き (horizontal)
     {"\x8F\x63\x8F\x91\x82\xAB", 4}},  // 縦書き (vertical, tategaki)
    // 5: header
    {{"\x82\xB5\x82\xC8\x82\xA2", 0}, {"\x82\xB7\x82\xE9", 1}},  // しない, する
    // 6: footer
    {{"\x82\xB5\x82\xC8\x82\xA2", 0}, {"\x82\xB7\x82\xE9", 1}},  // しない, する
    // 7: LIPS level
    {{"LIPS II+", 2}, {"LIPS III", 3}, {"LIPS IV", 4}},
    // 8: paper feed
    {{"\x83\x4A\x83\x5A\x83\x62\x83\x67(\x8E\xA9\x93\xAE\x91\x49\x91\xF0)", 0},  // カセット(自動選択) (automatic)
     {"\x8E\xE8\x8D\xB7\x82\xB5", 1},                                           // 手差し (manual)
     {"\x8F\xE3\x83\x4A\x83\x5A\x83\x62\x83\x67", 2},                           // 上カセット (upper cassette)
     {"\x89\xBA\x83\x4A\x83\x5A\x83\x62\x83\x67", 3}},                          // 下カセット (lower cassette)
    // 9: numbers in a vertical header
    {{"\x90\x94\x8E\x9A", 0},           // 数字 (digits)
     {"\x8A\xBF\x90\x94\x8E\x9A", 1}},  // 漢数字 (kanji numerals)
    // 10: file-name conversion
    {{"\x96\xB3\x95\xCF\x8A\xB7", 0},            // 無変換 (unchanged)
     {"\x91\xE5\x95\xB6\x8E\x9A\x89\xBB", 1},    // 大文字化 (upper case)
     {"\x8F\xAC\x95\xB6\x8E\x9A\x89\xBB", 2}},   // 小文字化 (lower case)
    // 11: overlay
    {{"\x82\xB5\x82\xC8\x82\xA2", 0},   // しない (none)
     {"\x93\x6F\x98\x5E" "1", 1},       // 登録1 (record 1)
     {"\x93\x6F\x98\x5E" "2", 2},       // 登録2
     {"\x88\xF3\x8D\xFC" "1", 3},       // 印刷1 (print with 1)
     {"\x88\xF3\x8D\xFC" "2", 4},       // 印刷2
     {"\x88\xF3\x8D\xFC" "1&2", 5}},    // 印刷1&2
    // 12: output destination
    {{"\x83\x76\x83\x8A\x83\x93\x83\x5E", 0},                   // プリンタ (printer)
     {"\x83\x74\x83\x40\x83\x43\x83\x8B", 1},                   // ファイル (file)
     {"\x8F\x6F\x97\xCD\x8F\xF3\x8B\xB5\x8A\x6D\x94\x46", 2}},  // 出力状況確認 (output check)
    // 13: write mode
    {{"\x8F\xE3\x8F\x91\x82\xAB", 0},  // 上書き (overwrite)
     {"\x92\xC7\x89\xC1", 1}},         // 追加 (append)
    // 14: base colour
    {{"\x8D\x95", 0},  // 黒 (black)
     {"\x90\xD4", 1},  // 赤 (red)
     {"\x97\xCE", 2},  // 緑 (green)
     {"\x89\xA9", 3},  // 黄 (yellow)
     {"\x90\xC2", 4},  // 青 (blue)
     {"\x8E\x87", 5},  // 紫 (purple)
     {"\x90\x85", 6},  // 水 (cyan)
     {"\x94\x92", 7},  // 白 (white)
     {"\x83\x4F\x83\x8C\x81\x5B", 8},  // グレー (grey)
     {"RGB", 9}},
    // 15: input kanji code
    // "UTF8" without its hyphen: the row of labels must end before the
    // caption of the single-byte set at column 40.
    {{"SJIS", kCodeShiftJis}, {"EUC", kCodeEuc}, {"JIS", kCodeJis}, {"UTF8", kCodeUtf8},
     {"\x8E\xA9\x93\xAE", kCodeAuto}},  // 自動 (decided per file)
    // 16: kanji set announced to the printer
    {{"\x8B\x8CJIS", 0},   // 旧JIS (old JIS)
     {"\x90\x56JIS", 1}},  // 新JIS (new JIS)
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
    "\x8F\x6F\x97\xCD\x83\x76\x83\x8A\x83\x93\x83\x5E\x96\xBC",  // 出力プリンタ名 (printer name)
    "\x8F\x6F\x97\xCD\x83\x74\x83\x40\x83\x43\x83\x8B\x96\xBC",  // 出力ファイル名 (file name)
    "\x8F\x6F\x97\xCD\x83\x76\x83\x8A\x83\x93\x83\x5E\x96\xBC",  // 出力プリンタ名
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

void clearRowFrom(int column, int row) {
  moveCursor(column, row);
  putScreenString(screenCaps.capClearToEol);
}

void writeBlanks(int column, int row, int count) {
  moveCursor(column, row);
  screenPrintf("%*s", count, "");
}

std::int16_t choiceValueOf(const FieldValue& value) {
  if (value.textSwitch != nullptr) return *value.textSwitch->setting ? 1 : 0;
  return *value.number;
}

void storeChoiceValue(const FieldValue& value, std::int16_t chosen) {
  if (value.textSwitch == nullptr) {
    *value.number = chosen;
    return;
  }
  OwnedText& setting = *value.textSwitch->setting;
  if (chosen == 0) {
    setting.reset();
  } else if (!setting) {
    setting.reset(duplicateString(value.textSwitch->buffer));
  }
}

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
  const OwnedText* format = edited.textSwitch != nullptr ? edited.textSwitch->setting : nullptr;
  const std::int16_t* n = edited.number;
  const bool lips = n == &settings.lipsLevel;
  const bool color = lips || n == &settings.colorPrint;
  switch (kind) {
    case K::headerMargin:
    case K::headerText:
      return format == &settings.headerFormat;
    case K::footerMargin:
    case K::footerText:
      return format == &settings.footerFormat;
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
  drawNumber(value, v + 3 - field.digits, field.row, field.digits, field.unit, 10, autoValue, false);
  if (unit) {
    moveCursor(v + 3, field.row);
    putScreenString(" ");
    putScreenString(field.unit);
  }
}

int power(int radix, int digits) {
  int result = 1;
  for (int i = 0; i < digits; ++i) result *= radix;
  return result;
}

void formatNumber(char (&text)[16], int value, int digits, int radix) {
  if (radix == 16) {
    std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value) & 0xFFFFu);
  } else {
    std::snprintf(text, sizeof text, "%d", value);
  }
}

// Label i of a choice row starts this many columns after the row's start.
int labelOffset(const Choice* list, int i) {
  int offset = 0;
  for (int j = 0; j < i; ++j) offset += static_cast<int>(std::strlen(list[j].label)) + 1;
  return offset;
}

void drawLabel(const Choice* list, int i, int column, int row, bool highlight) {
  moveCursor(column + labelOffset(list, i), row);
  if (highlight) putScreenString(screenCaps.capStandoutOn);
  putScreenString(list[i].label);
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
  flushKeyboard();
  const KeyCode key = arrowOfControlKey(readKey());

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
  moveCursor(column + labelOffset(list, pending) + static_cast<int>(std::strlen(list[pending].label)), row);
  flushScreen();
  s.choiceShown = s.choicePending;
  flushKeyboard();
  const KeyCode key = arrowOfControlKey(readKey());
  if (key == KeyLeft) s.choicePending = static_cast<std::int16_t>((s.choiceShown + count - 1) % count);
  if (key == KeyRight) s.choicePending = static_cast<std::int16_t>((s.choiceShown + 1) % count);
  value = list[s.choicePending].value;
  if (key != kKeyEscape && key != kKeyEnter && key != KeyUp && key != KeyDown) return 0;
  for (int i = 0; i < count; ++i) {
    if (i == s.choicePending) {
      drawLabel(list, i, column, row, false);
    } else {
      writeBlanks(column + labelOffset(list, i), row, static_cast<int>(std::strlen(list[i].label)));
    }
  }
  flushScreen();
  return key;
}

bool isFieldShown(const FormField& field) {
  const bool lipsIv = settings.lipsLevel >= 4;
  const bool color = lipsIv && settings.colorPrint != 0;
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
      return settings.commandsEnabled != 0;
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
      drawNumber(*field.value.number, field.column, field.row, field.digits, field.unit, 10, NO_AUTO, false);
      moveCursor(field.column + field.digits, field.row);
      putScreenString(field.unit);
      break;
    case K::rgbComponent:
      drawNumber(*field.value.number, field.column + 2, field.row, field.digits, field.unit, 16, NO_AUTO, false);
      moveCursor(field.column, field.row);
      putScreenString(field.unit);
      break;
    case K::prefixCharacter:
      // No prefix shows, and becomes, the backslash.
      if (*field.value.number == 0) *field.value.number = '\\';
      moveCursor(v, field.row);
      putScreenChar(*field.value.number);
      break;
    case K::outputName: {
      clearRowFrom(field.column, field.row);
      screenPrintf(kOutputNameCaptionFormat, outputNameCaptions[screenState.outputDestination % 3]);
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
  editNumberKey(value, field.a, field.b, x, field.row, 0, field.unit, radix, autoValue);
  for (;;) {
    const KeyCode key =
        editNumberKey(value, field.a, field.b, x, field.row, field.digits, field.unit, radix, autoValue);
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
  for (int i = 0; i < form.count; ++i) {
    const FormField& field = form.fields[i];
    if (field.caption == nullptr) continue;
    moveCursor(field.column, field.row);
    screenPrintf(form.captionFormat, field.caption);
  }
  redrawForm(form, kNoField, true);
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
