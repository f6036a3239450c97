#include "ui/file_selector.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/clock.h"
#include "platform/directory.h"
#include "platform/error_exit.h"
#include "platform/paths.h"
#include "platform/text_stream.h"
#include "ui/console.h"
#include "ui/display_text.h"
#include "ui/keyboard.h"
#include "ui/menus.h"
#include "ui/pager.h"
#include "ui/shell.h"

SelectorState selector;

namespace {

constexpr int kPathRow = 1;
constexpr int kFirstEntryRow = 2;
constexpr int kEntryColumns = 5;  // columns of entries on a page
constexpr int kEntryWidth = 16;   // screen columns from one column of entries to the next
// A name shows in at most this many columns: " NAME" and "<NAME>" keep a
// blank before the next column. Longer names end in kCutMark.
constexpr int kFileNameColumns = 14;
constexpr int kDirectoryNameColumns = 13;
constexpr char kCutMark[] = "~";
constexpr int kPathColumns = 73;
constexpr int kDetailNameColumns = 24;
constexpr int kCommentLineBytes = 79;  // of a style file's first line

constexpr char kNewNameText[] = "!!! 新規登録 !!!";  // new name
// The help line: choose, cancel, view; to the parent; change directory;
// change drive.
constexpr char kHelpLine[] = " RET: 決定, ESC: 中止, SPC: 閲覧, BS: 親DIRへ移動, /: DIR変更, L: DRIVE変更 ";
constexpr char kViewDoneQuestion[] = "閲覧を終了しますか？";  // done viewing?

int bottomRow() { return screenCaps.screenLines - 1; }
int rowsPerColumn() { return screenCaps.screenLines - 4; }
int entriesPerPage() { return kEntryColumns * rowsPerColumn(); }
int pageStartOf(int index) { return index - index % entriesPerPage(); }
int entryColumn(int index) { return (index % entriesPerPage()) / rowsPerColumn() * kEntryWidth + 1; }
int entryRow(int index) { return (index % entriesPerPage()) % rowsPerColumn() + kFirstEntryRow; }

// A name in at most `columns` columns, its end replaced by kCutMark when cut.
std::string shownName(const std::string& name, int columns) {
  const std::string whole = screenFileName(name, kMaxGridColumns);
  if (static_cast<int>(whole.size()) <= columns) return whole;
  return std::string(fitColumns(whole, columns - 1)) + kCutMark;
}

std::string entryText(const DirEntry& entry) {
  switch (entry.type) {
    case EntryType::newName:
      return std::string(" ") + sjisLiteral(kNewNameText);
    case EntryType::directory:
      return "<" + shownName(entry.name, kDirectoryNameColumns) + ">";
    case EntryType::file:
      break;
  }
  return " " + shownName(entry.name, kFileNameColumns);
}

void drawEntry(const DirEntry& entry, bool highlighted) {
  moveCursor(entryColumn(entry.index), entryRow(entry.index));
  const std::string text = entryText(entry);
  if (highlighted) {
    writeHighlighted(text.c_str());
  } else {
    putScreenString(text.c_str());
  }
}

// Clears the entry area and draws the page that begins with pageStart, the
// entry `highlight` highlighted (none when it is -1).
void drawPage(const std::vector<DirEntry>& entries, int pageStart, int highlight) {
  for (int row = kFirstEntryRow; row <= screenCaps.screenLines - 3; ++row) clearRowFrom(0, row);
  const int end = std::min(static_cast<int>(entries.size()), pageStart + entriesPerPage());
  for (int i = pageStart; i < end; ++i) drawEntry(entries[i], i == highlight);
}

// Draws the page that holds the entry named mark, highlighted, and returns
// its index. Without a mark: the first page, its first entry highlighted.
// With a mark that no entry has: the last page, nothing highlighted, and the
// cursor on that page's first entry until it moves.
int drawEntryPage(const std::vector<DirEntry>& entries, const char* mark) {
  if (entries.empty()) {
    drawPage(entries, 0, -1);
    return 0;
  }
  if (mark == nullptr) {
    drawPage(entries, 0, 0);
    return 0;
  }
  for (const DirEntry& entry : entries) {
    if (entry.name == mark) {
      drawPage(entries, pageStartOf(entry.index), entry.index);
      return entry.index;
    }
  }
  const int lastPage = pageStartOf(static_cast<int>(entries.size()) - 1);
  drawPage(entries, lastPage, -1);
  return lastPage;
}

void drawPathLine() {
  clearRowFrom(0, kPathRow);
  putScreenString("  ");
  writeHighlighted("PATH:");
  putScreenString(screenFileName(currentDirectory(), kPathColumns).c_str());
}

// The "+" in column 1 of the path line while the long listing is on.
void drawListingMark() {
  moveCursor(1, kPathRow);
  putScreenString(selector.longListing ? "+" : " ");
}

void drawHelpLine() {
  moveCursor(0, screenCaps.screenLines - 2);
  putScreenString("  ");
  writeHighlighted(sjisLiteral(kHelpLine));
  putScreenString("  ");
}

void drawDetailLine(const DirEntry& entry, const char* extension) {
  if (extension != nullptr) {
    drawStyleComment(entry);
  } else {
    drawEntryDetails(entry);
  }
}

bool hasExtension(const std::string& name, const char* extension) {
  const std::size_t dot = name.rfind('.');
  return dot != std::string::npos && name.compare(dot + 1, std::string::npos, extension) == 0;
}

// A typed new name with its extension made the style files' one: what
// follows the last "." of its last component is replaced, a name without
// one gets ".ZRS".
std::string withStyleExtension(const std::string& typed) {
  const std::size_t slash = typed.rfind('/');
  const std::size_t dot = typed.rfind('.');
  const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasDot ? typed.substr(0, dot) : typed) + "." + kStyleExtension;
}

