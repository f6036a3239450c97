/*
 * Locates three typefaces through fontconfig, opens each with FreeType for cairo drawing and with
 * HarfBuzz for glyph lookup and shaping, and picks the glyph to draw for each character. All state
 * sits in one file-level FontSet. It is loaded on the first call to loadedFont, anyFontFound or
 * chooseGlyph, and once tried it is never loaded again. chooseGlyph tries, in order, a vertical
 * form, the typeface's own glyph, then two fallback typefaces. It caches every answer, misses
 * included.
 */
#include "preview/glyph_fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>

#include <unordered_map>

namespace {

// kFamilies and kPackages are both indexed by typeface index, in the same order.
constexpr const char* kFamilies[kFaceCount] = {"IPAMincho", "IPAGothic", "MotoyaLMaru"};
constexpr const char* kPackages[kFaceCount] = {"fonts-ipafont-mincho", "fonts-ipafont-gothic",
                                               "fonts-motoya-l-maruberi"};
// Where a character is missing, the typefaces tried next, in order.
constexpr int kFallbacks[kFaceCount][2] = {{kGothic, kRoundGothic}, {kMincho, kRoundGothic}, {kGothic, kMincho}};

struct FontSet {
  bool loaded = false;
  FT_Library library = nullptr;
  LoadedFont fonts[kFaceCount];
  std::unordered_map<uint64_t, GlyphChoice> choices;
};

FontSet fontSet;

const cairo_user_data_key_t kFaceKey = {};

void destroyFtFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

// Asks fontconfig for the file of `family`; false when it offers only a
// substitute of another family.
bool findFontFile(const char* family, std::string& file, int& index) {
  // The family is parsed as a fontconfig pattern. The two substitution calls fill in the defaults
  // that FcFontMatch needs.
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  if (!pattern) return false;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  bool sameFamily = false;
  FcChar8* name = nullptr;
  // A match may list several family names; any one equal to the request, ignoring case, counts.
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) sameFamily = true;
  FcChar8* path = nullptr;
  bool ok = sameFamily && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
  if (ok) {
    // The string points into match, so it is copied before match is destroyed.
    file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  }
  FcPatternDestroy(match);
  return ok;
}

void loadFont(LoadedFont& font, const char* family) {
  font.family = family;
  int index = 0;
  if (!findFontFile(family, font.file, index)) return;
  FT_Face face = nullptr;
  if (FT_New_Face(fontSet.library, font.file.c_str(), index, &face) != 0) return;
  // The FT_Face is handed to cairo as user data with destroyFtFace, so it is released when the
  // cairo face is.
  font.cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  // If attaching fails, both faces are released here and cairoFace is cleared. found is not set.
  if (cairo_font_face_set_user_data(font.cairoFace, &kFaceKey, face, destroyFtFace) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(font.cairoFace);
    FT_Done_Face(face);
    font.cairoFace = nullptr;
    return;
  }
  hb_blob_t* blob = hb_blob_create_from_file(font.file.c_str());
  // The HarfBuzz face reads the same file and face index as FreeType. The blob can be dropped here
  // because the face keeps its own reference.
  hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(index));
  hb_blob_destroy(blob);
  font.hbFont = hb_font_create(hbFace);
  font.unitsPerEm = hb_face_get_upem(hbFace);
  hb_face_destroy(hbFace);
  hb_position_t bottom = 0;
  hb_ot_layout_get_baseline_with_fallback(font.hbFont, HB_OT_LAYOUT_BASELINE_TAG_IDEO_EMBOX_BOTTOM_OR_LEFT,
                                          HB_DIRECTION_LTR, HB_TAG('h', 'a', 'n', 'i'), HB_TAG_NONE, &bottom);
  // The ideographic em-box bottom baseline, negated and divided by units per em.
  font.emBottom = -bottom / font.unitsPerEm;
  font.found = true;
}

void loadFonts() {
  // Set first, so a failed FreeType start is not retried. In that case every font stays unfound.
  fontSet.loaded = true;
  FcInit();
  if (FT_Init_FreeType(&fontSet.library) != 0) return;
  for (int i = 0; i < kFaceCount; ++i) loadFont(fontSet.fonts[i], kFamilies[i]);
}

// The glyph of `c` after shaping in vertical direction, which applies `vert`.
unsigned verticalGlyph(hb_font_t* font, char32_t c) {
  hb_buffer_t* buffer = hb_buffer_create();
  uint32_t text = c;
  hb_buffer_add_utf32(buffer, &text, 1, 0, 1);
  hb_buffer_guess_segment_properties(buffer);
  hb_buffer_set_direction(buffer, HB_DIRECTION_TTB);
  hb_buffer_set_language(buffer, hb_language_from_string("ja", -1));
  hb_shape(font, buffer, nullptr, 0);
  unsigned count = 0;
  hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  // Any shaping result other than exactly one glyph counts as no glyph (0).
  unsigned glyph = count == 1 ? info[0].codepoint : 0;
  hb_buffer_destroy(buffer);
  return glyph;
}

