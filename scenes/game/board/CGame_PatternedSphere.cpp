/*
 * Draws the patterned bead in two steps: its far half goes into a cell of the "cube_back" image,
 * then a front or glare pass draws the near half and reads that cell. DrawBackHalf remembers the
 * cell, the filling, the matrices and the colour it drew with, and DrawPasses reuses the cell only
 * when all of them still match, else it draws the far half again into the spare cell. The flash is
 * separate: a plain additive pass over another model. Glare and flash strength both come from the
 * frame count that Update advances and SetKind restarts.
 */
#include "scenes/game/board/CGame_PatternedSphere.h"

#include <cmath>
#include <memory>

#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModelManager.h"
#include "framework/base/CDrawContext.h"
#include "framework/base/CUpdateContext.h"
#include "framework/util/Ease.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Effect.h"
#include "scenes/common/ModelDraw.h"
#include "scenes/game/board/SphereDraw.h"

namespace {

constexpr const char* kEffectName = "GameMain_PatternedSphere";
constexpr unsigned kFrontPass = 0, kBackPass = 1, kFlashPass = 2, kGlarePass = 3;

}  // namespace

CGame_PatternedSphere::CGame_PatternedSphere(const CGame_PatternedSphereCreateInfo& info)
    : IGame_Sphere(info), position_(info.position), scale_(info.scale), colour_(info.colour), kind_(info.kind) {}

void CGame_PatternedSphere::SetKind(int kind) {
  kind_ = kind;
  // The check keeps the index inside kSphereDurations; any other kind keeps the running count and
  // the old duration.
  if (kind >= 0 && kind <= 4) {
    duration_ = kSphereDurations[kind];
    frame_ = 0;
  }
}

void CGame_PatternedSphere::Update(void*) {
  if (firstUpdatePending_) {
    // Applies the kind held now, so a SetKind made before the first update keeps its kind and
    // merely starts its count again.
    SetKind(kind_);
    firstUpdatePending_ = false;
  }
  ++frame_;
  if (frame_ > duration_) frame_ = duration_;
}

const gfx::Vec4& CGame_PatternedSphere::PatternColour() const {
  // Any colour other than 1 draws red.
  return colour_ == 1 ? kSpherePatternYellow : kSpherePatternRed;
}

gfx::Matrix CGame_PatternedSphere::World() const {
  // The rotation comes first, so the bead turns about its own centre and not about the board's
  // origin.
  return rotation_ * gfx::Scaling(scale_.x, scale_.y, scale_.z) *
         gfx::Translation(position_.x, position_.y, position_.z);
}

std::optional<float> CGame_PatternedSphere::GlarePower() const {
  if (duration_ <= 0) return std::nullopt;
  const float t = static_cast<float>(frame_) / static_cast<float>(duration_);
  // Falls from 2.0 to 0.8 and stays there, so this glare goes on after the count has ended.
  if (kind_ == 1) return 2.0f * (1.0f - 0.6f * t);
  // Falls from 0.8 towards 0; on the last frame the power would be 0, so none is returned and the
  // whole pass is saved.
  if (kind_ == 2 && frame_ < duration_) return 2.0f * (0.4f * (1.0f - t));
  return std::nullopt;
}

std::optional<float> CGame_PatternedSphere::FlashLevel() const {
  // The last frame counts as no flash, so a finished flash costs no draw although the kind stays 3
  // or 4.
  if ((kind_ != 3 && kind_ != 4) || duration_ <= 0 || frame_ == duration_) return std::nullopt;
  const float t = static_cast<float>(frame_) / static_cast<float>(duration_);
  if (kind_ == 3) return 1.0f - t;
  // The winner's flash is much weaker, scaled by 0.3 where kind 3 starts at 1.
  return 0.3f * (1.0f - Ease(5, t));
}

