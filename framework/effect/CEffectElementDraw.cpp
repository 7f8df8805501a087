// Drawing of the effect elements through the graphics device.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModel.h"
#include "engine/graphics/CModelManager.h"
#include "framework/base/CDrawContext.h"
#include "framework/effect/CEffectElement.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Mesh.h"

namespace Effect {

namespace {

constexpr float kHalfPiF = 1.57079637f;  // pi/2 in single precision
constexpr const char* kModelEffectName = "model_element_effect";

// With row vectors, as the translation in row m[3] implies, the X turn is applied first, then Y,
// then Z. Changing the order of the factors changes the pose whenever more than one angle is
// non-zero.
gfx::Matrix AnglesRotation(const Vector3& b) {
  return gfx::RotationX(b.x) * gfx::RotationY(b.y) * gfx::RotationZ(b.z);
}

// The inverse of the view matrix without its translation: a flat element faces the camera.
gfx::Matrix FacingCamera(const gfx::Matrix* view) {
  // A missing view, like one that cannot be inverted below, gives the identity, so the element is
  // still drawn, unturned, in its own plane.
  if (view == nullptr) return gfx::Matrix::Identity();
  std::optional<gfx::Matrix> inverse = gfx::Inverse(*view);
  if (!inverse) return gfx::Matrix::Identity();
  // The last row of the inverse holds the camera's position. It is cleared because the caller
  // multiplies by the element's own translation afterwards, and the two offsets would otherwise
  // add up.
  inverse->m[3][0] = inverse->m[3][1] = inverse->m[3][2] = 0.0f;
  return *inverse;
}

}  // namespace

// Picks the rotation part of a flat element's world matrix. The two camera modes ignore anglesB;
// any orientation value other than those two falls through to the element's own angles.
gfx::Matrix OrientationRotation(int orientation, const CDrawContext& ctx, const Vector3& anglesB) {
  if (orientation == kOrientationUprightY) {
    // Without a camera position the element faces the camera instead.
    if (ctx.eye == nullptr || ctx.lookAt == nullptr) return FacingCamera(ctx.view);
    // The height difference is left out, so the element turns about Y only and stays upright. With
    // the eye at z = 10 in front of the target, atan2(10, 0) is pi/2 and the turn is 0; at z = -10
    // it is pi; at x = 10 it is pi/2. With the eye straight above, atan2(0, 0) is 0 and the turn
    // is pi/2.
    const float dx = ctx.eye->x - ctx.lookAt->x;
    const float dz = ctx.eye->z - ctx.lookAt->z;
    return gfx::RotationY(kHalfPiF - std::atan2(dz, dx));
  }
  if (orientation == kOrientationFaceCamera) return FacingCamera(ctx.view);
  return AnglesRotation(anglesB);
}

// Shared by the flat elements and the models. It sets all three blend states in each case, so
// nothing from the element drawn before leaks in, and it does not put the old values back.
void SetElementBlend(gfx::Device& device, int blendMode) {
  device.SetRenderState(gfx::RenderState::AlphaBlendEnable, 1);
  // For a source of 0.5 with alpha 0.5 over a destination of 0.8, mode 1 gives 0.8 + 0.25, which
  // saturates at 1; mode 2 gives 0.8 - 0.25 = 0.55; any other mode gives 0.25 + 0.8 * 0.5 = 0.65.
  switch (blendMode) {
    case 1:  // additive glow
      device.SetRenderState(gfx::RenderState::BlendOp, gfx::BlendOpAdd);
      device.SetRenderState(gfx::RenderState::SrcBlend, gfx::BlendSrcAlpha);
      device.SetRenderState(gfx::RenderState::DestBlend, gfx::BlendOne);
      break;
    case 2:  // darkening: destination minus source
      device.SetRenderState(gfx::RenderState::BlendOp, gfx::BlendOpRevSubtract);
      device.SetRenderState(gfx::RenderState::SrcBlend, gfx::BlendSrcAlpha);
      device.SetRenderState(gfx::RenderState::DestBlend, gfx::BlendOne);
      break;
    default:  // ordinary transparency
      device.SetRenderState(gfx::RenderState::BlendOp, gfx::BlendOpAdd);
      device.SetRenderState(gfx::RenderState::SrcBlend, gfx::BlendSrcAlpha);
      device.SetRenderState(gfx::RenderState::DestBlend, gfx::BlendInvSrcAlpha);
      break;
  }
}

namespace {

// World, view and projection of a flat element; culling off. Returns the cull mode to restore.
std::uint32_t BeginFlatDraw(gfx::Device& device, const CDrawContext& ctx, const IEffectElement& element,
                            int orientation, int blendMode, bool alphaTestOff) {
  const Vector3 p = element.Placement();
  // The rotation comes before the translation, so the element turns about its own centre and not
  // about the world origin. There is no scale factor here.
  const gfx::Matrix world = OrientationRotation(orientation, ctx, element.AnglesB()) * gfx::Translation(p.x, p.y, p.z);
  device.SetTransform(gfx::TransformKind::World, world);
  device.SetTransform(gfx::TransformKind::View, ctx.view != nullptr ? *ctx.view : gfx::Matrix::Identity());
  device.SetTransform(gfx::TransformKind::Projection,
                      ctx.projection != nullptr ? *ctx.projection : gfx::Matrix::Identity());
  // Read before it is overwritten. Each caller must set the returned value again after its last
  // draw call; the transforms, blend states and stage states set here stay as they are.
  const std::uint32_t cull = device.GetRenderState(gfx::RenderState::CullMode);
  device.SetRenderState(gfx::RenderState::CullMode, gfx::CullNone);
  SetElementBlend(device, blendMode);
  // Circles and rings pass true. A sprite passes false, because the element pass chooses the alpha
  // test for it before calling Draw and that choice has to survive.
  if (alphaTestOff) device.SetRenderState(gfx::RenderState::AlphaTestEnable, 0);
  // Texture x vertex colour, colour and alpha alike (no texture reads as opaque white), so the
  // vertex alpha applies whatever an earlier draw left in stage 0.
  device.SetStageState(0, gfx::StageState::ColourOp, gfx::OpModulate);
  device.SetStageState(0, gfx::StageState::ColourArg1, gfx::ArgTexture);
  device.SetStageState(0, gfx::StageState::ColourArg2, gfx::ArgDiffuse);
  device.SetStageState(0, gfx::StageState::AlphaOp, gfx::OpModulate);
  device.SetStageState(0, gfx::StageState::AlphaArg1, gfx::ArgTexture);
  device.SetStageState(0, gfx::StageState::AlphaArg2, gfx::ArgDiffuse);
  return cull;
}

// The cast checks nothing, so the pointer given to Draw must really point to a CDrawContext. Null
// comes back for a missing context or a missing device, which lets each Draw cover both with one
// test.
const CDrawContext* DrawContext(void* ctx) {
  const auto* c = static_cast<const CDrawContext*>(ctx);
  return (c != nullptr && c->device != nullptr) ? c : nullptr;
}

}  // namespace

void CEffectElement_Circle::Draw(void* ctxPtr) {
  const CDrawContext* ctx = DrawContext(ctxPtr);
  // Tested before any device state changes, so an invisible element leaves the device as it found
  // it.
  if (ctx == nullptr || !IsVisible()) return;
  gfx::Device& device = *ctx->device;
  const std::uint32_t cull = BeginFlatDraw(device, *ctx, *this, orientation, blendMode, true);
  FillVertices(Progress());
  device.SetTexture(0, nullptr);
  // A fan of 32 triangles reads 34 vertices, so vertices_ must hold at least that many after
  // FillVertices.
  device.DrawFromMemory(gfx::PrimitiveType::TriangleFan, 32, vertices_.data(), gfx::VertexFormat::PositionColour);
  device.SetRenderState(gfx::RenderState::CullMode, cull);
}

void CEffectElement_Ring::Draw(void* ctxPtr) {
  const CDrawContext* ctx = DrawContext(ctxPtr);
  if (ctx == nullptr || !IsVisible()) return;
  gfx::Device& device = *ctx->device;
  const std::uint32_t cull = BeginFlatDraw(device, *ctx, *this, orientation, blendMode, true);
  device.SetTexture(0, nullptr);
  // Bit 1 of bands selects the outer band and bit 0 the inner one: 3 draws both, 0 draws neither.
  // Both bands are built in the same vertices_ buffer, so one has to be drawn before the next is
  // filled.
  if (bands & 2) {
    FillBand(Progress(), Band::Outer);
    // A strip of n triangles reads n + 2 vertices: with 16 segments that is 32 triangles and 34
    // vertices.
    device.DrawFromMemory(gfx::PrimitiveType::TriangleStrip, 2 * segments, vertices_.data(),
                          gfx::VertexFormat::PositionColour);
  }
  if (bands & 1) {
    FillBand(Progress(), Band::Inner);
    device.DrawFromMemory(gfx::PrimitiveType::TriangleStrip, 2 * segments, vertices_.data(),
                          gfx::VertexFormat::PositionColour);
  }
  device.SetRenderState(gfx::RenderState::CullMode, cull);
}

void CEffectElement_Sprite::Draw(void* ctxPtr) {
  const CDrawContext* ctx = DrawContext(ctxPtr);
  if (ctx == nullptr || !IsVisible()) return;
  // Never drawn from a missing image (the lookup has said so on the debug output).
  Vantor::CImage* image = ctx->imageManager != nullptr ? ctx->imageManager->GetImage(textureName) : nullptr;
  // Leaving here, before BeginFlatDraw, means there is no cull mode to restore.
  if (image == nullptr || image->GetTexture() == nullptr) return;
  gfx::Device& device = *ctx->device;
  const std::uint32_t cull = BeginFlatDraw(device, *ctx, *this, orientation, blendMode, false);
  FillVertices(Progress());
  device.SetTexture(0, image->GetTexture());
  device.DrawFromMemory(gfx::PrimitiveType::TriangleStrip, 2, vertices_.data(), gfx::VertexFormat::PositionColourTex);
  device.SetRenderState(gfx::RenderState::CullMode, cull);
}

// An upper bound for how far the drawn model extends from its placement at the current progress.
// It stays valid under any rotation because it is a distance from the model's origin.
std::optional<double> CEffectElement_Model::Reach(const CDrawContext& ctx) const {
  Vantor::CModel* model = ctx.modelManager != nullptr ? ctx.modelManager->GetModel(modelName) : nullptr;
  if (model == nullptr || model->GetMesh() == nullptr) return 0.0;  // nothing is drawn
  // The farthest corner of the model's box from its origin, which the draw turns, scales and
  // places: no vertex lies farther.
  const gfx::Vec3& lo = model->GetMesh()->BoxMin();
  const gfx::Vec3& hi = model->GetMesh()->BoxMax();
  // Takes the larger absolute bound on each axis. A box from (-3, 0, -1) to (2, 4, 1) gives
  // hypot(3, 4, 1), about 5.1; at scale 2 the reach is about 10.2.
  const double farthest = std::hypot(std::max(std::abs(double{lo.x}), std::abs(double{hi.x})),
                                     std::max(std::abs(double{lo.y}), std::abs(double{hi.y})),
                                     std::max(std::abs(double{lo.z}), std::abs(double{hi.z})));
  // The absolute value keeps the distance positive for a negative scale, which mirrors the model.
  return farthest * std::abs(ScaleAt(Progress()));
}

void CEffectElement_Model::Draw(void* ctxPtr) {
  const CDrawContext* ctx = DrawContext(ctxPtr);
  if (ctx == nullptr || !IsVisible()) return;
  if (ctx->modelManager == nullptr || ctx->effectManager == nullptr) return;
  Vantor::CModel* model = ctx->modelManager->GetModel(modelName);
  Vantor::CEffect* effect = ctx->effectManager->GetEffect(kModelEffectName);
  // Model and shader effect are both looked up before any render state is touched, so a failed
  // lookup draws nothing and changes nothing.
  if (model == nullptr || effect == nullptr || effect->GetEffect() == nullptr) return;
  gfx::Effect& fx = *effect->GetEffect();
  gfx::Device& device = *ctx->device;

  const int t = Progress();
  const float s = ScaleAt(t);
  const float alpha = AlphaAt(t);
  const Vector3 p = Placement();
  // The scale is uniform, so it could trade places with the rotation, but the translation must
  // stay last or the placement would be scaled and turned too.
  const gfx::Matrix world = AnglesRotation(AnglesB()) * gfx::Scaling(s, s, s) * gfx::Translation(p.x, p.y, p.z);
  const gfx::Matrix view = ctx->view != nullptr ? *ctx->view : gfx::Matrix::Identity();
  const gfx::Matrix projection = ctx->projection != nullptr ? *ctx->projection : gfx::Matrix::Identity();
  const gfx::Matrix wvp = world * view * projection;

  SetElementBlend(device, blendMode);
  if (blendMode == 1) device.SetRenderState(gfx::RenderState::Lighting, 0);
  device.SetRenderState(gfx::RenderState::AlphaTestEnable, 0);

  const std::vector<Vantor::CImage*>& textures = model->GetTextures();
  const int materials = static_cast<int>(model->GetMaterialCount());
  for (int i = 0; i < materials; ++i) {
    // The texture list may be shorter than the material count, or hold null entries; such
    // materials are drawn untextured.
    Vantor::CImage* texture = static_cast<size_t>(i) < textures.size() ? textures[static_cast<size_t>(i)] : nullptr;
    const bool textured = texture != nullptr && texture->GetTexture() != nullptr;
    fx.SetTechnique("TShader");
    unsigned passes = 0;
    fx.Begin(&passes, 0);
    // The pass is chosen by index and not looped over: pass 0 for a material with a texture, pass
    // 1 for one without.
    fx.BeginPass(textured ? 0 : 1);
    fx.SetMatrix("g_mWVP", wvp);
    if (textured) fx.SetTexture("g_tex", texture->GetTexture());
    fx.SetFloat("g_alpha", alpha);
    // The parameters are set while the pass is already active, so they have to be committed before
    // DrawSubset for this material to be drawn with them.
    fx.CommitChanges();
    model->DrawSubset(i);
    fx.EndPass();
    fx.End();
  }
}

}  // namespace Effect
