// The file selector: one directory at a time in five columns across the
// screen. The user moves through it, enters directories and the parent,
// types a directory to go to, looks at files, and chooses a file, whose
// complete path comes back.
//
// Screen while the selector runs (L = screenLines, P = 5 x (L - 4) entries a
// page, 105 on 25 lines):
//   row 0           the banner of the main screen
//   row 1           "  PATH:" and the current directory; "+" in column 1
//                   while the long listing is on
//   rows 2 ... L-3  the entries: entry k of a page (k = index mod P) at
//                   column (k div (L - 4)) x 16 + 1 of row (k mod (L - 4)) + 2;
//                   a file as " NAME", a directory as "<NAME>"
//   row L-2         help line
//   row L-1         the long listing's detail line, questions, error boxes
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/strings.h"

// The extension of style files, the filter of style listings.
inline constexpr char kStyleExtension[] = "ZRS";

// The selector's state for the whole run of the program.
struct SelectorState {
  // While 1, the bottom row shows details of the entry under the cursor.
  // TAB toggles it; it stays from one selector run to the next.
  int longListing = 0;
  // The directory the program started in; empty until saved.
  std::string startDirectory;
};

extern SelectorState selector;

enum class EntryType : std::uint8_t { file = 0, directory = 1, newName = 2 };

// One listed name.
struct DirEntry {
  std::string name;      // as the directory holds it; ".." for the parent
  int mode = 0;          // kMode* bits of platform/directory.h
  std::int64_t size = 0; // bytes
  std::time_t modified = 0;
  int index = 0;         // position in the list, from 0
  EntryType type = EntryType::file;
};

// Lets the user choose a file, starting in the directory of currentPath (the
// cursor on its name) or, without one, in the current directory. With an
// extension, only files whose name ends in "." and that extension are
// listed; with newName, an entry for a new name heads the list. Returns the
// complete path of the chosen file, or none when the user cancelled. The
// current directory is the same on return as before the call.
OwnedText selectFile(const char* currentPath, const char* extension, bool newName);

// Lists the current directory and runs the keys, with the cursor on the
// entry named mark (when given). Returns -1 for cancel; 0 for a file, its
// name in name (an empty name: the user asks to type a directory); 1 for a
// directory to enter, its name in name ("." to list this one again).
int runSelector(std::string& name, const char* extension, const char* mark, bool newName);

// The entries of the current directory in display order: the new-name entry
// (with newName), then the directories, then the files that pass the
// extension filter, each group in byte order of the names. "." is left out;
// ".." takes the facts of ".". An entry whose facts cannot be read at all
// (it vanished while being listed) is left out.
std::vector<DirEntry> listDirEntries(const char* extension, bool newName);

// Sorts entries into display order and numbers them again.
void sortDirEntries(std::vector<DirEntry>& entries);

// The bottom row for the entry: permissions, size, date, time and name.
void drawEntryDetails(const DirEntry& entry);
// The bottom row for the entry of a style listing: the comment line at the
// top of the style file, or nothing.
void drawStyleComment(const DirEntry& entry);

// Remembers the current directory as the one to go back to when the program
// ends; restoreStartDirectory goes back there.
void saveStartDirectory();
void restoreStartDirectory();