gfx::Matrix CGame_PatternedSphere::FitMatrix(const gfx::Matrix& view, const gfx::Matrix& projection) const {
  const float sx = scale_.x, sy = scale_.y;
  // The rotation is left out, so the fit stays the same while the bead spins.
  const gfx::Matrix stvp = gfx::Scaling(scale_.x, scale_.y, scale_.z) *
                           gfx::Translation(position_.x, position_.y, position_.z) * view * projection;
  // Projects four points, two scale units above, below, left and right of the centre, to measure
  // the bead's extent on the target.
  const float y1 = gfx::TransformCoord({0, 2 * sy, 0}, stvp).y;
  const float y2 = gfx::TransformCoord({0, -2 * sy, 0}, stvp).y;
  const float x3 = gfx::TransformCoord({-2 * sx, 0, 0}, stvp).x;
  const float x4 = gfx::TransformCoord({2 * sx, 0, 0}, stvp).x;
  // With sx 0.5 and a projected width of 0.2, fx is 0.75 * 4 * 0.5 / 0.2 = 7.5, making the width
  // 1.5 of the 2 units from -1 to 1. A width of zero falls back to 1 instead of dividing by it,
  // and fabs keeps a mirrored projection from flipping the picture.
  const float fx = x4 != x3 ? std::fabs(0.75f * 4 * sx / (x4 - x3)) : 1.0f;
  const float fy = y1 != y2 ? std::fabs(0.75f * 4 * sy / (y1 - y2)) : 1.0f;
  // Moves the centre to the origin before scaling, or the scale would push the bead off centre. As
  // the matrix follows the projection, the shift is multiplied by w and comes out of the
  // perspective divide as a plain shift.
  return gfx::Translation(-(x3 + x4) / 2, -(y1 + y2) / 2, 0) * gfx::Scaling(fx, fy, 1);
}

namespace {

// Raised by every filling of the cells: a bead's cell holds its far half only when it was drawn
// in the latest filling.
std::uint64_t g_backGeneration = 0;

// What the bead's passes read and draw with; `ok` false when anything is missing.
struct BeadTools {
  Vantor::CModel* model = nullptr;
  Vantor::CEffect* effect = nullptr;
  Vantor::CImage* main = nullptr;
  Vantor::CImage* back = nullptr;
  gfx::Texture* pattern = nullptr;
  // The pattern texture does not count towards this: it may be null while ok is true.
  bool ok = false;
};

BeadTools FindTools(const CDrawContext* ctx) {
  BeadTools t;
  if (ctx == nullptr || ctx->device == nullptr || ctx->modelManager == nullptr || ctx->effectManager == nullptr ||
      ctx->imageManager == nullptr)
    return t;
  t.model = ctx->modelManager->GetModel("patterned_sphere");
  t.effect = ctx->effectManager->GetEffect(kEffectName);
  t.main = ctx->imageManager->GetImage("Main");
  t.back = ctx->imageManager->GetImage("cube_back");
  // The size check guarantees that every cell, the spare one included, lies inside the image; it
  // must hold at least 1024 x 1152 pixels.
  t.ok = t.model != nullptr && t.effect != nullptr && t.main != nullptr && t.main->GetTexture() != nullptr &&
         t.back != nullptr && t.back->GetTexture() != nullptr &&
         t.back->GetWidth() >= CGame_PatternedSphere::kBackWidth &&
         t.back->GetHeight() >= CGame_PatternedSphere::kBackHeight;
  if (t.ok && !t.model->GetTextures().empty() && t.model->GetTextures()[0] != nullptr)
    t.pattern = t.model->GetTextures()[0]->GetTexture();
  return t;
}

// Cells run row by row: cell 10 is column 2, row 1, and the spare cell 71 is column 7, row 8, the
// last one.
int CellColumn(int cell) { return cell % CGame_PatternedSphere::kBackColumns; }
int CellRow(int cell) { return cell / CGame_PatternedSphere::kBackColumns; }

// The cell's place in "cube_back" as the front pass reads it: texture coordinates of the cell
// = (x, y) x cell coordinates + (z, w).
gfx::Vec4 CellPlace(const Vantor::CImage* back, int cell) {
  // Uses the image's real size, so a larger image still maps correctly. At 1024 x 1152, cell 10
  // gives (0.125, 0.111, 0.25, 0.111).
  const float w = static_cast<float>(back->GetWidth()), h = static_cast<float>(back->GetHeight());
  constexpr float size = CGame_PatternedSphere::kBackCellSize;
  return {size / w, size / h, CellColumn(cell) * size / w, CellRow(cell) * size / h};
}

}  // namespace

// One increment makes the stored cell of every bead stale at once, without visiting the beads.
void CGame_PatternedSphere::BeginBackHalves() { ++g_backGeneration; }

