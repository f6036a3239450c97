#include "tests/screen_fixture.h"

#include <cstdio>
#include <cstdlib>

#include "platform/cell_grid.h"
#include "platform/sjis_text.h"
#include "ui/console.h"

void ScriptedKeys::type(std::initializer_list<KeyCode> keys) {
  for (KeyCode key : keys) {
    if (key == KeyBackspace) {
      bytes_.push_back(kBackspace);
    } else if (key == KeyDelete) {
      bytes_.push_back(kDelete);
    } else if (key > 0 && key <= 0xFF) {
      bytes_.push_back(key);
    } else if (key == KeyUnknown) {
      bytes_.insert(bytes_.end(), {0, kScanF11});
    } else {
      bool named = false;
      for (const NamedKey& k : kNamedKeys) {
        if (k.code == key && !named) {
          bytes_.insert(bytes_.end(), {0, k.scanCode});
          named = true;
        }
      }
      EXPECT_TRUE(named) << "no key gives code " << key;
    }
  }
}

void ScriptedKeys::typeText(std::string_view text) {
  for (char c : text) bytes_.push_back(static_cast<unsigned char>(c));
}

int ScriptedKeys::nextKeystroke() {
  if (bytes_.empty()) {
    ADD_FAILURE() << "the screen asked for more keys than the test typed";
    // ESC ends every widget; a screen that keeps asking (the main loop asks
    // again after ESC) would never end the test.
    if (++dryReads_ > kDryReadLimit) {
      std::fputs("the screen keeps asking for keys; giving up\n", stderr);
      std::abort();
    }
    return kEscape;
  }
  if (onRead && !afterPrefix_) onRead();
  const int byte = bytes_.front();
  bytes_.pop_front();
  afterPrefix_ = !afterPrefix_ && byte == 0;
  return byte;
}

void ScreenTest::SetUp() {
  screen = {};
  console = {};
  screenCaps = {};
  setKeySource(&keys);
}

void ScreenTest::TearDown() {
  setKeySource(nullptr);
  EXPECT_TRUE(keys.empty()) << "keys left unread";
}

std::string ScreenTest::row(int y) const {
  std::string text = gridRowText(screen, y);
  text.erase(text.find_last_not_of(' ') + 1);
  return utf8FromSjis(text);
}

std::string ScreenTest::attributes(int y) const {
  std::string letters;
  for (int x = 0; x < screen.columns; ++x) {
    switch (cellAt(screen, x, y).attribute) {
      case 0x07: letters += '.'; break;
      case 0x70: letters += 'R'; break;
      case 0x01: letters += 'U'; break;
      case 0x0F: letters += 'B'; break;
      default: letters += '?'; break;
    }
  }
  letters.erase(letters.find_last_not_of('.') + 1);
  return letters;
}

std::pair<int, int> ScreenTest::cursor() const { return {screen.cursorX, screen.cursorY}; }

std::string sjis(std::string_view utf8) { return sjisFromUtf8(utf8); }
