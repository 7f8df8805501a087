/*
 * Draws single lines of text with a system font. Create asks fontconfig for a font file, opens it
 * with FreeType and scales it so that ascent plus descent fill the requested cell height.
 * MeasureLine adds up glyph advances to size a rectangle, and DrawLine renders the glyphs into a
 * pixel buffer of the rectangle's size, uploads it as a texture and draws it as one quad. Both
 * decode the text and round the advances in the same way, so a measured rectangle fits the pen's
 * path.
 */
#include "platform/gfx/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gfx/Device.h"

namespace gfx {
namespace {

// Decodes UTF-8; a byte that does not start a well-formed sequence stands for itself.
std::vector<char32_t> DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // Number of continuation bytes the first byte announces: 0xE2 gives 2, and a plain ASCII byte
    // gives 0 and takes the single-byte path below.
    int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xC0 && c < 0xE0 ? 1 : 0;
    char32_t cp = c;
    bool ok = extra > 0 && i + static_cast<std::size_t>(extra) < s.size();
    if (ok) {
      // Keeps the payload bits of the first byte: the mask is 0x1F, 0x0F or 0x07 for 1, 2 or 3
      // extra bytes. For C3 A9, 0xC3 leaves 3, and 3 << 6 | 0x29 gives 0xE9.
      cp = c & (0x3F >> extra);
      for (int k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((cc & 0xC0) != 0x80) ok = false;
        cp = (cp << 6) | (cc & 0x3F);
      }
    }
    if (ok) {
      out.push_back(cp);
      i += static_cast<std::size_t>(extra) + 1;
    } else {
      out.push_back(c);
      // Moves on by one byte only, so the bytes after a bad start are decoded afresh.
      ++i;
    }
  }
  return out;
}

// Returns the path of the best match, which fontconfig may choose from another family when the
// requested one is not installed. Weights from 600 up ask for bold, all others for regular.
std::string ResolveFace(const std::string& face, int weight) {
  if (face.empty() || !FcInit()) return {};
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string path;
  if (match != nullptr) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
      path = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return path;
}

}  // namespace

struct Font::Impl {
  Device* device = nullptr;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::string path;
  // Both in pixels; ascent is the distance from the top of the cell to the baseline.
  int ascent = 0, cellHeight = 0;
  std::shared_ptr<Texture> texture;
  std::vector<std::uint8_t> pixels;

  int Advance(char32_t c) const {
    if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) != 0) return 0;
    // Advances come in 1/64 pixel, and adding 32 rounds to the nearest pixel: 544 is 8.5 pixels
    // and gives 9.
    return static_cast<int>((face->glyph->advance.x + 32) >> 6);
  }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}

Font::~Font() {
  impl_->texture.reset();
  // The face belongs to the library, so it must be released first. The null checks matter because
  // Create can give up before either exists.
  if (impl_->face != nullptr) FT_Done_Face(impl_->face);
  if (impl_->library != nullptr) FT_Done_FreeType(impl_->library);
}

std::unique_ptr<Font> Font::Create(Device& device, int height, int width, int weight, const std::string& face) {
  std::string path = ResolveFace(face, weight);
  if (path.empty()) return nullptr;
  std::unique_ptr<Font> font(new Font());
  Impl& d = *font->impl_;
  d.device = &device;
  d.path = path;
  if (FT_Init_FreeType(&d.library) != 0) return nullptr;
  if (FT_New_Face(d.library, path.c_str(), 0, &d.face) != 0) return nullptr;
  if (!FT_IS_SCALABLE(d.face)) return nullptr;
  const double units = d.face->units_per_EM;
  double ascUnits = d.face->ascender, descUnits = -d.face->descender;
  double avgUnits = 0;
  // Prefers the Windows metrics of the OS/2 table where the font has one and they are not both
  // zero.
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(d.face, FT_SFNT_OS2))) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      ascUnits = os2->usWinAscent;
      descUnits = os2->usWinDescent;
    }
    avgUnits = os2->xAvgCharWidth;
  }
  int cell = std::max(1, std::abs(height));
  // With an ascent of 1800, a descent of 400 and 2048 units per em, a cell of 22 pixels gives an
  // em of 20.48 pixels and an ascent of 18.
  double emY = cell * units / std::max(1.0, ascUnits + descUnits);
  double emX = (width > 0 && avgUnits > 0) ? width * units / avgUnits : emY;
  // Sizes are in 1/64 point, and at 72 dpi one point is one pixel.
  if (FT_Set_Char_Size(d.face, static_cast<FT_F26Dot6>(std::lround(emX * 64)),
                       static_cast<FT_F26Dot6>(std::lround(emY * 64)), 72, 72) != 0)
    return nullptr;
  d.ascent = static_cast<int>(std::lround(ascUnits * emY / units));
  d.cellHeight = cell;
  return font;
}

// Takes left and top as given and sets right and bottom from them.
void Font::MeasureLine(std::string_view text, TextRect& rect) const {
  int w = 0;
  for (char32_t c : DecodeUtf8(text)) w += impl_->Advance(c);
  rect.right = rect.left + w;
  rect.bottom = rect.top + impl_->cellHeight;
}

void Font::DrawLine(std::string_view text, const TextRect& rect, Colour colour) {
  Impl& d = *impl_;
  int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0 || text.empty()) return;
  d.pixels.assign(static_cast<std::size_t>(w) * h * 4, 0);
  // The pixels are white with alpha 0; glyphs change only the alpha, and the colour is passed
  // along with the quad.
  for (std::size_t i = 0; i < d.pixels.size(); i += 4) d.pixels[i] = d.pixels[i + 1] = d.pixels[i + 2] = 255;
  int pen = 0;
  for (char32_t c : DecodeUtf8(text)) {
    if (FT_Load_Char(d.face, c, FT_LOAD_RENDER) != 0) continue;
    FT_GlyphSlot g = d.face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    // Places the bitmap relative to the baseline: with an ascent of 18 and a bitmap_top of 14 the
    // glyph starts at row 4.
    int x0 = pen + g->bitmap_left, y0 = d.ascent - g->bitmap_top;
    for (unsigned row = 0; row < bm.rows; ++row) {
      int y = y0 + static_cast<int>(row);
      if (y < 0 || y >= h) continue;
      for (unsigned col = 0; col < bm.width; ++col) {
        int x = x0 + static_cast<int>(col);
        if (x < 0 || x >= w) continue;
        std::uint8_t cov = bm.buffer[row * static_cast<unsigned>(std::abs(bm.pitch)) + col];
        std::uint8_t& a = d.pixels[(static_cast<std::size_t>(y) * w + x) * 4 + 3];
        // Where neighbouring glyphs overlap, the stronger coverage stays, so a faint edge cannot
        // erase the glyph before it.
        a = std::max(a, cov);
      }
    }
    pen += static_cast<int>((g->advance.x + 32) >> 6);
    if (pen >= w) break;
  }
  // The texture is kept between calls and replaced only when the rectangle's size changes.
  if (d.texture == nullptr || d.texture->Width() != w || d.texture->Height() != h)
    d.texture = d.device->CreateTexture(w, h, Format::Rgba8);
  if (d.texture == nullptr) return;
  d.device->UpdateTexture(*d.texture, d.pixels.data());
  d.device->DrawPixelQuad(*d.texture, static_cast<float>(rect.left), static_cast<float>(rect.top),
                          static_cast<float>(rect.right), static_cast<float>(rect.bottom), colour);
}

const std::string& Font::FilePath() const { return impl_->path; }
int Font::CellHeight() const { return impl_->cellHeight; }

}  // namespace gfx
