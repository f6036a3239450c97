#include "engine/print_file.h"

#include "engine/input_file.h"
#include "engine/placement.h"
#include "engine/reader.h"
#include "lips/page_advance.h"
#include "platform/clock.h"
#include "settings/geometry.h"
#include "settings/settings.h"

void printFile(const PrinterHandle& h) {
  DecoderState& decoder = engine.decoder;
  ReaderState& reader = engine.reader;
  PageState& page = engine.page;
  PrintSettings& s = settings;

  startInputText();
  decoder.jisShift = decoder.byteState = decoder.detectedCode = 0;
  s.indentRight = s.indentLeft = 0;
  engine.placement.halfLineState = 0;
  engine.line.lineBufferCount = 0;
  page.pageIndex = page.stepIndex = page.lineCount = 0;
  engine.placement.lineWidth = 0;
  page.fieldMode = 0;
  if (s.commandPrefix != 0) s.commandsEnabled = 1;
  reader.heldByte = 0;
  reader.previousByte = 0;
  saveTextSettings();
  engine.job.printTime = localTimeNow();

  page.pageEnabled = pageInRange(page.pageIndex);
  if (page.pageEnabled) {
    printHeader(h);
    page.lineBaseSize = page.lineMaxSize = geometry.letterDots;
  }

  for (;;) {
    placePlainRun(h);
    const int c = readInputByte();
    if (c == TextInput::kEndOfText) break;
    feedInputByte(c, h);
    reader.previousByte = static_cast<int16_t>(c);
  }

  finishComposing(h);
  if (decoder.byteState != 0) putSi(h);
  // The last line goes out without a line feed.
  if (engine.line.lineBufferCount > 0) putLineByte('\r', h);
  engine.placement.halfLineState = 0;
  // A page's footer is printed when its first step ends.
  if (page.stepIndex == 0 && page.pageEnabled) printFooter(h);
  restoreTextSettings();
}

void countPages() {
  DecoderState& decoder = engine.decoder;
  const DecoderState before = decoder;
  printFile(dryRunHandle);
  decoder.inputKanjiSet = before.inputKanjiSet;
  decoder.inputRomanSet = before.inputRomanSet;
  decoder.printerKanjiSet = before.printerKanjiSet;
  decoder.printerRomanSet = before.printerRomanSet;
  engine.job.totalPages = engine.page.pageIndex;
}

void saveTextSettings() {
  const PrintSettings& s = settings;
  TextSettings& saved = engine.job.savedTextSettings;
  saved.vertical = s.vertical;
  saved.font = s.font;
  saved.letterSize = s.letterSize;
  saved.lineGap = s.lineGap;
  saved.columnGap = s.columnGap;
  saved.tabWidth = s.tabWidth;
  saved.keisenJoin = s.keisenJoin;
  saved.commandsEnabled = s.commandsEnabled;
  saved.kinsoku = s.kinsoku;
  saved.textCommandW = s.textCommandW;
  saved.textCommandJ = s.textCommandJ;
}

void restoreTextSettings() {
  PrintSettings& s = settings;
  const TextSettings& saved = engine.job.savedTextSettings;
  s.vertical = saved.vertical;
  s.font = saved.font;
  s.letterSize = saved.letterSize;
  s.lineGap = saved.lineGap;
  s.columnGap = saved.columnGap;
  s.tabWidth = saved.tabWidth;
  s.keisenJoin = saved.keisenJoin;
  s.commandsEnabled = saved.commandsEnabled;
  s.kinsoku = saved.kinsoku;
  s.textCommandW = saved.textCommandW;
  s.textCommandJ = saved.textCommandJ;
  s.indentLeft = s.indentRight = 0;
  s.decoration = {};  // every toggle and mark, and the open command letter
  computePageGeometry();
}
