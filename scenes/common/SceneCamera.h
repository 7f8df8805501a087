#pragma once
// The scenes' fixed camera: the eye kViewCameraZ in front of the origin looking at it, y up,
// with the view constants' field of view and far plane, the given near plane and the game's
// aspect ratio (4:3 without a positive one).
#include "framework/app/ViewConstants.h"
#include "framework/base/CDrawContext.h"
#include "platform/gfx/Math.h"

class CGameContext;
namespace gfx {
class Device;
}

// The game's aspect ratio; 4:3 without a game context or a positive ratio.
float SceneAspect(const CGameContext* gameContext);

struct SceneCamera {
  gfx::Vec3 eye{0.0f, 0.0f, kViewCameraZ};
  gfx::Vec3 lookAt{0.0f, 0.0f, 0.0f};
  gfx::Vec3 up{0.0f, 1.0f, 0.0f};
  gfx::Matrix view;
  gfx::Matrix projection;

  explicit SceneCamera(const CDrawContext& ctx, float nearZ = kViewNearZ);
  SceneCamera(const SceneCamera&) = delete;
  SceneCamera& operator=(const SceneCamera&) = delete;

  gfx::Matrix ViewProjection() const { return view * projection; }
  // A copy of ctx that carries this camera: its matrices, eye, look-at point and up vector.
  CDrawContext Into(const CDrawContext& ctx) const;
  // The device's view and projection.
  void OnDevice(gfx::Device& device) const;
};
