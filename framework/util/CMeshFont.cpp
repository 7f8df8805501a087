/*
 * Measures, places and draws text whose characters are 3D models. The constructor ties each glyph
 * code to a model in the model manager, reusing models that are already registered. Layout takes
 * the total width from Measure and turns a string into glyph positions in font units. Bounds and
 * Draw both start from those positions, so they agree on placement; Draw alone applies the height
 * and the world matrix.
 */
#include "framework/util/CMeshFont.h"

#include <cstdio>
#include <vector>

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CModel.h"
#include "engine/graphics/CModelManager.h"
#include "framework/base/CDrawContext.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/Mesh.h"

namespace {

// The table is indexed by code, so the order of the rows does not matter, but a repeated code
// would take the values of its last row. The width is how far the pen advances and is independent
// of the size of the mesh.
struct GlyphEntry {
  unsigned char code;
  const char* file;
  float width;
};

// Codes, model files and advance widths (font units) of the 82 glyphs.
constexpr GlyphEntry kGlyphs[] = {
    {0x30, "models\\font\\0.x", 2.6f},          {0x31, "models\\font\\1.x", 1.525f},
    {0x32, "models\\font\\2.x", 2.6833f},       {0x33, "models\\font\\3.x", 2.6376f},
    {0x34, "models\\font\\4.x", 2.6625f},       {0x35, "models\\font\\5.x", 2.718f},
    {0x36, "models\\font\\6.x", 2.7611f},       {0x37, "models\\font\\7.x", 2.59f},
    {0x38, "models\\font\\8.x", 2.8603f},       {0x39, "models\\font\\9.x", 2.7612f},
    {0x41, "models\\font\\l_A.x", 2.7778f},     {0x42, "models\\font\\l_B.x", 2.6638f},
    {0x43, "models\\font\\l_C.x", 2.7652f},     {0x44, "models\\font\\l_D.x", 2.6513f},
    {0x45, "models\\font\\l_E.x", 2.4139f},     {0x46, "models\\font\\l_F.x", 2.6056f},
    {0x47, "models\\font\\l_G.x", 2.8778f},     {0x48, "models\\font\\l_H.x", 2.6444f},
    {0x49, "models\\font\\l_I.x", 0.477701f},   {0x4A, "models\\font\\l_J.x", 2.6277f},
    {0x4B, "models\\font\\l_K.x", 2.7424f},     {0x4C, "models\\font\\l_L.x", 2.5223f},
    {0x4D, "models\\font\\l_M.x", 3.3611f},     {0x4E, "models\\font\\l_N.x", 2.661f},
    {0x4F, "models\\font\\l_O.x", 2.7777f},     {0x50, "models\\font\\l_P.x", 2.6778f},
    {0x51, "models\\font\\l_Q.x", 2.7777f},     {0x52, "models\\font\\l_R.x", 2.8111f},
    {0x53, "models\\font\\l_S.x", 2.7277f},     {0x54, "models\\font\\l_T.x", 2.7667f},
    {0x55, "models\\font\\l_U.x", 2.661f},      {0x56, "models\\font\\l_V.x", 2.8277f},
    {0x57, "models\\font\\l_W.x", 3.111f},      {0x58, "models\\font\\l_X.x", 2.7999f},
    {0x59, "models\\font\\l_Y.x", 2.811f},      {0x5A, "models\\font\\l_Z.x", 2.6817f},
    {0x61, "models\\font\\s_a.x", 2.6f},        {0x62, "models\\font\\s_b.x", 2.41665f},
    {0x63, "models\\font\\s_c.x", 2.40835f},    {0x64, "models\\font\\s_d.x", 2.41665f},
    {0x65, "models\\font\\s_e.x", 2.46667f},    {0x66, "models\\font\\s_f.x", 2.23335f},
    {0x67, "models\\font\\s_g.x", 2.94167f},    {0x68, "models\\font\\s_h.x", 2.28335f},
    {0x69, "models\\font\\s_i.x", 0.45f},       {0x6A, "models\\font\\s_j.x", 1.4f},
    {0x6B, "models\\font\\s_k.x", 2.3125f},     {0x6C, "models\\font\\s_l.x", 0.45f},
    {0x6D, "models\\font\\s_m.x", 3.3375f},     {0x6E, "models\\font\\s_n.x", 2.2625f},
    {0x6F, "models\\font\\s_o.x", 2.4375f},     {0x70, "models\\font\\s_p.x", 2.3667f},
    {0x71, "models\\font\\s_q.x", 2.3667f},     {0x72, "models\\font\\s_r.x", 1.825f},
    {0x73, "models\\font\\s_s.x", 2.4584f},     {0x74, "models\\font\\s_t.x", 2.1333f},
    {0x75, "models\\font\\s_u.x", 2.2833f},     {0x76, "models\\font\\s_v.x", 2.45f},
    {0x77, "models\\font\\s_w.x", 3.1f},        {0x78, "models\\font\\s_x.x", 2.5f},
    {0x79, "models\\font\\s_y.x", 2.5111f},     {0x7A, "models\\font\\s_z.x", 2.411f},
    {0x3A, "models\\font\\colon.x", 0.887501f}, {0x3B, "models\\font\\scolon.x", 0.889149f},
    {0x2C, "models\\font\\comma.x", 0.889149f}, {0x2E, "models\\font\\dot.x", 0.833324f},
    {0x25, "models\\font\\parsent.x", 3.5233f}, {0x20, "models\\font\\space.x", 0.45f},
    {0xB1, "models\\font\\kana_a.x", 3.4776f},  {0xD3, "models\\font\\kana_mo.x", 3.45f},
    {0xB3, "models\\font\\kana_u.x", 3.3764f},  {0xB6, "models\\font\\kan_kai.x", 3.3778f},
    {0xBF, "models\\font\\kana_so.x", 3.5375f}, {0xCC, "models\\font\\kana_bu.x", 3.6027f},
    {0xCE, "models\\font\\star.x", 3.48865f},   {0xCF, "models\\font\\kana_mae.x", 3.5125f},
    {0xC2, "models\\font\\kana_tsugi.x", 3.54712f}, {0xC9, "models\\font\\kana_no.x", 3.50586f},
    {0xDA, "models\\font\\kana_re.x", 2.9028f}, {0xDE, "models\\font\\kana_be.x", 3.52221f},
    {0xD9, "models\\font\\kana_ru.x", 3.30977f}, {0xCD, "models\\font\\kana_he.x", 3.52227f},
};

// The space has a width and a model like other glyphs, but Layout only advances over it and never
// places it.
constexpr unsigned char kSpace = 0x20;

}  // namespace

