#include "ui/screen_layers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cell_grid.h"
#include "platform/key_source.h"
#include "ui/console.h"
#include "ui/display_text.h"

namespace {

constexpr char kRoomNeeded[] = "端末を 80×24 以上にしてください";  // make the terminal 80x24 or more

std::vector<ScreenLayer*> layers;
std::vector<HotKey*> hotKeys;
bool runningHotKey = false;

// The grid the size of the window, blank but for one centred line.
void showRoomNeeded(int columns, int lines) {
  resizeGrid(screen, columns, lines);
  console.screenAttribute = kNormalAttribute;
  putScreenString(screenCaps.capClearScreen);
  const std::string line(fitColumns(sjisLiteral(kRoomNeeded), columns));
  moveCursor((columns - static_cast<int>(line.size())) / 2, (lines - 1) / 2);
  putScreenString(line.c_str());
}

// Reads keystrokes, which go unused, until the window changes again.
void waitForWindowChange() {
  for (;;) {
    const int byte = keySource().nextKeystroke();
    if (byte < 0) fatalScreenError(nullptr);
    if (byte != 0) continue;
    const int scan = keySource().nextKeystroke();
    if (scan < 0) fatalScreenError(nullptr);
    if (scan == kScanWindowChanged) return;
  }
}

}  // namespace

ScreenLayer::ScreenLayer(std::function<void()> draw, Covers covers) : draw_(std::move(draw)), covers_(covers) {
  layers.push_back(this);
}

ScreenLayer::~ScreenLayer() { layers.erase(std::find(layers.begin(), layers.end(), this)); }

HotKey::HotKey(KeyCode key, std::function<void()> action) : key_(key), action_(std::move(action)) {
  hotKeys.push_back(this);
}

HotKey::~HotKey() { hotKeys.erase(std::find(hotKeys.begin(), hotKeys.end(), this)); }

void drawScreenLayers() {
  const std::uint8_t attribute = console.screenAttribute;
  console.screenAttribute = kNormalAttribute;
  putScreenString(screenCaps.capClearScreen);
  std::size_t first = 0;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (layers[i]->covers_ == ScreenLayer::Covers::whole) first = i;
  }
  for (std::size_t i = first; i < layers.size(); ++i) {
    layers[i]->draw_();
    console.screenAttribute = kNormalAttribute;
  }
  console.screenAttribute = attribute;
}

void fitScreenToWindow() {
  int columns = 0;
  int lines = 0;
  bool waited = false;
  for (;;) {
    if (!keySource().windowSize(columns, lines) || columns <= 0 || lines <= 0) return;  // unknown: as it is
    columns = std::min(columns, kMaxGridColumns);
    lines = std::min(lines, kMaxGridLines);
    if (columns >= kMinScreenColumns && lines >= kMinScreenLines) break;
    const std::uint8_t attribute = console.screenAttribute;
    showRoomNeeded(columns, lines);
    console.screenAttribute = attribute;
    waitForWindowChange();
    waited = true;
  }
  if (!waited && columns == screenCaps.screenColumns && lines == screenCaps.screenLines &&
      columns == screen.columns && lines == screen.lines) {
    return;
  }
  screenCaps.screenColumns = columns;
  screenCaps.screenLines = lines;
  resizeGrid(screen, columns, lines);
  drawScreenLayers();
}

bool runHotKey(KeyCode key) {
  if (runningHotKey) return false;
  for (auto h = hotKeys.rbegin(); h != hotKeys.rend(); ++h) {
    if ((*h)->key_ != key) continue;
    runningHotKey = true;
    const int x = screen.cursorX;
    const int y = screen.cursorY;
    const std::uint8_t attribute = console.screenAttribute;
    (*h)->action_();
    runningHotKey = false;
    console.screenAttribute = attribute;
    setGridCursor(screen, x, y);
    fitScreenToWindow();  // the window may have changed meanwhile
    return true;
  }
  return false;
}

int hintRow() { return screenCaps.screenLines - 4; }

void drawKeyHints(int row, const char* hints) {
  clearRowFrom(0, row);
  putScreenString("  ");
  putScreenString(std::string(fitColumns(sjisLiteral(hints), screenCaps.screenColumns - 2)).c_str());
}
