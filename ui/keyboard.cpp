#include "ui/keyboard.h"

#include "platform/key_source.h"
#include "ui/console.h"

namespace {

int nextKeystroke() {
  const int byte = keySource().nextKeystroke();
  if (byte < 0) fatalScreenError(nullptr);
  return byte;
}

}  // namespace

KeyCode keyCodeOfScan(std::uint8_t scanCode) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.scanCode == scanCode) return key.code;
  }
  for (int i = 0; i < static_cast<int>(kLetterScanCodes.size()); ++i) {
    if (kLetterScanCodes[i] == scanCode) return static_cast<KeyCode>(0x80 + 'a' + i);
  }
  return KeyUnknown;
}

KeyCode readKey() {
  const int c = nextKeystroke();
  if (c == kDelete) return KeyDelete;
  if (c == kBackspace) return KeyBackspace;
  if (c != 0) return static_cast<KeyCode>(c);
  return keyCodeOfScan(static_cast<std::uint8_t>(nextKeystroke()));
}