CMeshFontGlyphTable::CMeshFontGlyphTable() {
  for (const GlyphEntry& g : kGlyphs) {
    files_[g.code] = g.file;
    // All glyphs share the line height; only the last component, the advance width, differs.
    boxes_[g.code] = Vantor::Vec4d(0.0, kLineHeight, 0.0, static_cast<double>(g.width));
  }
}

std::string CMeshFont::GlyphModelName(unsigned char code) {
  // The longest name has nine characters, two hex digits and the terminator, 12 bytes in all. Code
  // 0x30 gives MeshFont_30.
  char name[16];
  std::snprintf(name, sizeof name, "MeshFont_%02X", code);
  return name;
}

// The glyph table is built before the manager is tested, so Measure and Layout work even without a
// model manager.
CMeshFont::CMeshFont(Vantor::CModelManager* modelManager) : table_(std::make_unique<CMeshFontGlyphTable>()) {
  if (modelManager == nullptr) return;
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<unsigned char>(code);
    if (!table_->HasGlyph(c)) continue;
    const std::string name = GlyphModelName(c);
    // Look for a glyph an earlier font registered, without the manager's failure line.
    Vantor::CModel* found = nullptr;
    for (int i = 0; i < modelManager->GetModelCount() && found == nullptr; ++i) {
      Vantor::CModel* m = modelManager->GetModelByIndex(i);
      if (m->GetName() == name) found = m;
    }
    // The model is created under the same name the search uses, which lets the next font find it
    // instead of loading the file again.
    if (found == nullptr) {
      const int index = modelManager->CreateModel(table_->GetFile(c), name);
      found = modelManager->GetModelByIndex(index);
    }
    models_[c] = found;
  }
}

CMeshFont::~CMeshFont() = default;

double CMeshFont::Measure(const char* text) const {
  double total = 0.0;
  if (text == nullptr) return total;
  for (const char* p = text; *p != '\0'; ++p) {
    // Plain char may be signed, and the byte 0xB1 would then be -79; the cast keeps codes above
    // 0x7F usable as table indices.
    const auto c = static_cast<unsigned char>(*p);
    // Bytes without a glyph take no width, and Layout skips them in the same way.
    if (!table_->HasGlyph(c)) continue;
    total += table_->GetWidth(c);
    if (p[1] != '\0') total += CMeshFontGlyphTable::kSpacing;
  }
  return total;
}

// Fills out with the centre x and the y of each visible glyph and returns how many were written.
// Placements beyond capacity are dropped without notice, so callers pass room for one per byte of
// text.
int CMeshFont::Layout(const char* text, int align, GlyphPlacement* out, int capacity) const {
  if (text == nullptr) return 0;
  const double total = Measure(text);
  const double lineHeight = CMeshFontGlyphTable::kLineHeight;
  float x = 0.0f;
  // The flags are tested in order: left wins over right, and right over centre. With none set the
  // text starts at 0, as for left.
  if (align & kMeshFontLeft) x = 0.0f;
  else if (align & kMeshFontRight) x = static_cast<float>(-total);
  else if (align & kMeshFontCenter) x = static_cast<float>(-total / 2.0);
  float y = 0.0f;
  // Top alignment lowers the text by a full line height so that it hangs below the origin; without
  // a vertical flag the baseline stays at 0.
  if (align & kMeshFontTop) y = static_cast<float>(-lineHeight);
  else if (align & kMeshFontBaseLine) y = 0.0f;
  else if (align & kMeshFontMiddle) y = static_cast<float>(-lineHeight / 2.0);

  int n = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (!table_->HasGlyph(c)) continue;
    const double width = table_->GetWidth(c);
    // The pen moves half a width to the glyph's centre and half a width on to its end, plus the
    // spacing. For "11", left-aligned, each width is 1.525, so the centres are at 0.7625 and at
    // 2.2875 plus the spacing.
    x = static_cast<float>(x + width / 2.0);
    if (c != kSpace && n < capacity) out[n++] = {c, x, y};
    x = static_cast<float>(x + width / 2.0 + CMeshFontGlyphTable::kSpacing);
  }
  return n;
}

