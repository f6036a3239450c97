// Decorations: a letter after the prefix character that switches a printer
// attribute or marks the line, and the composer's steps that belong to them
// (the end of every decoration at a line end, horizontal pairs in vertical
// writing).
//
// The letters a b c d f h i k l o p q r s t u w x z are decorations; their
// state lives in settings.decoration. Every decoration ends at the next line
// end at the latest.
#pragma once

#include "lips/printer_channel.h"

// The byte b that follows the prefix. Returns kConsumed when b was markup
// ('{' opens an in-text command, ';' a comment, '@' is nothing, a letter a
// decoration), else the byte to place as text: b itself, the prefix being
// dropped. With commands off, the prefix is placed as text and b returned.
int applyDecoration(int b, const PrinterHandle& h);

// True when letter is a decoration letter; carries it out.
bool runDecoration(int letter, const PrinterHandle& h);

// At a line end (and at the end of the text), after a held byte has been
// dealt with: ends every decoration still on and clears the toggles, a
// pending horizontal pair and an open in-text command.
void endDecorationsAtLineEnd(const PrinterHandle& h);

// While a horizontal pair is pending, for each byte that reaches the
// prefix step of the composer (never a line end). Returns kConsumed, or the
// byte to place.
int composeHorizontalPair(int b, const PrinterHandle& h);

// A line end (or the end of the text) while the first character of a
// horizontal pair, held, is still waiting for a second one.
void finishHorizontalPair(int held, const PrinterHandle& h);
