/*
 * Draws a colour's panel and the turning plate behind it. The panel sizes its parts as fractions
 * of the half view height and computes badge corners directly in world space; drawing, shadow and
 * bounds share these constants, so a changed size reaches all three. Draw and DrawShadow both run
 * PrepareDevice, then the badge, then the texts, but only Draw touches the stencil. The plate
 * keeps a frame counter and a rotator, which SetMode restarts together and Update advances; World
 * and GlareLevel turn them into the picture.
 */
#include "scenes/game/panel/CGame_PlayerInfo.h"

#include <algorithm>
#include <cstdio>

#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModelManager.h"
#include "framework/app/ViewConstants.h"
#include "framework/base/CDrawContext.h"
#include "framework/util/CMeshFont.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Effect.h"
#include "scenes/common/ModelDraw.h"
#include "scenes/game/board/CGame_Rotators.h"

namespace {

constexpr double H = kViewHalfHeight;
constexpr double kBorderWidth = 0.20474879150390624 * H;
// Bottom and top are heights above the anchor. Their difference, 0.3615 H - 0.1567 H = 0.2047 H,
// equals the border width, so the badge is square; change the three together to keep it so.
constexpr double kBorderBottom = 0.15670414099752902 * H;
constexpr double kBorderTop = 0.3614529325014353 * H;
constexpr double kCountHeight = 0.13333334028720856 * H;
constexpr double kNameDrop = 0.021583333611488342 * H;
constexpr double kNameHeight = 0.046666666865348816 * H;
constexpr float kWhite[4] = {1, 1, 1, 1};

}  // namespace

CGame_PlayerInfo::CGame_PlayerInfo(const CGame_PlayerInfoCreateInfo& info)
    : ITask(info), position_(info.position), scale_(info.scale), name_(info.name), side_(info.side),
      count_(info.count) {}

const char* CGame_PlayerInfo::BorderImageName(int side) {
  if (side == 0) return "hibiscus_illust_border2";
  if (side == 1) return "sunflower_illust_border2";
  return nullptr;
}

// Pads with a zero below ten: 5 gives "05", 12 gives "12". Bounds measures this same string, so
// the box follows the digits drawn.
std::string CGame_PlayerInfo::CountText() const {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", count_);
  return text;
}

void CGame_PlayerInfo::PrepareDevice(const CDrawContext* ctx) {
  gfx::Device& d = *ctx->device;
  d.SetRenderState(gfx::RenderState::AlphaBlendEnable, 1);
  d.SetRenderState(gfx::RenderState::BlendOp, gfx::BlendOpAdd);
  d.SetRenderState(gfx::RenderState::SrcBlend, gfx::BlendSrcAlpha);
  d.SetRenderState(gfx::RenderState::DestBlend, gfx::BlendInvSrcAlpha);
  d.SetRenderState(gfx::RenderState::CullMode, gfx::CullNone);
  // The world transform is identity because DrawBorder hands over corners that already include
  // position_.
  d.SetTransform(gfx::TransformKind::World, gfx::Matrix::Identity());
  d.SetTransform(gfx::TransformKind::View, ctx->view != nullptr ? *ctx->view : gfx::Matrix::Identity());
  d.SetTransform(gfx::TransformKind::Projection,
                 ctx->projection != nullptr ? *ctx->projection : gfx::Matrix::Identity());
}

void CGame_PlayerInfo::DrawBorder(const CDrawContext* ctx) {
  const char* name = BorderImageName(side_);
  // A side without a badge ends here, and the texts are still drawn by the caller.
  if (name == nullptr || ctx->imageManager == nullptr) return;
  Vantor::CImage* target = ctx->imageManager->GetImageByIndex(0);
  Vantor::CImage* border = ctx->imageManager->GetImage(name);
  if (target == nullptr || border == nullptr) return;
  const float x0 = static_cast<float>(position_.x - 0.5 * kBorderWidth);
  const float x1 = static_cast<float>(position_.x + 0.5 * kBorderWidth);
  const float bottom = static_cast<float>(position_.y + kBorderBottom);
  const float top = static_cast<float>(position_.y + kBorderTop);
  const float z = position_.z;
  target->Draw(x0, top, z, x1, top, z, x1, bottom, z, x0, bottom, z, border, 0, border->GetWidth(), 0,
               border->GetHeight(), 2, 4, 1.0f);
}