// Looks at a file: the outside pager when PAGER names one, else the
// built-in pager page after page until the user is done. Then the
// selector's screen comes back.
void viewEntry(const DirEntry& entry) {
  putScreenString(screenCaps.capClearScreen);
  if (runPager(entry.name.c_str()) == 0) {
    do {
      viewFile(entry.name.c_str());
    } while (!askYesNo(sjisLiteral(kViewDoneQuestion)));
  }
  drawBanner();
  drawPathLine();
  drawHelpLine();
  if (selector.longListing) drawListingMark();
}

// "Drive: ": there are no drives here; the prompt takes a directory (a drive
// letter and colon in front of it is dropped) and goes there. A directory
// that cannot be entered is shown in an error box until the user says yes.
void askForDirectory() {
  const OwnedText typed(promptLine("Drive: "));
  if (!typed || typed.get()[0] == '\0') return;
  const char* rest = dropDrivePrefix(typed.get());
  if (rest[0] == '\0') return;
  if (changeDirectory(fileSystemName(rest).c_str()) == 0) return;
  const int error = errno;
  const std::string name = fileSystemName(typed.get());
  while (!showFileError(error, name)) {
  }
}

}  // namespace

std::vector<DirEntry> listDirEntries(const char* extension, bool newName) {
  std::vector<DirEntry> entries;
  if (newName) {
    DirEntry entry;
    entry.name = sjisLiteral(kNewNameText);
    entry.type = EntryType::newName;
    entries.push_back(entry);
  }
  std::vector<std::string> names;
  // An unreadable directory lists what could be read, maybe nothing.
  listCurrentDirectory(names);
  FileFacts here;
  readFileFacts(".", here);
  for (std::string& name : names) {
    if (name == ".") continue;
    FileFacts facts = here;
    if (name != ".." && readFileFacts(name.c_str(), facts) < 0) {
      if (errno == ENOENT) continue;  // gone since the directory was read
      reportError(-1);
      continue;
    }
    DirEntry entry;
    entry.type = facts.mode & kModeDirectory ? EntryType::directory : EntryType::file;
    if (entry.type == EntryType::file && extension != nullptr && !hasExtension(name, extension)) continue;
    entry.name = std::move(name);
    entry.mode = facts.mode;
    entry.size = facts.size;
    entry.modified = facts.modified;
    entries.push_back(std::move(entry));
  }
  sortDirEntries(entries);
  return entries;
}

