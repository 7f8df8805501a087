// Glyph outlines from a font file through FreeType, flattened to polygons in font units (y up).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Tess.h"

namespace assets {

struct GlyphShape {
  std::vector<Contour> contours;  // raw outline contours (filled by non-zero winding)
  double advance = 0;             // advance width in font units
  bool found = false;             // the font has a glyph for the character
};

class Font {
 public:
  // Opens the font file; Ok() tells whether it worked.
  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool Ok() const;
  double UnitsPerEm() const;
  double CapHeight() const;  // height of "H" in font units
  // The outline of one character; curves are flattened to segments of at most `tolerance`
  // font units of deviation.
  GlyphShape Glyph(char32_t ch, double tolerance) const;
  // Kerning between two characters, in font units (0 when the font has none).
  double Kerning(char32_t left, char32_t right) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A line of text laid out with advances and kerning, starting at x = 0 on the base line.
std::vector<Contour> LayoutText(const Font& font, const std::u32string& text, double tolerance,
                                double tracking = 0);

}  // namespace assets
