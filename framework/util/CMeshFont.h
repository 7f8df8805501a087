#pragma once
// 3-D text: one glyph model per character code of the font's own table, placed side by side,
// scaled to the wanted line height and drawn through the effect "MeshFont". Text is a byte
// string; bytes without a glyph are skipped.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/ManagersFwd.h"
#include "engine/math/Vec4d.h"
#include "platform/gfx/Math.h"

class CDrawContext;

namespace Vantor {
class CModel;
}

// The fixed glyph table: per code a model file and its box (0, height, 0, width).
class CMeshFontGlyphTable {
public:
  static constexpr double kLineHeight = 3.2423;
  static constexpr double kSpacing = static_cast<double>(0.4f);

  CMeshFontGlyphTable();

  bool HasGlyph(unsigned char code) const { return !files_[code].empty(); }
  const std::string& GetFile(unsigned char code) const { return files_[code]; }
  double GetWidth(unsigned char code) const { return boxes_[code].DiffWZ(); }

private:
  std::array<std::string, 256> files_;
  std::array<Vantor::Vec4d, 256> boxes_;
};

// Alignment flags of Draw: one horizontal and one vertical choice, the first set bit wins.
enum MeshFontAlign {
  kMeshFontLeft = 1,
  kMeshFontRight = 2,
  kMeshFontCenter = 4,
  kMeshFontTop = 8,
  kMeshFontBaseLine = 16,
  kMeshFontMiddle = 32,
};

class CMeshFont {
public:
  // Finds the glyph models in the model manager, loading those that are not there yet. Each
  // glyph is registered once under a name of its own, so a later font reuses them.
  explicit CMeshFont(Vantor::CModelManager* modelManager);
  ~CMeshFont();
  CMeshFont(const CMeshFont&) = delete;
  CMeshFont& operator=(const CMeshFont&) = delete;

  // The name under which the glyph of a code is registered ("MeshFont_41" for 'A').
  static std::string GlyphModelName(unsigned char code);

  // The width of the text in font units: glyph widths plus the spacing after each glyph but
  // the last byte.
  double Measure(const char* text) const;

  void Draw(const CDrawContext* ctx, const char* text, const gfx::Matrix& world, double height, int align,
            const float color[4]) const;
  void DrawAt(const CDrawContext* ctx, const char* text, const gfx::Vec3& position, double height, int align,
              const float color[4]) const;

  const CMeshFontGlyphTable& GetTable() const { return *table_; }
  Vantor::CModel* GetGlyphModel(unsigned char code) const { return models_[code]; }

  // Where the glyph centres of a text lie, in font units from the text's origin, before
  // scaling (one entry per drawn glyph). Used by Draw; exposed for tests.
  struct GlyphPlacement {
    unsigned char code;
    float x;
    float y;
  };
  int Layout(const char* text, int align, GlyphPlacement* out, int capacity) const;

  // The lowest and highest corner of what the glyph models of a text fill, in font units from
  // the text's origin as Draw places them before its scaling (height / kLineHeight); none when
  // the text draws no glyph.
  using Box = std::array<gfx::Vec3, 2>;
  std::optional<Box> Bounds(const char* text, int align) const;

private:
  std::unique_ptr<CMeshFontGlyphTable> table_;
  std::array<Vantor::CModel*, 256> models_{};
};