void sortDirEntries(std::vector<DirEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
    // The new-name entry, then directories, then files.
    const auto rank = [](EntryType t) { return t == EntryType::newName ? 0 : t == EntryType::directory ? 1 : 2; };
    if (rank(a.type) != rank(b.type)) return rank(a.type) < rank(b.type);
    return a.name < b.name;  // byte order
  });
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i].index = static_cast<int>(i);
}

void drawEntryDetails(const DirEntry& entry) {
  moveCursor(0, bottomRow());
  if (entry.type == EntryType::newName) {
    putScreenString(screenCaps.capClearToEol);
    return;
  }
  char permissions[] = "----------";
  if (entry.type == EntryType::directory) permissions[0] = 'd';
  for (int i = 0; i < 3; ++i) {
    if (entry.mode & kModeOwnerRead) permissions[1 + 3 * i] = 'r';
    if (entry.mode & kModeOwnerWrite) permissions[2 + 3 * i] = 'w';
    if (entry.mode & kModeOwnerExecute) permissions[3 + 3 * i] = 'x';
  }
  const std::tm when = localTimeOf(entry.modified);
  screenPrintf("%-10.10s %8lld %02d-%02d-%02d %02d:%02d ", permissions, static_cast<long long>(entry.size),
               when.tm_year, when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min);
  const std::string name = screenFileName(entry.name, kDetailNameColumns);
  screenPrintf("%-*s", kDetailNameColumns, name.c_str());
  putScreenString(screenCaps.capClearToEol);
}

void drawStyleComment(const DirEntry& entry) {
  moveCursor(0, bottomRow());
  if (entry.type != EntryType::file) {
    putScreenString(screenCaps.capClearToEol);
    return;
  }
  auto in = std::make_unique<TextInput>();
  if (in->open(entry.name.c_str()) < 0) {
    showFileError(-1, entry.name);
    return;
  }
  std::string line;
  for (int c; static_cast<int>(line.size()) < kCommentLineBytes && (c = in->getByte()) != TextInput::kEndOfText;) {
    line += static_cast<char>(c);
    if (c == '\n') break;
  }
  if (in->failed()) {
    errno = in->readError();
    reportError(-1);
    return;
  }
  in->close();
  moveCursor(0, bottomRow());
  if (line.empty() || line[0] != ';') {
    putScreenString(screenCaps.capClearToEol);
    return;
  }
  if (line.back() == '\n') line.pop_back();
  const std::string comment = screenText(std::string_view(line).substr(1), screenCaps.screenColumns);
  screenPrintf("%-*s", screenCaps.screenColumns, comment.c_str());
}

