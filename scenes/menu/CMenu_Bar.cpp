/*
 * Draws a menu bar in separate layers: the model over a blurred picture, its captions, its picture
 * and its glare, each called on its own by the owner. The model takes World(), which is scale then
 * placement, while captions and picture use the placement alone, so resizing the model leaves them
 * as they are. Flag bits choose which captions and picture exist, and a hidden bar draws none of
 * its layers. AddCaptionAndPictureBoxes repeats the placing of the drawing code, so a change to
 * one must be made in the other.
 */
#include "scenes/menu/CMenu_Bar.h"

#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"
#include "framework/base/CDrawContext.h"
#include "framework/base/CUpdateContext.h"
#include "framework/script/ISceneScriptExecuter.h"
#include "framework/util/CMeshFont.h"
#include "framework/util/ResourceLookup.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Effect.h"
#include "scenes/common/LayerArea.h"
#include "scenes/common/ModelDraw.h"
#include "scenes/menu/MenuNames.h"

namespace Menu {

gfx::Matrix PlaceAt(const gfx::Vec3& p, const gfx::Matrix& placement) {
  // Subtracting the transformed origin leaves only the turned and scaled offset of p, which is
  // then added after the placement. With a placement that doubles and moves by (5, 0, 0), p = (1,
  // 0, 0) goes to (7, 0, 0) and the origin to (5, 0, 0), so d is (2, 0, 0) and the text's origin
  // lands at (7, 0, 0), where the placement itself sends p.
  const gfx::Vec3 d = gfx::TransformCoord(p, placement) - gfx::TransformCoord({0.0f, 0.0f, 0.0f}, placement);
  return placement * gfx::Translation(d.x, d.y, d.z);
}

}  // namespace Menu

namespace {

gfx::Matrix ViewOf(const CDrawContext* ctx) { return ctx->view != nullptr ? *ctx->view : gfx::Matrix::Identity(); }
gfx::Matrix ProjectionOf(const CDrawContext* ctx) {
  return ctx->projection != nullptr ? *ctx->projection : gfx::Matrix::Identity();
}

}  // namespace

CMenu_Bar::CMenu_Bar(const CMenu_BarCreateInfo& info)
    : ITask(info),
      visible_(info.visible),
      scale_(info.scale),
      placement_(info.placement),
      model_(info.model),
      flags_(info.flags),
      pushScript_(info.pushScript),
      caption1_(info.caption1),
      caption2_(info.caption2),
      pictureImage_(info.pictureImage),
      picturePosition_(info.picturePosition),
      pictureQuad_(info.pictureQuad),
      pictureSource_(info.pictureSource) {}

gfx::Matrix CMenu_Bar::World() const { return gfx::Scaling(scale_.x, scale_.y, scale_.z) * placement_; }

bool CMenu_Bar::HitTest(Vantor::CImage* backBuffer, const Vantor::Vec2d& mouse, const CUpdateContext* ctx) {
  if (ctx == nullptr) return false;
  // Picks with the same model and World() as Draw, so the clickable shape follows the drawn one,
  // scale included.
  return HitTestModel(FindModelOrReport(ctx->modelManager, model_), World(), backBuffer, &mouse, ctx);
}

void CMenu_Bar::RunPushScript(ISceneScriptExecuter* executer, const CUpdateContext* ctx) {
  // An empty name means the bar has no script, and it returns before the file check so that
  // nothing is looked up for it.
  if (pushScript_.empty() || executer == nullptr) return;
  if (!ScriptFileExistsOrReport(pushScript_)) return;
  executer->ExecScript(pushScript_.c_str(), ctx);
}

void CMenu_Bar::Draw(void* ctxPtr) {
  const auto* ctx = static_cast<const CDrawContext*>(ctxPtr);
  if (!visible_ || ctx == nullptr) return;
  Vantor::CImage* blur = FindImageOrReport(ctx->imageManager, Menu::kBlur0);
  // The bar's surface is made from the blurred picture, so without that image the model is not
  // drawn.
  if (blur == nullptr) return;
  const gfx::Matrix wv = World() * ViewOf(ctx);
  const gfx::Matrix projection = ProjectionOf(ctx);
  DrawModelThroughEffect(FindModelOrReport(ctx->modelManager, model_),
                         FindEffectOrReport(ctx->effectManager, Menu::kBarEffect), 0, [&](gfx::Effect& fx) {
                           fx.SetMatrix("g_mWVP", wv * projection);
                           fx.SetMatrix("g_mWV", wv);
                           fx.SetTexture("g_SrcTex", blur->GetTexture());
                         });
}

void CMenu_Bar::DrawCaptions(const CDrawContext* ctx) {
  if (!visible_ || ctx == nullptr || ctx->meshFont == nullptr) return;
  // Pairs each flag bit with a pointer to its caption, so the loop treats both alike without
  // copying their strings.
  for (const auto& [bit, caption] : {std::pair{CMenu_BarCreateInfo::kCaption1, &caption1_},
                                     std::pair{CMenu_BarCreateInfo::kCaption2, &caption2_}}) {
    if ((flags_ & bit) == 0) continue;
    ctx->meshFont->Draw(ctx, caption->text.c_str(), Menu::PlaceAt(caption->position, placement_), caption->height,
                        caption->alignment, caption->colour);
  }
}

