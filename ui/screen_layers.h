// What the screens show, kept so that the whole screen can be drawn anew at
// another size, and the keys that belong to a screen rather than to the
// widget reading them.
//
// Every screen that waits for keys keeps a ScreenLayer while it runs: a
// function that draws all the screen adds, laid out for the current
// screenCaps size, and leaves the cursor where its key wait wants it. The
// layers stack as the screens call one another; a layer that covers the
// whole screen (it begins by clearing it) hides the layers below it.
//
// When the window changes (readKey meets kScanWindowChanged among the keys),
// fitScreenToWindow takes the window's size: at kMinScreenColumns x
// kMinScreenLines or more the screen takes it and the layers are drawn again,
// so that the widget waiting for a key goes on as before; below, one centred
// line asks for room and keys wait until there is, then the same. The
// settings and every value being edited stay as they were.
#pragma once

#include <functional>

#include "ui/keyboard.h"

// The smallest screen the layout fits.
inline constexpr int kMinScreenColumns = 80;
inline constexpr int kMinScreenLines = 24;

class ScreenLayer {
 public:
  enum class Covers { part, whole };
  explicit ScreenLayer(std::function<void()> draw, Covers covers = Covers::part);
  ~ScreenLayer();
  ScreenLayer(const ScreenLayer&) = delete;
  ScreenLayer& operator=(const ScreenLayer&) = delete;

 private:
  friend void drawScreenLayers();
  std::function<void()> draw_;
  Covers covers_;
};

// A key that a screen acts on whatever widget reads it (F2 on the print
// screen): while a HotKey lives, readKey runs its action for that key, puts
// the cursor back and waits on. An action that runs does not see hot keys.
class HotKey {
 public:
  HotKey(KeyCode key, std::function<void()> action);
  ~HotKey();
  HotKey(const HotKey&) = delete;
  HotKey& operator=(const HotKey&) = delete;

 private:
  friend bool runHotKey(KeyCode key);
  KeyCode key_;
  std::function<void()> action_;
};

// Clears the screen and draws the layers again, from the highest that covers
// the whole screen up.
void drawScreenLayers();

// The window changed: see the top of this file.
void fitScreenToWindow();

// Runs the action of the hot key held for key, if any; true when it did.
bool runHotKey(KeyCode key);

// The row of key hints on the main screen and the settings screens, which
// their layout leaves free: the fourth row from the bottom.
int hintRow();

// Clears row and writes the hints there (a UTF-8 literal), from column 2.
void drawKeyHints(int row, const char* hints);