int runSelector(std::string& name, const char* extension, const char* mark, bool newName) {
  const std::vector<DirEntry> entries = listDirEntries(extension, newName);
  const int count = static_cast<int>(entries.size());
  if (selector.longListing) drawListingMark();
  drawHelpLine();
  int cursor = drawEntryPage(entries, mark);
  DirEntry chosen;
  bool cancelled = false;
  for (bool done = false; !done;) {
    flushKeyboard();
    if (selector.longListing && count > 0) drawDetailLine(entries[cursor], extension);
    moveCursor(entryColumn(cursor), entryRow(cursor));
    flushScreen();
    const KeyCode key = foldLetterCase(arrowOfControlKey(readKey()));
    flushKeyboard();
    int next = cursor;
    bool viewed = false;
    switch (key) {
      case KeyUp:
        if (cursor > 0) next = cursor - 1;
        break;
      case KeyDown:
        if (cursor + 1 < count) next = cursor + 1;
        break;
      case KeyLeft:
        if (cursor >= rowsPerColumn()) next = cursor - rowsPerColumn();
        break;
      case KeyRight:
        if (cursor + rowsPerColumn() < count) next = cursor + rowsPerColumn();
        break;
      case kKeyCtrlR:  // a page back
        if (cursor >= entriesPerPage()) next = cursor - entriesPerPage();
        break;
      case kKeyCtrlC:  // a page forward
        if (cursor + entriesPerPage() < count) next = cursor + entriesPerPage();
        break;
      case kKeyEnter:
        if (count > 0) {
          chosen = entries[cursor];
          done = true;
        }
        break;
      case kKeyEscape:
      case 'Q':
        cancelled = true;
        done = true;
        break;
      case KeyBackspace:
        chosen.name = "..";
        chosen.type = EntryType::directory;
        done = true;
        break;
      case 'L':
      case '/':
        chosen.name.clear();
        chosen.type = EntryType::file;
        done = true;
        break;
      case 'V':
      case ' ':
        if (count > 0 && entries[cursor].type == EntryType::file) {
          viewEntry(entries[cursor]);
          viewed = true;
        }
        break;
      case kKeyTab:
        selector.longListing = !selector.longListing;
        drawListingMark();
        if (!selector.longListing) clearRowFrom(0, bottomRow());
        break;
      default:
        break;
    }
    if (done) break;
    if (viewed || pageStartOf(next) != pageStartOf(cursor)) {
      drawPage(entries, pageStartOf(next), next);
    } else if (next != cursor) {
      drawEntry(entries[cursor], false);
      drawEntry(entries[next], true);
    }
    cursor = next;
  }
  if (cancelled) return -1;
  if (chosen.type == EntryType::newName) {
    const OwnedText typed(promptLine("FileName: "));
    if (!typed || typed.get()[0] == '\0') {
      name = ".";
      return 1;
    }
    name = withStyleExtension(fileSystemName(typed.get()));
    return 0;
  }
  name = chosen.name;
  return chosen.type == EntryType::directory ? 1 : 0;
}

OwnedText selectFile(const char* currentPath, const char* extension, bool newName) {
  // Whatever the user walks through, the caller's directory is current again
  // on return: a relative path chosen at start keeps naming the same file.
  const std::string callerDirectory = currentDirectory();
  std::string mark;
  bool marked = false;
  if (currentPath != nullptr) {
    const char* path = dropDrivePrefix(currentPath);
    const char* slash = findLastSlash(path);
    if (slash != nullptr) {
      const std::string directory = slash == path ? std::string("/") : std::string(path, slash - path);
      changeDirectory(directory.c_str());
      mark = slash + 1;
      marked = true;
    }
  }
  std::string enter = ".";
  OwnedText answer;
  for (;;) {
    if (enter == "..") {
      // The parent is listed with the cursor on the directory just left; at
      // the root, the root again with the cursor on "..".
      const std::string here = currentDirectory();
      mark = fileNamePart(here.c_str());
      if (mark.empty()) {
        enter = ".";
        mark = "..";
      }
      marked = true;
    }
    changeDirectory(enter.c_str());
    drawPathLine();
    std::string name;
    const int result = runSelector(name, extension, marked ? mark.c_str() : nullptr, newName);
    if (result < 0) break;
    marked = false;
    if (result == 0 && name.empty()) {
      askForDirectory();
      enter = ".";
      continue;
    }
    if (result == 0) {
      std::string path = currentDirectory();
      if (path.empty() || path.back() != '/') path += '/';
      path += name;
      answer.reset(duplicateString(path.c_str()));
      break;
    }
    enter = name;
  }
  changeDirectory(callerDirectory.c_str());
  return answer;
}

void saveStartDirectory() { selector.startDirectory = currentDirectory(); }

void restoreStartDirectory() {
  if (!selector.startDirectory.empty()) changeDirectory(selector.startDirectory.c_str());
}
