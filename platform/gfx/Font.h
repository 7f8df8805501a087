#pragma once
// Fonts for single lines of text: a face name resolved through fontconfig ("Arial" finds a
// metric-compatible free face), rasterised with FreeType, drawn through the device as one
// textured quad per line.
#include <memory>
#include <string>
#include <string_view>

#include "platform/gfx/Types.h"

namespace gfx {

class Device;
class Texture;

struct TextRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class Font {
public:
  // height: the character cell height in pixels (ascent + descent); width: the average
  // character width in pixels, 0 for the face's own proportions; weight 400 is regular, 700
  // bold. Null when the face cannot be resolved or loaded (an empty name included).
  static std::unique_ptr<Font> Create(Device& device, int height, int width, int weight, const std::string& face);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Grows the rectangle from its left and top to the extent of the line of UTF-8 text.
  void MeasureLine(std::string_view text, TextRect& rect) const;
  // Draws the line from the rectangle's top-left corner, clipped to it, in the colour
  // (pixels of the current viewport).
  void DrawLine(std::string_view text, const TextRect& rect, Colour colour);

  const std::string& FilePath() const;  // the font file the face resolved to
  int CellHeight() const;

private:
  Font();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gfx
