#include "framework/clouds/CCloudParticle.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CImage.h"
#include "framework/base/CDrawContext.h"
#include "framework/clouds/CCloudScene.h"
#include "platform/gfx/Device.h"

using gfx::RenderState;

namespace {

// False when the fan lies wholly on the outer side of one plane of the clip volume (left,
// right, top, bottom or behind the eye), so that no pixel of it can be drawn.
bool MayCoverView(const gfx::VertexPositionColourTex (&fan)[4], const gfx::Matrix& wvp) {
  unsigned outside = 0x1F;  // bit per plane: every corner so far beyond it
  for (const auto& vertex : fan) {
    const gfx::Vec4 c = gfx::Transform(gfx::Vec3{vertex.x, vertex.y, vertex.z}, wvp);
    unsigned out = 0;
    if (c.x < -c.w) out |= 1;
    if (c.x > c.w) out |= 2;
    if (c.y < -c.w) out |= 4;
    if (c.y > c.w) out |= 8;
    if (c.w <= 0) out |= 16;
    outside &= out;
  }
  return outside == 0;
}

// The fog of the puff effect at view depth `depth`: none up to g_FogNear, complete from
// g_FogFar on (far may be nearer than near; equal distances fog everything beyond them). The
// billboard faces the camera, so all of it lies at the depth of its centre.
bool WhollyInFog(float depth, double fogNear, double fogFar) {
  const float near = static_cast<float>(fogNear), far = static_cast<float>(fogFar);
  const float span = far - near;
  if (std::fabs(span) <= 1e-5f) return !(depth < far);
  return (far - depth) / span <= 0.0f;
}

}  // namespace

CCloudParticle::CCloudParticle(const CCloudParticleCreateInfo& createInfo)
    : IParticle(createInfo), variant_(createInfo.variant) {}

Vantor::Vec3d CCloudParticle::GetPosition() { return Vantor::Vec3d(position_[0], position_[1], position_[2]); }

void CCloudParticle::Draw(void* ctx) {
  auto* context = static_cast<CDrawContext*>(ctx);
  if (context == nullptr || context->cloudScene == nullptr || context->view == nullptr ||
      context->projection == nullptr)
    return;
  const CCloudFrame& frame = context->cloudScene->Frame();
  if (frame.device == nullptr || frame.particleEffect == nullptr) return;
  if ((variant_ == 1 ? frame.puff2 : frame.puff1) == nullptr) return;
  const gfx::Matrix& v = *context->view;
  const gfx::Matrix& p = *context->projection;
  // The camera's rotation: the inverse view without its translation.
  const CCloudBillboard& billboard = context->cloudScene->BillboardFor(v);
  const gfx::Matrix world = gfx::Scaling(velocity_[0], velocity_[1], velocity_[2]) * billboard.rotation *
                            gfx::Translation(position_[0], position_[1], position_[2]);
  const float corners[4][4] = {{1, -1, 1, 1}, {-1, -1, 0, 1}, {-1, 1, 0, 0}, {1, 1, 1, 0}};
  gfx::VertexPositionColourTex fan[4];
  for (int i = 0; i < 4; ++i)
    fan[i] = {corners[i][0], corners[i][1], 0.0f, billboard.colours[i], corners[i][2], corners[i][3]};
  const gfx::Matrix wv = world * v;
  // A puff wholly outside the view (most of the environment pass's, above its field of view)
  // or wholly in the fog (the last stretch of its way towards the main camera) cannot leave a
  // pixel: it is not handed to the device at all.
  const CCloudParams& params = context->cloudScene->Params();
  if (!MayCoverView(fan, wv * p) || WhollyInFog(wv.m[3][2], params.particleFogNear, params.particleFogFar)) return;
  // The scene draws the puffs of a pass together, corners placed in the world.
  for (auto& corner : fan) {
    const gfx::Vec4 w = gfx::Transform(gfx::Vec3{corner.x, corner.y, corner.z}, world);
    corner.x = w.x;
    corner.y = w.y;
    corner.z = w.z;
  }
  context->cloudScene->AddPuff(context, fan, variant_);
}
