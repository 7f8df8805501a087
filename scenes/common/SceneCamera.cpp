/*
 * Computes the camera's matrices once, at construction, and passes them on through a draw context
 * or the device's transforms.
 */
#include "scenes/common/SceneCamera.h"

#include "framework/base/CGameContext.h"
#include "platform/gfx/Device.h"

float SceneAspect(const CGameContext* gameContext) {
  return gameContext != nullptr && gameContext->aspectRatio > 0.0f ? gameContext->aspectRatio : 4.0f / 3.0f;
}

// The initialisers read eye, lookAt and up, so these must stay declared ahead of the matrices.
SceneCamera::SceneCamera(const CDrawContext& ctx, float nearZ)
    : view(gfx::LookAtLH(eye, lookAt, up)),
      projection(gfx::PerspectiveFovLH(kViewFovY, SceneAspect(ctx.gameContext), nearZ, kViewFarZ)) {}

CDrawContext SceneCamera::Into(const CDrawContext& ctx) const {
  CDrawContext copy = ctx;
  // The copy points into this camera, which must outlive it.
  copy.view = &view;
  copy.projection = &projection;
  copy.eye = &eye;
  copy.lookAt = &lookAt;
  copy.up = &up;
  return copy;
}

void SceneCamera::OnDevice(gfx::Device& device) const {
  device.SetTransform(gfx::TransformKind::View, view);
  device.SetTransform(gfx::TransformKind::Projection, projection);
}
