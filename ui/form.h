// Settings forms: tables of fields that one machinery draws, keeps current
// with the derived page geometry, and edits field by field.
//
// A FormField, in table order:
//   value    what the field edits (FieldValue below)
//   a, b     numbers: minimum, maximum; choices: list number, number of
//            choices; texts: row width in columns, maximum length in bytes
//   column, row   where the caption stands; the value is drawn relative to
//            v = column + valueOffset, which is a property of the whole form
//   digits   numbers: width in digits
//   caption  caption text, or none for the parts of a compound value
//   unit     numbers: the unit after the number; RGB parts: the label
//            before it
//   kind     the widget, when the field is shown and how it is redrawn
//
// Captions, units, choice labels and the output-name captions are written as
// UTF-8 literals; the form shows them in the screen's Shift JIS (sjisLiteral
// in ui/display_text.h).
//
// Numbers stand right-aligned in columns v + 3 - digits ... v + 2, with a
// blank and the unit from v + 3, and "(AUTO)" one blank after the unit
// while the field holds AUTO. Choices show the chosen label at its own
// place in the row of all labels from v. Captions stay on screen while a
// field's value is hidden.
//
// Every redraw recomputes the display geometry. A partial redraw, after
// each key of an edit, touches only fields of odd kind: those linked to a
// watchTable slot whose value changed since the last redraw, the step
// fields, and fields whose visibility the edited setting decides.
#pragma once

#include <cstdint>

#include "platform/strings.h"
#include "ui/keyboard.h"

// The automatic value of a numeric field that has no AUTO state; any
// automatic value of NO_AUTO or less means the same.
inline constexpr int16_t NO_AUTO = -9999;

// An odd code marks a field that a partial redraw may have to draw again;
// for the linked number kinds the code divided by 2 is their watchTable slot.
enum class FieldKind : std::uint8_t {
  number = 0x00,          // plain number
  fitColumns = 0x01,      // number with AUTO, linked to fitColumns
  choice = 0x02,
  fitLines = 0x03,        // number with AUTO, linked to fitLines
  stepCount = 0x04,       // plain number (the steps per page)
  stepColumns = 0x05,     // number with AUTO, shown while steps > 1
  pageFrom = 0x06,        // number whose AUTO shows as its minimum
  paperDimension = 0x07,  // number, linked to paperWidthMm
  pageTo = 0x08,          // number whose AUTO shows as its maximum
  stepGap = 0x09,         // shown-only number, while steps > 1
  text = 0x0A,
  printWidth = 0x0B,      // shown-only numbers of the display geometry
  printLength = 0x0D,
  fullWidthGap = 0x0F,
  lineGapShown = 0x11,
  headerMargin = 0x13,    // number, shown while a header is set
  footerMargin = 0x15,    // number, shown while a footer is set
  rightMargin = 0x17,     // numbers with AUTO, linked to derived values
  bottomMargin = 0x19,
  letterSize = 0x1B,
  lineGap = 0x1D,
  columnGap = 0x1F,
  headerText = 0x33,      // text, shown while a header is set
  footerText = 0x35,      // text, shown while a footer is set
  prefixCharacter = 0x37, // one character, shown while commands are enabled
  outputName = 0x39,      // text from a pair of buffers, by outputDestination
  writeMode = 0x3B,       // choice, shown while the output is a file
  lipsIvChoice = 0x3D,    // choice, shown at LIPS IV
  colorChoice = 0x3F,     // choice, shown at LIPS IV with colour printing
  greyLevel = 0x41,       // decimal number, shown for the grey base colour
  rgbComponent = 0x43,    // hexadecimal number, shown for an RGB base colour
};

// A header or footer that a choice field turns on (the setting holds a copy
// of the buffer's text, as ui/app_state.h says) or off (none).
struct TextSwitch {
  OwnedText* setting;
  const char* buffer;
};

// The two buffers of the output-name field, picked by outputDestination
// (kOutputToPrinter, kOutputToFile).
struct TextPair {
  char* texts[2];
};

// What a field edits: exactly one member is set.
struct FieldValue {
  std::int16_t* number = nullptr;            // numeric, choice and character kinds
  char* text = nullptr;                      // text kinds: at least b + 1 bytes
  const TextSwitch* textSwitch = nullptr;    // choices over list 5 or 6
  const TextPair* textPair = nullptr;        // the output-name field

  constexpr FieldValue() = default;
  constexpr FieldValue(std::int16_t* n) : number(n) {}
  constexpr FieldValue(char* t) : text(t) {}
  constexpr FieldValue(const TextSwitch* s) : textSwitch(s) {}
  constexpr FieldValue(const TextPair* p) : textPair(p) {}
};

struct FormField {
  FieldValue value;
  std::int16_t a = 0;
  std::int16_t b = 0;
  std::int16_t column = 0;
  std::int16_t row = 0;
  std::int16_t digits = 0;
  const char* caption = nullptr;  // UTF-8 literal
  const char* unit = "";          // UTF-8 literal
  FieldKind kind = FieldKind::number;
};

struct Form {
  const FormField* fields;
  int count;
  int valueOffset;
  const char* captionFormat;  // printf format of one caption: "%-12.12s: "
};

// One label of a choice list and the value stored when it is chosen.
struct Choice {
  const char* label;  // UTF-8 literal; null after the last entry
  std::int16_t value;
};

inline constexpr int kMaxChoices = 10;