void CGame_PatternedSphere::DrawBackHalf(const CDrawContext* ctx, int cell) {
  const BeadTools tools = FindTools(ctx);
  // Forgets the old cell first, so a return on missing tools cannot leave the bead pointing at a
  // picture it no longer owns.
  backCell_ = -1;
  if (!tools.ok) return;
  gfx::Device& device = *ctx->device;
  const spheredraw::Matrices m = spheredraw::Make(World(), ctx);
  const gfx::Matrix wvpm = m.wvp * FitMatrix(m.view, spheredraw::ProjectionOf(ctx));

  // The far half, seen from the inside, into the cell: the fitted picture of the whole bead
  // there, as if the cell were the whole target.
  const std::uint32_t stencil = device.GetRenderState(gfx::RenderState::StencilEnable);
  // Target, viewport and stencil switch are kept here and put back below, because this can run in
  // the middle of DrawPasses, whose front pass must land on the caller's target.
  const std::shared_ptr<gfx::Surface> target = device.GetRenderTarget();
  const gfx::Viewport viewport = device.GetViewport();
  device.SetRenderState(gfx::RenderState::StencilEnable, 0);
  // The reverse of the culling used for the front pass, so the faces turned away from the viewer
  // are the ones drawn.
  device.SetRenderState(gfx::RenderState::CullMode, gfx::CullClockwise);
  device.SetRenderTarget(tools.back->GetSurface());
  device.SetViewport({CellColumn(cell) * kBackCellSize, CellRow(cell) * kBackCellSize, kBackCellSize, kBackCellSize,
                      0.0f, 1.0f});
  // Comes after the viewport is set, as the clear has to stay within this cell: its neighbours may
  // already hold other beads of the same filling.
  device.Clear(gfx::ClearTarget, 0, 1.0f, 0);
  DrawModelThroughEffect(tools.model, tools.effect, kBackPass, [&](gfx::Effect& fx) {
    fx.SetMatrix("g_mWVP", wvpm);
    fx.SetMatrix("g_mWV", m.wv);
    fx.SetMatrix("g_mV", m.view);
    fx.SetMatrix("g_mWIT", m.wit);
    fx.SetMatrix("g_mWVIT", m.wvit);
    fx.SetTexture("g_PatternTex", tools.pattern);
    fx.SetInt("g_usePatternColor", 1);
    fx.SetVector("g_vPatternColor", PatternColour());
  });
  if (target) device.SetRenderTarget(target);
  device.SetViewport(viewport);
  // Culling is set to counter-clockwise whatever it was on entry; only the stencil switch gets its
  // earlier value back.
  device.SetRenderState(gfx::RenderState::CullMode, gfx::CullCounterClockwise);
  device.SetRenderState(gfx::RenderState::StencilEnable, stencil);
  // From here on the bead's record describes what the cell holds; DrawPasses compares each of
  // these values before it reads the cell.
  backCell_ = cell;
  backGeneration_ = g_backGeneration;
  backWvpm_ = wvpm;
  backWv_ = m.wv;
  backColour_ = colour_;
}