GlyphChoice nominal(int index, char32_t c) {
  const LoadedFont& font = fontSet.fonts[index];
  GlyphChoice choice;
  hb_codepoint_t glyph = 0;
  // A missing font or glyph 0 (notdef) returns the default choice, whose negative font callers
  // test.
  if (!font.found || !hb_font_get_nominal_glyph(font.hbFont, c, &glyph) || glyph == 0) return choice;
  choice.font = index;
  choice.glyph = glyph;
  choice.advanceEm = hb_font_get_glyph_h_advance(font.hbFont, glyph) / font.unitsPerEm;
  return choice;
}

// The vertical form of `c` in typeface `index`, if it has one.
bool verticalForm(int index, char32_t c, GlyphChoice& choice) {
  const LoadedFont& font = fontSet.fonts[index];
  GlyphChoice plain = nominal(index, c);
  if (plain.font < 0) return false;
  unsigned glyph = verticalGlyph(font.hbFont, c);
  // A shaped glyph equal to the plain one means the typeface has no separate vertical form.
  if (glyph == 0 || glyph == plain.glyph) return false;
  choice = plain;
  choice.glyph = glyph;
  choice.verticalForm = true;
  return true;
}

GlyphChoice findGlyph(int index, char32_t c, bool vertical) {
  GlyphChoice choice;
  if (vertical) {
    if (verticalForm(index, c, choice)) return choice;
    // Round-Gothic takes the vertical forms it lacks from Gothic.
    if (index == kRoundGothic && nominal(index, c).font >= 0 && verticalForm(kGothic, c, choice)) return choice;
  }
  choice = nominal(index, c);
  if (choice.font >= 0) return choice;
  // For example, a Mincho character missing from Mincho is tried in Gothic, then Round-Gothic.
  // When vertical, each fallback's vertical form is tried before its plain glyph.
  for (int other : kFallbacks[index]) {
    if (vertical && verticalForm(other, c, choice)) return choice;
    choice = nominal(other, c);
    if (choice.font >= 0) return choice;
  }
  // When every typeface lacks c, this is the last nominal miss, with a negative font.
  return choice;
}

}  // namespace

// Face 81 maps to Gothic, 82 to Round-Gothic, and every other value to Mincho.
int fontIndexOf(int face) {
  if (face == 81) return kGothic;
  if (face == 82) return kRoundGothic;
  return kMincho;
}

const LoadedFont& loadedFont(int index) {
  if (!fontSet.loaded) loadFonts();
  return fontSet.fonts[index];
}

bool anyFontFound() {
  for (int i = 0; i < kFaceCount; ++i)
    if (loadedFont(i).found) return true;
  return false;
}

const char* fontPackage(int index) { return kPackages[index]; }

// One list feeds both kFontPackages and the error text by literal concatenation. The #undef keeps
// the macro inside this file.
#define ZERA_FONT_PACKAGES "fonts-ipafont-mincho fonts-ipafont-gothic fonts-motoya-l-maruberi"
const char kFontPackages[] = ZERA_FONT_PACKAGES;
const char kNoFontError[] = "no font found to draw the characters: install the Debian packages " ZERA_FONT_PACKAGES;
#undef ZERA_FONT_PACKAGES

GlyphChoice chooseGlyph(int index, char32_t c, bool vertical) {
  if (!fontSet.loaded) loadFonts();
  // The character sits above bit 8, the index (below 3) in bits 1 and 2, and the direction in bit
  // 0. For U+3042, index 2, vertical: 0x304200 | 4 | 1 = 0x304205.
  uint64_t key = static_cast<uint64_t>(c) << 8 | static_cast<uint64_t>(index) << 1 | (vertical ? 1 : 0);
  auto found = fontSet.choices.find(key);
  if (found != fontSet.choices.end()) return found->second;
  GlyphChoice choice = findGlyph(index, c, vertical);
  // Misses are stored too, so a character no typeface has is searched only once.
  fontSet.choices.emplace(key, choice);
  return choice;
}

// fontconfig 2.14 loses a few bytes while it parses its configuration files,
// once per process; the leak checker of the sanitizer build is told to
// expect them. Without the sanitizer nothing calls this.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// Keeps the list of suppressions that matched out of the leak report.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
