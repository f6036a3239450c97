// The three typefaces of the printer as font files on this system, and the
// glyph each character is drawn with: its nominal glyph, or in vertical writing
// its vertical form (OpenType `vert`) where the font has one.
//
// The fonts are loaded once, on first use, and kept for the life of the
// process, since cairo may hold on to its font faces after the last drawing.
#pragma once

#include <cairo.h>
#include <hb.h>

#include <string>

enum : int { kMincho = 0, kGothic = 1, kRoundGothic = 2, kFaceCount = 3 };

struct LoadedFont {
  bool found = false;
  std::string family;  // the family asked of fontconfig
  std::string file;
  cairo_font_face_t* cairoFace = nullptr;
  hb_font_t* hbFont = nullptr;
  double unitsPerEm = 1000;
  double emBottom = 0.12;  // ems from the alphabetic baseline down to the bottom of the em box
};

struct GlyphChoice {
  int font = -1;  // kMincho ...; -1 when no font has the character
  unsigned glyph = 0;
  bool verticalForm = false;
  double advanceEm = 0;  // horizontal advance of the glyph in ems
};

// Index of the typeface drawn for a printer typeface number (80, 81, 82).
int fontIndexOf(int face);

const LoadedFont& loadedFont(int index);

// Whether any of the three typefaces was found: with one, every character
// can be drawn from it; with none, nothing can.
bool anyFontFound();

// The Debian package that installs the font of typeface `index`, and the
// three of them, blank-separated.
const char* fontPackage(int index);
extern const char kFontPackages[];

// The error when no typeface is found, naming the packages to install.
extern const char kNoFontError[];

// The glyph for `c` in typeface `index`; `vertical` asks for its vertical form.
GlyphChoice chooseGlyph(int index, char32_t c, bool vertical);
