#include "engine/print_file.h"

#include "engine/input_file.h"
#include "engine/page_advance.h"
#include "engine/placement.h"
#include "engine/reader.h"
#include "platform/clock.h"
#include "settings/geometry.h"
#include "settings/settings.h"

void printFile(const PrinterHandle& h, TextRoad road) {
  PassState& pass = engine.pass;
  PrintSettings& s = settings;

  pass = {};
  startInputText();
  if (s.commandPrefix != 0) s.commandsEnabled = 1;
  saveTextSettings();
  pass.printTime = localTimeNow();

  PageState& page = pass.page;
  page.lineBaseSize = page.lineMaxSize = geometry.letterDots;
  page.pageEnabled = pageInRange(page.pageIndex);
  if (page.pageEnabled) {
    printHeader(h);
    page.lineBaseSize = page.lineMaxSize = geometry.letterDots;
  }

  for (;;) {
    if (road == TextRoad::plainRuns) placePlainRun(h);
    const int c = readInputByte();
    if (c == TextInput::kEndOfText) break;
    feedInputByte(c, h);
    pass.reader.previousByte = static_cast<int16_t>(c);
  }

  finishComposing(h);
  if (pass.decoder.byteState != ByteState::single) putSi(h);
  // The last line goes out without a line feed.
  if (pass.line.lineBufferCount > 0) putLineByte(kReturn, h);
  pass.placement.halfLineFed = false;
  // A page's footer is printed when its first step ends.
  if (page.stepIndex == 0 && page.pageEnabled) printFooter(h);
  restoreTextSettings();
}

void countPages() {
  JobState& job = engine.job;
  const CharacterSets textSets = job.textSets;
  const CharacterSets printerSets = job.printerSets;
  printFile(dryRunHandle);
  job.textSets = textSets;
  job.printerSets = printerSets;
  job.totalPages = engine.pass.page.pageIndex;
}

void saveTextSettings() {
  const PrintSettings& s = settings;
  engine.pass.savedTextSettings = {s.vertical,  s.font,       s.letterSize,      s.lineGap, s.columnGap,
                                   s.tabWidth, s.keisenJoin, s.commandsEnabled, s.kinsoku};
}

void restoreTextSettings() {
  PrintSettings& s = settings;
  PassState& pass = engine.pass;
  const TextSettings& saved = pass.savedTextSettings;
  s.vertical = saved.vertical;
  s.font = saved.font;
  s.letterSize = saved.letterSize;
  s.lineGap = saved.lineGap;
  s.columnGap = saved.columnGap;
  s.tabWidth = saved.tabWidth;
  s.keisenJoin = saved.keisenJoin;
  s.commandsEnabled = saved.commandsEnabled;
  s.kinsoku = saved.kinsoku;
  pass.indentLeft = pass.indentRight = 0;
  pass.decoration = {};  // every toggle and mark
  pass.reader.commandLetter = ReaderState::kNoCommand;
  computePageGeometry();
}