// The numbered choice lists; a choice field names its list in `a`.
enum ChoiceListNumber : std::int16_t {
  kListNoYes = 0,
  kListPaperSize = 1,
  kListOrientation = 2,
  kListTypeface = 3,
  kListWritingDirection = 4,
  kListHeaderSwitch = 5,   // 0 no header, 1 a copy of headerBuffer
  kListFooterSwitch = 6,   // 0 no footer, 1 a copy of footerBuffer
  kListLipsLevel = 7,
  kListPaperFeed = 8,
  kListNumerals = 9,
  kListFileNameCase = 10,  // 0 unchanged, 1 fileNameUpper, 2 fileNameLower
  kListOverlay = 11,
  kListDestination = 12,
  kListWriteMode = 13,
  kListBaseColor = 14,
  kListInputCode = 15,
  kListJisSet = 16,
  kListSingleByteSet = 17,
  kListPrinter = 18,       // 0 "local", n "LPTn"
  kChoiceListCount = 19,
};

extern const Choice kChoiceLists[kChoiceListCount][kMaxChoices];

// The labels of the output-name field by outputDestination.
extern const char* const outputNameCaptions[3];

// The values linked number fields compare and show: fitColumns, fitLines,
// fitStepColumns, paperWidthMm, stepGapMm, printWidthMm, printLengthMm,
// fullWidthGapMm, lineGapMm, headerMarginMm, footerMarginMm,
// rightMarginShownMm, bottomMarginShownMm, autoLetterDots, autoLineGapDots,
// autoColumnGapDots.
inline constexpr int kWatchSlots = 16;
extern const std::int16_t* const watchTable[kWatchSlots];

// The watchTable slot of a linked number kind, or -1.
int watchSlotOf(FieldKind kind);

// The editors' state (one field is edited at a time) and the redraw memory.
struct FormState {
  // Per slot, the value seen at the last redraw; kForgotten after a full
  // redraw began, so that every linked field is drawn.
  static constexpr std::int32_t kForgotten = INT32_MIN;
  std::int32_t watchCache[kWatchSlots] = {};
  std::int16_t stepsShown = 0;  // steps as seen at the last redraw

  // Numeric editor.
  std::int16_t numberBase = 0;         // the value when the last key was read
  std::int16_t digitsTyped = 0;        // characters typed in this typing run
  std::int16_t digitsTypedBefore = 0;  // digitsTyped when the previous key was read

  // Choice editor.
  std::int16_t choiceShown = 0;    // label drawn highlighted
  std::int16_t choicePending = 0;  // label chosen by the last key
};

extern FormState formState;

// Draws value in `digits` columns from (column, row), decimal or (radix 16)
// hexadecimal with leading zeros. With an automatic value (above NO_AUTO) a
// value of AUTO shows the automatic value, or "!!!..." in highlight when that
// is negative or too wide, and "(AUTO)" underlined after the unit (Shift
// JIS, as shown; blanks while the value is not AUTO).
void drawNumber(int value, int column, int row, int digits, const char* unit, int radix, int autoValue,
                bool highlight);

// Numeric editing, one key per call. digits 0 starts editing a field and
// returns 0. Otherwise reads and handles one key: digits (and A-F in a
// hexadecimal field) build a number typed from scratch, "-" starts a
// negative one, TAB gives AUTO, KeyLeft and KeyRight step by one and
// through AUTO past the ends when the automatic value is positive. Returns
// 0 while editing goes on; on ESC, Enter, KeyUp or KeyDown clamps the value
// into minimum ... maximum (AUTO stays), redraws it and returns the key.
KeyCode editNumberKey(std::int16_t& value, int minimum, int maximum, int column, int row, int digits,
                      const char* unit, int radix, int autoValue);

inline constexpr int kChoiceCompact = -1;  // only the chosen label
inline constexpr int kChoiceFull = 0;      // every label, the chosen one highlighted
inline constexpr int kChoiceEditKey = 1;   // read and handle one key

// A choice among the first `count` entries of list, labels one blank apart
// from (column, row). In edit mode KeyLeft and KeyRight move (wrapping) and
// the value follows at every key; returns 0, or the ending key (ESC, Enter,
// KeyUp, KeyDown) after leaving only the chosen label on the row.
KeyCode choiceField(std::int16_t& value, int count, int column, int row, const Choice* list, int mode);

// True when the field is shown under the current settings and screen state.
bool isFieldShown(const FormField& field);

// Draws one field; full marks a full redraw (units and everything linked).
void drawField(const FormField& field, int valueOffset, bool full);

inline constexpr int kNoField = -1;

// Recomputes the display geometry and redraws the form: every field on a
// full redraw, else only what the edit of field `editing` may have changed.
void redrawForm(const Form& form, int editing, bool full);

// Edits a numeric field, redrawing the form after every key; returns the
// ending key.
KeyCode editNumberField(const Form& form, int index, int radix, int autoValue);

// Edits a choice field, redrawing the form after every key; returns the
// ending key.
KeyCode editChoiceField(const Form& form, int index);

// Edits a text field with the text field editor (for the output-name field,
// the buffer outputDestination picks); returns the ending key.
KeyCode editTextField(const Form& form, int index);

// Edits a one-character field as a text of one byte; the byte left becomes
// the value, 0 when the text was emptied.
KeyCode editCharacterField(const Form& form, int index);

// Edits field index as its screen prescribes; returns the ending key, or 0
// for a field that cannot be edited now (hidden, or shown only).
using FieldEditor = KeyCode (*)(const Form& form, int index);

// The form loop: keeps a copy of every value, writes the captions, draws the
// form and edits field after field (KeyDown and KeyUp move, wrapping; a field
// that gives 0 is passed over in the direction of travel). Returns true on
// Enter; on ESC puts every value back, texts included, and returns false.
// Precondition: at least one field can always be edited.
bool runForm(const Form& form, FieldEditor editField);