// Adds one box for each caption and picture whose flag is set, using the same text, height,
// alignment and placement as the drawing; the model itself is not included.
void CMenu_Bar::AddCaptionAndPictureBoxes(const CMeshFont* font, AreaBuilder& area) const {
  if (!visible_) return;
  for (const auto& [bit, caption] : {std::pair{CMenu_BarCreateInfo::kCaption1, &caption1_},
                                     std::pair{CMenu_BarCreateInfo::kCaption2, &caption2_}}) {
    if ((flags_ & bit) != 0)
      area.AddText(font, caption->text.c_str(), Menu::PlaceAt(caption->position, placement_), caption->height,
                   caption->alignment);
  }
  if ((flags_ & CMenu_BarCreateInfo::kPicture) == 0) return;
  const gfx::Vec3& p = picturePosition_;
  const gfx::Vec3 a = p + gfx::Vec3{static_cast<float>(pictureQuad_.left), static_cast<float>(pictureQuad_.top), 0.0f};
  const gfx::Vec3 b =
      p + gfx::Vec3{static_cast<float>(pictureQuad_.right), static_cast<float>(pictureQuad_.bottom), 0.0f};
  // The quad's top may be above or below its bottom in value, so the corners are sorted first:
  // (-2, 1) and (2, -1) become (-2, -1) and (2, 1). The box stays in the bar's own space and the
  // placement goes along with it.
  area.Add({gfx::Minimize(a, b), gfx::Maximize(a, b)}, placement_);
}

void CMenu_Bar::DrawPicture(const CDrawContext* ctx) {
  if (!visible_ || (flags_ & CMenu_BarCreateInfo::kPicture) == 0 || ctx == nullptr || ctx->device == nullptr ||
      ctx->imageManager == nullptr)
    return;
  Vantor::CImage* picture = FindImageOrReport(ctx->imageManager, pictureImage_);
  Vantor::CImage* back = ctx->imageManager->GetImageByIndex(0);
  if (picture == nullptr || back == nullptr) return;
  gfx::Device& device = *ctx->device;
  // Only the cull mode is saved and put back at the end; the blend states and the three transforms
  // stay as set here, so later drawing must set its own.
  const std::uint32_t cull = device.GetRenderState(gfx::RenderState::CullMode);
  device.SetRenderState(gfx::RenderState::CullMode, gfx::CullNone);
  device.SetRenderState(gfx::RenderState::AlphaBlendEnable, 1);
  device.SetRenderState(gfx::RenderState::BlendOp, gfx::BlendOpAdd);
  device.SetRenderState(gfx::RenderState::SrcBlend, gfx::BlendSrcAlpha);
  device.SetRenderState(gfx::RenderState::DestBlend, gfx::BlendInvSrcAlpha);
  // The world transform is identity because corner() already applies the placement; setting it
  // here as well would apply it twice.
  device.SetTransform(gfx::TransformKind::World, gfx::Matrix::Identity());
  device.SetTransform(gfx::TransformKind::View, ViewOf(ctx));
  device.SetTransform(gfx::TransformKind::Projection, ProjectionOf(ctx));
  const gfx::Vec3& p = picturePosition_;
  const auto corner = [&](double x, double y) {
    return gfx::TransformCoord(p + gfx::Vec3{static_cast<float>(x), static_cast<float>(y), 0.0f}, placement_);
  };
  const gfx::Vec3 tl = corner(pictureQuad_.left, pictureQuad_.top);
  const gfx::Vec3 tr = corner(pictureQuad_.right, pictureQuad_.top);
  const gfx::Vec3 br = corner(pictureQuad_.right, pictureQuad_.bottom);
  const gfx::Vec3 bl = corner(pictureQuad_.left, pictureQuad_.bottom);
  // Corners run top left, top right, bottom right, bottom left, and the source edges follow as
  // left, right, top, bottom. The casts drop any fraction of a source edge, so 10.9 becomes 10.
  back->Draw(tl.x, tl.y, tl.z, tr.x, tr.y, tr.z, br.x, br.y, br.z, bl.x, bl.y, bl.z, picture,
             static_cast<int>(pictureSource_.left), static_cast<int>(pictureSource_.right),
             static_cast<int>(pictureSource_.top), static_cast<int>(pictureSource_.bottom), 2, 4, 1.0f);
  device.SetRenderState(gfx::RenderState::CullMode, cull);
}

void CMenu_Bar::DrawGlare(const CDrawContext* ctx) {
  // State 1 shows no glare, and neither does a hidden bar.
  if (!visible_ || GetState() == 1 || ctx == nullptr) return;
  const float power = GlarePower();
  // The same world matrix as in Draw lays the glare exactly over the bar's model.
  const gfx::Matrix wvp = World() * ViewOf(ctx) * ProjectionOf(ctx);
  DrawModelThroughEffect(FindModelOrReport(ctx->modelManager, model_),
                         FindEffectOrReport(ctx->effectManager, Menu::kBarGlareEffect), 0, [&](gfx::Effect& fx) {
                           fx.SetMatrix("g_mWVP", wvp);
                           fx.SetFloat("g_power", power);
                         });
}
