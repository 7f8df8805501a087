#pragma once
// The spheres of the board: a glass bead on a free cell (CGame_EmptySphere, task type 112) and a
// red or yellow patterned bead on an occupied one (CGame_PatternedSphere, 113). A cell's
// controller creates, moves, turns and kills them; the board pass draws them by type id.
#include <optional>

#include "engine/math/Vec2d.h"
#include "engine/task/ITask.h"
#include "scenes/game/IGame_PassDrawable.h"
#include "platform/gfx/Math.h"

class CDrawContext;
class CUpdateContext;
namespace Vantor {
class CImage;
}

class IGame_SphereCreateInfo : public Vantor::Task::ITaskCreateInfo {};

class IGame_Sphere : public Vantor::Task::ITask, public IGame_PassDrawable {
public:
  explicit IGame_Sphere(const IGame_SphereCreateInfo& info) : ITask(info) {}
  void Finalize(void*) override {}
  void Update(void*) override {}
  void Draw(void*) override {}
  int GetKind() override = 0;
  int GetTypeId() override = 0;
  // Whether the cursor (pixels of `image`, the back buffer) points at the sphere, through the
  // context's view and projection.
  virtual bool HitTest(Vantor::CImage* image, const Vantor::Vec2d* cursor, const CUpdateContext* ctx);
  // The world position, set every tick by the controller's movers.
  virtual void SetPosition(float x, float y, float z) = 0;
};

// Frame counts of the sphere kinds (0 resting, 1 appearing, 2 start pose, 3 put or flipped,
// 4 winner's chip); an empty sphere has none for 3 and 4.
inline constexpr int kSphereDurations[5] = {100, 30, 20, 15, 60};

// The pattern colours of red and yellow.
inline constexpr gfx::Vec4 kSpherePatternRed{222.0f / 255, 27.0f / 255, 29.0f / 255, 1.0f};
inline constexpr gfx::Vec4 kSpherePatternYellow{250.0f / 255, 182.0f / 255, 10.0f / 255, 1.0f};