void CGame_PlayerInfo::DrawTexts(const CDrawContext* ctx) {
  if (ctx->meshFont == nullptr) return;
  const std::string count = CountText();
  ctx->meshFont->Draw(ctx, count.c_str(), gfx::Translation(position_.x, position_.y, position_.z), kCountHeight,
                      kMeshFontCenter | kMeshFontBaseLine, kWhite);
  // The scaling stands before the translation, so it halves the height of the letters about their
  // own origin and leaves the name's position alone.
  const gfx::Matrix nameWorld = gfx::Scaling(1, 0.5f, 1) *
                                gfx::Translation(position_.x, static_cast<float>(position_.y - kNameDrop), position_.z);
  ctx->meshFont->Draw(ctx, name_.c_str(), nameWorld, kNameHeight, kMeshFontCenter | kMeshFontTop, kWhite);
}

void CGame_PlayerInfo::Draw(void* ctxPtr) {
  const auto* ctx = static_cast<const CDrawContext*>(ctxPtr);
  if (ctx == nullptr || ctx->device == nullptr) return;
  gfx::Device& d = *ctx->device;
  PrepareDevice(ctx);
  // The stencil only, where the badge is opaque enough.
  d.SetRenderState(gfx::RenderState::AlphaTestEnable, 1);
  // With reference 0x80, a badge pixel passes from alpha 128 of 255 upwards, about half opaque;
  // fainter edge pixels leave no mark in the stencil.
  d.SetRenderState(gfx::RenderState::AlphaFunc, gfx::CompareGreaterEqual);
  d.SetRenderState(gfx::RenderState::AlphaRef, 0x80);
  // Colour writes are off for this first badge pass, otherwise the badge would be blended twice
  // and its soft edges would come out too strong.
  d.SetRenderState(gfx::RenderState::ColourWriteEnable, 0);
  d.SetRenderState(gfx::RenderState::StencilEnable, 1);
  DrawBorder(ctx);
  // Then the badge itself.
  d.SetRenderState(gfx::RenderState::AlphaTestEnable, 0);
  // The second pass drops the alpha test so that the faint edges blend in, and turns the stencil
  // off so that those edges do not mark it.
  d.SetRenderState(gfx::RenderState::ColourWriteEnable, gfx::ColourWriteAll);
  d.SetRenderState(gfx::RenderState::StencilEnable, 0);
  DrawBorder(ctx);
  // The texts mark the stencil as they draw.
  d.SetRenderState(gfx::RenderState::StencilEnable, 1);
  DrawTexts(ctx);
}

std::array<gfx::Vec3, 2> CGame_PlayerInfo::Bounds(const CMeshFont* font) const {
  // A glyph's ink is as wide as its measured width and stands in the line height; a quarter of
  // the height more on either side holds the extruded sides seen in perspective.
  const double lineUnits = CMeshFontGlyphTable::kLineHeight;
  // Starts from half the badge width and only grows, so the box holds the widest of badge, count
  // and name. A text's measured units become world units by height / lineUnits: a count measuring
  // two line heights is two count heights wide, giving 1 + 0.25 = 1.25 count heights to either
  // side.
  double halfWidth = 0.5 * kBorderWidth;
  if (font != nullptr) {
    halfWidth = std::max(halfWidth, 0.5 * font->Measure(CountText().c_str()) * kCountHeight / lineUnits +
                                        0.25 * kCountHeight);
    halfWidth = std::max(halfWidth, 0.5 * font->Measure(name_.c_str()) * kNameHeight / lineUnits +
                                        0.25 * kNameHeight);
  } else {
    // Without a font nothing can be measured, so a fixed allowance of four count heights, about
    // 0.53 H to either side, stands in for both texts.
    halfWidth = std::max(halfWidth, 4 * kCountHeight);
  }
  // Below the anchor this reaches 0.0216 H + 2 x 0.0467 H = 0.115 H, which leaves room under the
  // name, drawn at half its height. Above, the badge top at 0.3615 H outweighs 1.5 count heights,
  // 0.2 H.
  const double bottom = -kNameDrop - 2 * kNameHeight, top = std::max(kBorderTop, 1.5 * kCountHeight);
  const double depth = kCountHeight;
  return {gfx::Vec3{static_cast<float>(position_.x - halfWidth), static_cast<float>(position_.y + bottom),
                    static_cast<float>(position_.z - depth)},
          gfx::Vec3{static_cast<float>(position_.x + halfWidth), static_cast<float>(position_.y + top),
                    static_cast<float>(position_.z + depth)}};
}