// Gives the box around the actual meshes in font units, before the scaling that Draw applies. The
// result is empty for null text and when no placed glyph has vertices, as with a string of spaces.
std::optional<CMeshFont::Box> CMeshFont::Bounds(const char* text, int align) const {
  if (text == nullptr) return std::nullopt;
  std::vector<GlyphPlacement> glyphs(std::char_traits<char>::length(text));
  // Layout runs while the vector still has one entry per byte; the resize then cuts it to the
  // entries that were filled.
  glyphs.resize(static_cast<size_t>(Layout(text, align, glyphs.data(), static_cast<int>(glyphs.size()))));
  std::optional<Box> box;
  for (const GlyphPlacement& g : glyphs) {
    Vantor::CModel* model = models_[g.code];
    if (model == nullptr || model->GetMesh() == nullptr || model->GetMesh()->Positions().empty()) continue;
    const gfx::Vec3 at{g.x, g.y, 0.0f};
    const gfx::Vec3 lo = model->GetMesh()->BoxMin() + at, hi = model->GetMesh()->BoxMax() + at;
    // The first glyph's box starts the result, and later ones widen it by the smaller lower corner
    // and the larger upper corner. Starting from a zero box would wrongly pull the origin in.
    box = box ? Box{gfx::Minimize((*box)[0], lo), gfx::Maximize((*box)[1], hi)} : Box{lo, hi};
  }
  return box;
}

// Draws each placed glyph in its own effect pass. It needs the effect manager and the MeshFont
// effect, and returns without drawing if either is absent. The colour must have four components.
void CMeshFont::Draw(const CDrawContext* ctx, const char* text, const gfx::Matrix& world, double height, int align,
                     const float color[4]) const {
  if (ctx == nullptr || text == nullptr || *text == '\0' || ctx->effectManager == nullptr) return;
  std::vector<GlyphPlacement> glyphs(std::char_traits<char>::length(text));
  glyphs.resize(static_cast<size_t>(Layout(text, align, glyphs.data(), static_cast<int>(glyphs.size()))));
  if (glyphs.empty()) return;

  Vantor::CEffect* effect = ctx->effectManager->GetEffect("MeshFont");
  if (effect == nullptr || effect->GetEffect() == nullptr) return;
  gfx::Effect& fx = *effect->GetEffect();

  // Scales the font so that one line is height units tall before the world matrix. At half the
  // line height the factor is 0.5, and the widths and the depth of the glyphs shrink with it.
  const float s = static_cast<float>(height / CMeshFontGlyphTable::kLineHeight);
  const gfx::Matrix scaling = gfx::Scaling(s, s, s);
  gfx::Matrix viewProjection = gfx::Matrix::Identity();
  // A context without a view or projection matrix counts as having the identity there.
  if (ctx->view != nullptr) viewProjection = viewProjection * *ctx->view;
  if (ctx->projection != nullptr) viewProjection = viewProjection * *ctx->projection;
  const gfx::Vec4 colour{color[0], color[1], color[2], color[3]};

  for (const GlyphPlacement& g : glyphs) {
    Vantor::CModel* model = models_[g.code];
    if (model == nullptr) continue;
    // Matrices apply from left to right. The glyph is moved in font units first, so the scaling
    // also shrinks the gaps between glyphs; swapping the two would leave the gaps at full size.
    const gfx::Matrix wvp = gfx::Translation(g.x, g.y, 0.0f) * scaling * world * viewProjection;
    fx.SetTechnique("TShader");
    unsigned passes = 0;
    fx.Begin(&passes, 0);
    fx.BeginPass(0);
    fx.SetMatrix("g_mWVP", wvp);
    fx.SetVector("g_vColor", colour);
    if (ctx->device != nullptr) ctx->device->SetTexture(0, nullptr);
    // The parameters were set inside the open pass, so they have to be committed before the
    // subsets are drawn.
    fx.CommitChanges();
    for (std::uint32_t i = 0; i < model->GetMaterialCount(); ++i) model->DrawSubset(static_cast<int>(i));
    fx.EndPass();
    fx.End();
  }
}

void CMeshFont::DrawAt(const CDrawContext* ctx, const char* text, const gfx::Vec3& position, double height, int align,
                       const float color[4]) const {
  // The position becomes a pure translation, so the text keeps the axes of the world and its
  // alignment is relative to that point.
  Draw(ctx, text, gfx::Translation(position.x, position.y, position.z), height, align, color);
}
