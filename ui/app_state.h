// What the interactive program keeps for the whole run besides the settings.
#pragma once

#include "platform/strings.h"

// Path of the file to print, and of the current style file; none until set.
extern OwnedText targetFile;
extern OwnedText styleFile;

// The header text, footer text and style name as the screens edit them: at
// most 120 bytes and a NUL each, in Shift JIS as the screen keeps them. A
// buffer keeps its text while its setting is off, so that switching the
// header back on brings the text back. Whenever settings.headerFormat
// (footerFormat, styleComment) is set, it holds its buffer's text as the
// settings keep texts (settingText: UTF-8).
inline constexpr int kTextBufferSize = 121;
extern char headerBuffer[kTextBufferSize];
extern char footerBuffer[kTextBufferSize];
extern char styleNameBuffer[kTextBufferSize];

// Fills the three buffers from the settings (empty where a setting is none),
// as after a style load.
void buffersFromSettings();

// Makes the settings that are set equal to their buffers again, after the
// screens edited the buffers.
void settingsFromBuffers();
