#pragma once
// One board cell's controller (task type 114): it performs the cell's sphere actions, each of
// which replaces the cell's sphere by a new one with the movers, rotator and effect script of
// the action, and every tick applies the movers and rotators to the sphere.
#include <memory>
#include <vector>

#include "engine/math/Vec2d.h"
#include "engine/task/ITask.h"
#include "platform/gfx/Math.h"
#include "scenes/game/board/IGame_Mover.h"

class CUpdateContext;
class IGame_Sphere;
class CGame_PatternedSphere;
namespace Vantor {
class CImage;
}

// What a cell's controller performs at its next update (1 to 18).
using CGame_SphereAction = int;

class CGame_SphereControllerCreateInfo : public Vantor::Task::ITaskCreateInfo {
public:
  gfx::Vec3 position;  // the cell centre
  gfx::Vec3 scale;     // handed to every sphere it creates
};

class CGame_SphereController : public Vantor::Task::ITask {
public:
  static constexpr int kTypeId = 114;

  explicit CGame_SphereController(const CGame_SphereControllerCreateInfo& info);
  // Deletes its movers and rotators; the sphere belongs to the task list.
  ~CGame_SphereController() override;

  void Finalize(void*) override {}
  // Performs a pending action, then moves and turns the sphere.
  void Update(void* ctx) override;
  void Draw(void*) override {}
  int GetKind() override { return 1; }
  int GetTypeId() override { return kTypeId; }

  // Performed at the next update; a second call before it replaces the first.
  void SetAction(CGame_SphereAction action);
  // False while no sphere is shown; otherwise the sphere's own pick.
  bool HitTest(Vantor::CImage* image, const Vantor::Vec2d* cursor, const CUpdateContext* ctx);

  IGame_Sphere* GetSphere() const { return sphere_; }
  int GetCurrentAction() const { return currentAction_; }
  bool IsActionPending() const { return actionPending_; }
  const gfx::Vec3& GetPosition() const { return position_; }
  const gfx::Vec3& GetScale() const { return scale_; }
  const std::vector<std::unique_ptr<IGame_Mover>>& GetMovers() const { return movers_; }
  const std::vector<std::unique_ptr<IGame_Rotator>>& GetRotators() const { return rotators_; }

private:
  void Perform(int action, CUpdateContext* ctx);
  void Animate();

  gfx::Vec3 position_;
  gfx::Vec3 scale_;
  int currentAction_ = 0;
  bool actionPending_ = true;
  int requestedAction_ = 0;
  IGame_Sphere* sphere_ = nullptr;              // borrowed: a task of the scene's list
  CGame_PatternedSphere* patterned_ = nullptr;  // the same sphere when it is a patterned one
  std::vector<std::unique_ptr<IGame_Mover>> movers_;
  std::vector<std::unique_ptr<IGame_Rotator>> rotators_;
};