void CGame_PatternedSphere::DrawPasses(const CDrawContext* ctx, unsigned frontPass, float power) {
  const BeadTools tools = FindTools(ctx);
  if (!tools.ok) return;
  gfx::Device& device = *ctx->device;
  const spheredraw::Matrices m = spheredraw::Make(World(), ctx);
  const gfx::Matrix wvpm = m.wvp * FitMatrix(m.view, spheredraw::ProjectionOf(ctx));
  // The matrices are compared exactly, so any move, turn, rescaling or camera change since the
  // filling counts as a new pose. A bead never drawn into a cell fails on backCell_ -1, even while
  // both generations are still 0.
  const bool filled = backCell_ >= 0 && backGeneration_ == g_backGeneration && backColour_ == colour_ &&
                      backWvpm_ == wvpm && backWv_ == m.wv;
  if (!filled) {
    DrawBackHalf(ctx, kBackCells);  // the spare cell, read at once
    // DrawBackHalf has just recorded the spare cell as this bead's own. The next bead without a
    // cell overwrites it, so the record is dropped and a later glare pass draws the far half
    // again.
    backCell_ = -1;
  }
  const int cell = filled ? backCell_ : kBackCells;

  // Read after the possible far-half draw, which has put the stencil switch back by now.
  const std::uint32_t stencil = device.GetRenderState(gfx::RenderState::StencilEnable);
  device.SetRenderState(gfx::RenderState::StencilEnable, 0);
  device.SetRenderState(gfx::RenderState::CullMode, gfx::CullCounterClockwise);
  device.SetRenderState(gfx::RenderState::ZEnable, 0);
  device.SetRenderState(gfx::RenderState::ZWriteEnable, 0);
  device.SetRenderState(gfx::RenderState::Lighting, 0);

  // The near half over the glass, the far half showing through it.
  DrawModelThroughEffect(tools.model, tools.effect, frontPass, [&](gfx::Effect& fx) {
    fx.SetMatrix("g_mWVP", m.wvp);
    fx.SetMatrix("g_mWV", m.wv);
    fx.SetMatrix("g_mV", m.view);
    fx.SetMatrix("g_mWIT", m.wit);
    fx.SetMatrix("g_mWVIT", m.wvit);
    fx.SetTexture("g_SrcTex", tools.main->GetTexture());
    fx.SetTexture("g_PatternTex", tools.pattern);
    fx.SetVector("g_vColor", {1, 1, 1, 1});
    fx.SetInt("g_usePatternColor", 1);
    fx.SetVector("g_vPatternColor", PatternColour());
    fx.SetTexture("g_BackTex", tools.back->GetTexture());
    fx.SetVector("g_vBackCell", CellPlace(tools.back, cell));
    // Has to be the matrix the far half was drawn with, or the front pass would look in the wrong
    // spot of the cell; a reused cell has passed that comparison, and a fresh one was drawn with
    // the same inputs.
    fx.SetMatrix("g_mWVPM", wvpm);
    fx.SetFloat("g_power", power);
  });
  device.SetRenderState(gfx::RenderState::StencilEnable, stencil);
}

void CGame_PatternedSphere::Draw(void* ctx) { DrawPasses(static_cast<const CDrawContext*>(ctx), kFrontPass, 1.0f); }

void CGame_PatternedSphere::DrawGlare(const CDrawContext* ctx) {
  const std::optional<float> power = GlarePower();
  if (!power) return;
  DrawPasses(ctx, kGlarePass, *power);
}

void CGame_PatternedSphere::DrawFlash(const CDrawContext* ctx) {
  const std::optional<float> g = FlashLevel();
  // No image manager is needed here, unlike in FindTools, since the flash reads no texture.
  if (!g || ctx == nullptr || ctx->device == nullptr || ctx->modelManager == nullptr || ctx->effectManager == nullptr)
    return;
  Vantor::CModel* model = ctx->modelManager->GetModel("sphere");
  Vantor::CEffect* effect = ctx->effectManager->GetEffect(kEffectName);
  if (model == nullptr || effect == nullptr) return;
  gfx::Device& device = *ctx->device;
  device.SetRenderState(gfx::RenderState::AlphaBlendEnable, 1);
  device.SetRenderState(gfx::RenderState::BlendOp, gfx::BlendOpAdd);
  device.SetRenderState(gfx::RenderState::SrcBlend, gfx::BlendSrcAlpha);
  // The target keeps its full colour and the flash is added on top; with alpha 1 below, g alone
  // sets the strength, and a g near 0 changes almost nothing.
  device.SetRenderState(gfx::RenderState::DestBlend, gfx::BlendOne);
  const gfx::Matrix wvp = World() * spheredraw::ViewOf(ctx) * spheredraw::ProjectionOf(ctx);
  DrawModelThroughEffect(model, effect, kFlashPass, [&](gfx::Effect& fx) {
    fx.SetMatrix("g_mWVP", wvp);
    fx.SetVector("g_vGlareColor", {*g, *g, *g, 1.0f});
  });
}

bool CGame_PatternedSphere::HitTest(Vantor::CImage* image, const Vantor::Vec2d* cursor, const CUpdateContext* ctx) {
  if (ctx == nullptr || ctx->modelManager == nullptr) return false;
  // World without the rotation, so the spin cannot change whether the cursor hits.
  const gfx::Matrix world =
      gfx::Scaling(scale_.x, scale_.y, scale_.z) * gfx::Translation(position_.x, position_.y, position_.z);
  return HitTestModel(ctx->modelManager->GetModel("sphere_for_hittest"), world, image, cursor, ctx);
}