void CGame_PlayerInfo::DrawShadow(const CDrawContext* ctx) {
  if (ctx == nullptr || ctx->device == nullptr) return;
  PrepareDevice(ctx);
  DrawBorder(ctx);
  DrawTexts(ctx);
}

CGame_PlayerInfo_Plate::CGame_PlayerInfo_Plate(const CGame_PlayerInfo_PlateCreateInfo& info)
    : ITask(info), position_(info.position), scale_(info.scale), mode_(info.mode) {}

// Defined here because the header only declares the rotator class, and destroying it through
// unique_ptr needs the complete type.
CGame_PlayerInfo_Plate::~CGame_PlayerInfo_Plate() { rotator_.reset(); }

// Setting the mode already in force still restarts both the turn and the glare, so call this on a
// change, not every tick.
void CGame_PlayerInfo_Plate::SetMode(int mode) {
  mode_ = mode;
  frame_ = 0;
  rotator_.reset();
  if (mode >= 0 && mode <= 3) rotator_ = std::make_unique<CGame_Rotator_FlipPlate>(mode);
}

void CGame_PlayerInfo_Plate::Update(void*) {
  // The constructor only stores the mode; its rotator is made here, at the first update, and takes
  // its first step in the same tick.
  if (!rotator_) SetMode(mode_);
  if (rotator_) rotator_->Update();
  if (frame_ < kGlareFrames) ++frame_;
}

// Rotation comes first, so the plate turns about its own origin before it is scaled and moved into
// place. Until a rotator exists the plate is drawn unrotated.
gfx::Matrix CGame_PlayerInfo_Plate::World() const {
  const gfx::Matrix r = rotator_ ? rotator_->GetMatrix() : gfx::Matrix::Identity();
  return r * gfx::Scaling(scale_.x, scale_.y, scale_.z) * gfx::Translation(position_.x, position_.y, position_.z);
}

float CGame_PlayerInfo_Plate::GlareLevel() const {
  // Falls linearly with the frame: 0 gives 1.0, 5 gives 0.5 x 0.9 + 0.1 = 0.55, and 10 gives 0.1,
  // where it stays because Update stops counting there. The cast keeps the division from being an
  // integer one.
  return (1.0f - static_cast<float>(frame_) / kGlareFrames) * 0.9f + 0.1f;
}

void CGame_PlayerInfo_Plate::Draw(void* ctxPtr) {
  const auto* ctx = static_cast<const CDrawContext*>(ctxPtr);
  if (ctx == nullptr || ctx->modelManager == nullptr || ctx->effectManager == nullptr || ctx->imageManager == nullptr)
    return;
  // The plate samples this picture, so without the image or its texture the plate is skipped
  // altogether.
  Vantor::CImage* main = ctx->imageManager->GetImage("Main");
  if (main == nullptr || main->GetTexture() == nullptr) return;
  const gfx::Matrix view = ctx->view != nullptr ? *ctx->view : gfx::Matrix::Identity();
  const gfx::Matrix projection = ctx->projection != nullptr ? *ctx->projection : gfx::Matrix::Identity();
  const gfx::Matrix wv = World() * view;
  DrawModelThroughEffect(ctx->modelManager->GetModel("info_plate"), ctx->effectManager->GetEffect("PlayerInfo_Plate"),
                         0, [&](gfx::Effect& fx) {
                           fx.SetMatrix("g_mWVP", wv * projection);
                           fx.SetMatrix("g_mWV", wv);
                           fx.SetTexture("g_SrcTex", main->GetTexture());
                         });
}

void CGame_PlayerInfo_Plate::DrawGlare(const CDrawContext* ctx) {
  if (ctx == nullptr || ctx->modelManager == nullptr || ctx->effectManager == nullptr) return;
  const gfx::Matrix view = ctx->view != nullptr ? *ctx->view : gfx::Matrix::Identity();
  const gfx::Matrix projection = ctx->projection != nullptr ? *ctx->projection : gfx::Matrix::Identity();
  const float k = GlareLevel();
  DrawModelThroughEffect(ctx->modelManager->GetModel("info_plate"), ctx->effectManager->GetEffect("PlayerInfo_Plate"),
                         1, [&](gfx::Effect& fx) {
                           // Uses the same world matrix and model as Draw, so the glare covers the
                           // plate exactly at every stage of its turn.
                           fx.SetMatrix("g_mWVP", World() * view * projection);
                           fx.SetVector("g_vGlareColor", {k, k, k, 1.0f});
                         });
}
