#include "ui/shell.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/directory.h"
#include "platform/error_exit.h"
#include "platform/paths.h"
#include "settings/settings.h"
#include "settings/style.h"
#include "ui/app_state.h"
#include "ui/console.h"
#include "ui/display_text.h"
#include "ui/file_selector.h"
#include "ui/menus.h"
#include "ui/print_run.h"
#include "ui/settings_screens.h"

namespace {

constexpr char kTitle[] = "  ZERA(Zerawriter)   ";
constexpr char kVersion[] = "  2.00 05/28/02";
constexpr int kMinColumns = 80;
constexpr int kMinLines = 24;
constexpr int kStatusValueColumns = 61;
constexpr int kFatalStatus = 127;

constexpr int kTargetRow = 1;
constexpr int kStyleFileRow = 2;
constexpr int kStyleNameRow = 4;

constexpr char kTargetCaption[] = "印刷対象ファイル";  // file to print
constexpr char kStyleFileCaption[] = "スタイルファイル";  // style file
constexpr char kStyleNameCaption[] = "スタイル名";  // style name
constexpr char kRegisterQuestion[] = "登録してよろしいですか？";  // register it?
constexpr char kQuitQuestion[] = "終了してよろしいですか？";  // really quit?

// The main menu's items, as runMainMenu numbers them.
enum MenuItem {
  kChooseFile = 0,
  kHeaderFooter = 1,
  kLoadStyle = 2,
  kPrint = 3,
  kStyleSettings = 4,
  kOptions = 5,
  kRegisterStyle = 6,
  kQuit = 7,
};

void clearStyleNameRow() {
  clearRowFrom(0, kStyleNameRow);
}

void drawFileStatusLine(int row, const char* caption, const OwnedText& path) {
  moveCursor(0, row);
  drawStatusLine(caption, path ? screenFileName(path.get(), kMaxGridColumns).c_str() : nullptr);
}

void drawMainScreen() {
  drawBanner();
  drawFileStatusLine(kTargetRow, sjisLiteral(kTargetCaption), targetFile);
  drawFileStatusLine(kStyleFileRow, sjisLiteral(kStyleFileCaption), styleFile);
  // A style name set on the options screen without a style file is not shown.
  if (styleFile) {
    moveCursor(0, kStyleNameRow);
    const OwnedText& name = settings.styleComment;
    drawStatusLine(sjisLiteral(kStyleNameCaption), name ? screenText(name.get(), kMaxGridColumns).c_str() : nullptr);
  }
}

void registerStyle() {
  OwnedText chosen = selectFile(styleFile.get(), kStyleExtension, true);
  if (!chosen || !askYesNo(sjisLiteral(kRegisterQuestion))) return;
  styleFile = std::move(chosen);
  settingsFromBuffers();
  if (saveStyle(styleFile.get()) < 0) showFileError(-1, styleFile.get());
}

// Carries out one item of the main menu; false when the user confirmed
// quitting.
bool carryOut(int item) {
  switch (item) {
    case kChooseFile:
      if (OwnedText chosen = selectFile(targetFile.get(), nullptr, false)) targetFile = std::move(chosen);
      break;
    case kHeaderFooter:
      clearStyleNameRow();
      runHeaderFooterScreen();
      break;
    case kLoadStyle:
      if (OwnedText chosen = selectFile(styleFile.get(), kStyleExtension, false)) {
        styleFile = std::move(chosen);
        loadStyle(styleFile.get());
        buffersFromSettings();
      }
      break;
    case kPrint: {
      clearStyleNameRow();
      PrintOutput output = runPrintScreen();
      printRun(targetFile.get(), output);
      break;
    }
    case kStyleSettings:
      clearStyleNameRow();
      runStyleScreen();
      break;
    case kOptions:
      clearStyleNameRow();
      runOptionsScreen();
      break;
    case kRegisterStyle:
      registerStyle();
      break;
    case kQuit:
      return !askYesNo(sjisLiteral(kQuitQuestion));
    default:
      break;
  }
  return true;
}

// Allocation through new that fails is an exhausted heap like any other.
void onHeapExhausted() {
  errno = ENOMEM;
  reportError(-1);
  std::abort();
}

}  // namespace

void drawBanner() {
  putScreenString(screenCaps.capClearScreen);
  putScreenString(screenCaps.capStandoutOn);
  putScreenString(kTitle);
  screenPrintf("Version%-17.17s", kVersion);
  putScreenString(screenCaps.capStandoutOff);
}

void drawStatusLine(const char* caption, const char* value) {
  putScreenString("  ");
  putScreenString(screenCaps.capStandoutOn);
  screenPrintf("%s:", caption);
  putScreenString(screenCaps.capStandoutOff);
  const std::string shown(value != nullptr ? fitColumns(value, kStatusValueColumns) : "(none)");
  putScreenString(shown.c_str());
}

void applyStartArguments(int argc, char** argv) {
  if (argc < 2 || argv[1] == nullptr) return;
  const char* rest = dropDrivePrefix(argv[1]);
  if (changeDirectory(rest) == 0) return;
  if (pathExists(rest)) targetFile.reset(duplicateString(rest));
}

void runMainLoop() {
  for (int item = 0;;) {
    drawMainScreen();
    item = runMainMenu(item);
    if (!carryOut(item)) return;
  }
}

void zeraErrorExit(int code) {
  if (code >= 0) {
    if (styleFile) {
      showFileError(code, fileNamePart(styleFile.get()));
    } else {
      showError(code, nullptr);
    }
    return;
  }
  const int error = errno;
  restoreStartDirectory();
  leaveScreenMode();
  endKeypadMode();
  std::fprintf(stderr, "\a\n: %s\n", errorText(error));
  setupConsole(1);
  std::exit(kFatalStatus);
}

void runZera(int argc, char** argv) {
  // What any layer reports through reportError comes to zeraErrorExit: an
  // error box, or the end of the program.
  installErrorExit(zeraErrorExit);
  std::set_new_handler(onHeapExhausted);
  setupConsole(0);
  initScreenCaps();
  enterScreenMode();
  startKeypadMode();
  checkScreenSize(kMinColumns, kMinLines);
  saveStartDirectory();
  applyStartArguments(argc, argv);
  resetSettings();
  buffersFromSettings();
  runMainLoop();
  moveCursor(0, screenCaps.screenLines);
  restoreStartDirectory();
  exitProgram(0);
}
