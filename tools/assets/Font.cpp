/*
 * Turns glyph outlines into polygons in unscaled font units. FreeType walks an outline and calls
 * the four callbacks, which append points to the contours of a GlyphShape; curves are split into
 * straight segments, then repeated points are dropped. LayoutText places such glyphs side by side
 * along the base line. A font that failed to open has a null face, and its methods then return
 * empty or neutral values.
 */
#include "Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace assets {

struct Font::Impl {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
};

// A handle is set back to null on failure, so the destructor releases just what was opened.
Font::Font(const std::string& path) : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->lib) != 0) {
    impl_->lib = nullptr;
    return;
  }
  if (FT_New_Face(impl_->lib, path.c_str(), 0, &impl_->face) != 0) impl_->face = nullptr;
}

// The face goes first: closing the library also destroys its faces and would leave this pointer
// dangling.
Font::~Font() {
  if (impl_->face) FT_Done_Face(impl_->face);
  if (impl_->lib) FT_Done_FreeType(impl_->lib);
}

bool Font::Ok() const { return impl_->face != nullptr; }

// 1 rather than 0 without a face, so dividing by it stays defined.
double Font::UnitsPerEm() const { return impl_->face ? impl_->face->units_per_EM : 1; }

namespace {

// State handed to the callbacks through their user pointer. FreeType passes a curve without its
// start point, so last keeps the pen position.
struct Flattener {
  std::vector<Contour>* out;
  double tolerance;
  V2 last;
};

V2 ToV2(const FT_Vector* v) { return {static_cast<double>(v->x), static_cast<double>(v->y)}; }

// Length 800 at tolerance 1 gives sqrt(100) = 10 segments. Tolerance must be above zero. The cap
// of 64 is reached at length 32768 for tolerance 1; longer curves may deviate more.
int Segments(double length, double tolerance) {
  // A curve whose control polygon is `length` long deviates at most about length / (8 n^2).
  int n = static_cast<int>(std::ceil(std::sqrt(std::max(length, 1e-9) / (8 * tolerance))));
  return std::clamp(n, 1, 64);
}

// Opens a new contour, which the other callbacks extend. Returning 0 tells FreeType to go on.
int MoveTo(const FT_Vector* to, void* user) {
  auto* f = static_cast<Flattener*>(user);
  f->out->emplace_back();
  f->last = ToV2(to);
  f->out->back().push_back(f->last);
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  auto* f = static_cast<Flattener*>(user);
  f->last = ToV2(to);
  f->out->back().push_back(f->last);
  return 0;
}

// Starts at i = 1 because the previous callback already stored p0. With n = 2, the middle point
// weighs the three points 0.25, 0.5 and 0.25.
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* f = static_cast<Flattener*>(user);
  V2 p0 = f->last, p1 = ToV2(control), p2 = ToV2(to);
  int n = Segments(Length(p1 - p0) + Length(p2 - p1), f->tolerance);
  for (int i = 1; i <= n; ++i) {
    double t = static_cast<double>(i) / n, u = 1 - t;
    f->out->back().push_back(p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t));
  }
  f->last = p2;
  return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* f = static_cast<Flattener*>(user);
  V2 p0 = f->last, p1 = ToV2(c1), p2 = ToV2(c2), p3 = ToV2(to);
  int n = Segments(Length(p1 - p0) + Length(p2 - p1) + Length(p3 - p2), f->tolerance);
  for (int i = 1; i <= n; ++i) {
    double t = static_cast<double>(i) / n, u = 1 - t;
    f->out->back().push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) +
                             p3 * (t * t * t));
  }
  f->last = p3;
  return 0;
}

// Drops repeated points and the closing duplicate of each contour.
void Clean(std::vector<Contour>& contours) {
  // A contour A B C D A becomes A B C D, so the edge back to the start is implied.
  for (auto& c : contours) {
    Contour clean;
    for (const auto& p : c)
      if (clean.empty() || Length(p - clean.back()) > 1e-6) clean.push_back(p);
    while (clean.size() > 1 && Length(clean.front() - clean.back()) <= 1e-6) clean.pop_back();
    c = std::move(clean);
  }
  // Fewer than three points enclose no area.
  std::erase_if(contours, [](const Contour& c) { return c.size() < 3; });
}

}  // namespace

// Index 0 is the font's missing-glyph box, so it counts as not found. A blank character such as a
// space can be found with an advance and no contours.
GlyphShape Font::Glyph(char32_t ch, double tolerance) const {
  GlyphShape g;
  if (!impl_->face) return g;
  FT_UInt index = FT_Get_Char_Index(impl_->face, ch);
  if (index == 0) return g;
  if (FT_Load_Glyph(impl_->face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return g;
  g.found = true;
  g.advance = static_cast<double>(impl_->face->glyph->advance.x);
  FT_Outline_Funcs funcs{};
  funcs.move_to = &MoveTo;
  funcs.line_to = &LineTo;
  funcs.conic_to = &ConicTo;
  funcs.cubic_to = &CubicTo;
  Flattener f{&g.contours, tolerance, {}};
  FT_Outline_Decompose(&impl_->face->glyph->outline, &funcs, &f);
  Clean(g.contours);
  return g;
}

// The highest outline point of "H", or 0 if the font lacks it.
double Font::CapHeight() const {
  GlyphShape h = Glyph(U'H', 1);
  double top = 0;
  for (const auto& c : h.contours)
    for (const auto& p : c) top = std::max(top, p.y);
  return top;
}

double Font::Kerning(char32_t left, char32_t right) const {
  if (!impl_->face || !FT_HAS_KERNING(impl_->face)) return 0;
  FT_Vector k{};
  FT_Get_Kerning(impl_->face, FT_Get_Char_Index(impl_->face, left),
                 FT_Get_Char_Index(impl_->face, right), FT_KERNING_UNSCALED, &k);
  return static_cast<double>(k.x);
}

// Kerning and tracking apply between characters, not before the first or after the last. With
// advances 600 and 500, kerning -40 and tracking 10, the second glyph starts at 570. A character
// the font lacks adds no outline and no advance.
std::vector<Contour> LayoutText(const Font& font, const std::u32string& text, double tolerance,
                                double tracking) {
  std::vector<Contour> out;
  double x = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i > 0) x += font.Kerning(text[i - 1], text[i]) + tracking;
    GlyphShape g = font.Glyph(text[i], tolerance);
    for (auto& c : g.contours) {
      for (auto& p : c) p.x += x;
      out.push_back(std::move(c));
    }
    x += g.advance;
  }
  return out;
}

}  // namespace assets
