/*
 * Turns an action number into the sphere shown in one cell and then animates it. SetAction only
 * stores the request; the next Update carries it out through Perform, which removes the old sphere
 * and builds the new one, its movers, its rotator and its effect script from one row of a table.
 * Animate then runs on every update and writes position and rotation into the sphere. The
 * controller owns movers and rotators, but holds the sphere by plain pointers, as the sphere is
 * handed to the task manager and ended with Kill.
 */
#include "scenes/game/board/CGame_SphereController.h"

#include "engine/task/CTaskManager.h"
#include "framework/base/CUpdateContext.h"
#include "framework/effect/EffectScript.h"
#include "scenes/game/board/CGame_EmptySphere.h"
#include "scenes/game/board/CGame_Movers.h"
#include "scenes/game/board/CGame_PatternedSphere.h"
#include "scenes/game/board/CGame_Rotators.h"

namespace {

enum class Spin { None, Start, Flash, PutReverse, Put, FlipReverse, Flip, Still };

// One row of the action table: the sphere made (none, empty or patterned), its colour and
// kind, the kind set again before the effect script, the movers, the rotator, the script.
struct ActionSpec {
  enum Sphere { kNone, kEmpty, kPatterned } sphere = kNone;
  int colour = 0;
  int kind = 0;
  int setKind = -1;  // -1: none
  bool movers = false;
  Spin spin = Spin::None;
  const char* script = nullptr;
};

// The rows are filled by position, so a new field in the middle of ActionSpec shifts every row.
// Action 12, for example, reads: patterned sphere, colour 1 (yellow), kind 3, kind 3 set again, no
// movers, put spin, yellow put script. Rows with an empty sphere name no spin, since Animate turns
// patterned spheres only.
ActionSpec SpecOf(int action) {
  using S = ActionSpec;
  switch (action) {
    case 1: return {S::kEmpty, 0, 1, -1, true, Spin::None, nullptr};
    case 2: return {S::kPatterned, 0, 1, -1, true, Spin::Start, nullptr};
    case 3: return {S::kPatterned, 1, 1, -1, true, Spin::Start, nullptr};
    case 4: return {S::kEmpty, 0, 2, -1, false, Spin::None, nullptr};
    case 5: return {S::kPatterned, 0, 2, -1, false, Spin::Flash, nullptr};
    case 6: return {S::kPatterned, 1, 2, -1, false, Spin::Flash, nullptr};
    case 7: return {S::kEmpty, 0, 0, -1, false, Spin::None, nullptr};
    case 8: return {S::kPatterned, 0, 0, -1, false, Spin::None, nullptr};
    case 9: return {S::kPatterned, 1, 0, -1, false, Spin::None, nullptr};
    case 10: return {S::kEmpty, 0, 0, -1, false, Spin::None, nullptr};
    case 11: return {S::kPatterned, 0, 3, 3, false, Spin::PutReverse, "scripts\\game\\e_put_red.lua"};
    case 12: return {S::kPatterned, 1, 3, 3, false, Spin::Put, "scripts\\game\\e_put_yellow.lua"};
    case 13: return {S::kPatterned, 0, 3, 3, false, Spin::FlipReverse, "scripts\\game\\e_flip_red.lua"};
    case 14: return {S::kPatterned, 1, 3, 3, false, Spin::Flip, "scripts\\game\\e_flip_yellow.lua"};
    case 17: return {S::kPatterned, 0, 0, 4, false, Spin::Still, "scripts\\game\\e_win_red_sphere.lua"};
    case 18: return {S::kPatterned, 1, 0, 4, false, Spin::Still, "scripts\\game\\e_win_yellow_sphere.lua"};
    default: return {};  // 15, 16 and numbers outside 1..18: nothing
  }
}

std::unique_ptr<IGame_Rotator> MakeRotator(Spin spin) {
  switch (spin) {
    case Spin::Start: return std::make_unique<CGame_Rotator_Start>();
    case Spin::Flash: return std::make_unique<CGame_Rotator_Flash>();
    case Spin::PutReverse: return std::make_unique<CGame_Rotator_PutChip>(true);
    case Spin::Put: return std::make_unique<CGame_Rotator_PutChip>(false);
    case Spin::FlipReverse: return std::make_unique<CGame_Rotator_Flip>(true);
    case Spin::Flip: return std::make_unique<CGame_Rotator_Flip>(false);
    case Spin::Still: return std::make_unique<CGame_Rotator_Still>();
    case Spin::None: break;
  }
  // Null means no rotator; Perform then leaves the list empty and the sphere keeps the rotation it
  // was built with.
  return nullptr;
}

}  // namespace

CGame_SphereController::CGame_SphereController(const CGame_SphereControllerCreateInfo& info)
    : ITask(info), position_(info.position), scale_(info.scale) {}

CGame_SphereController::~CGame_SphereController() {
  movers_.clear();
  rotators_.clear();
}

void CGame_SphereController::SetAction(CGame_SphereAction action) {
  // Requests do not queue: of several made between two updates, only the last is carried out.
  requestedAction_ = action;
  actionPending_ = true;
}

void CGame_SphereController::Update(void* ctxPtr) {
  auto* ctx = static_cast<CUpdateContext*>(ctxPtr);
  if (actionPending_) {
    // Runs before Animate, so a new sphere gets its first offset and rotation in the same update
    // that makes it.
    Perform(requestedAction_, ctx);
    actionPending_ = false;
    currentAction_ = requestedAction_;
  }
  Animate();
}

void CGame_SphereController::Perform(int action, CUpdateContext* ctx) {
  // The old sphere goes first, whatever the new action is, so action 0 or a number without a row
  // simply clears the cell. Both pointers are reset because Animate and HitTest take a non-null
  // pointer for a live sphere.
  if (sphere_ != nullptr) {
    sphere_->Kill();
    sphere_ = nullptr;
    patterned_ = nullptr;
  }
  movers_.clear();
  rotators_.clear();
  // The construction state (action 0) creates nothing; nor does an action without a list.
  if (action == 0 || ctx == nullptr || ctx->taskManager == nullptr) return;

  const ActionSpec spec = SpecOf(action);
  if (spec.sphere == ActionSpec::kEmpty) {
    CGame_EmptySphereCreateInfo info;
    info.position = position_;
    info.scale = scale_;
    info.kind = spec.kind;
    auto* sphere = new CGame_EmptySphere(info);
    sphere_ = sphere;
    ctx->taskManager->AddTask(sphere);
  } else if (spec.sphere == ActionSpec::kPatterned) {
    CGame_PatternedSphereCreateInfo info;
    info.position = position_;
    info.scale = scale_;
    info.colour = spec.colour;
    info.kind = spec.kind;
    auto* sphere = new CGame_PatternedSphere(info);
    // patterned_ points to the same object as sphere_, with the type SetRotation needs; it stays
    // null for an empty sphere.
    sphere_ = patterned_ = sphere;
    ctx->taskManager->AddTask(sphere);
    // Sets the duration at once instead of at the sphere's first update, so a flash can already
    // show before it. For actions 17 and 18 it also replaces kind 0 by 4, and the first update
    // then keeps that 4.
    if (spec.setKind >= 0) sphere->SetKind(spec.setKind);
  } else {
    // Nothing was made, so no movers, rotator or script may follow.
    return;
  }
  if (spec.movers) {
    movers_.push_back(std::make_unique<CGame_Mover_Appear>());
    movers_.push_back(std::make_unique<CGame_Mover_Approach>());
  }
  if (std::unique_ptr<IGame_Rotator> rotator = MakeRotator(spec.spin)) rotators_.push_back(std::move(rotator));
  // Plays at the resting position of the cell.
  if (spec.script != nullptr) Effect::ExecEffectScriptAt(spec.script, position_, ctx);
}

void CGame_SphereController::Animate() {
  if (!movers_.empty() && sphere_ != nullptr) {
    // Starts from the resting position each time and adds the current offsets, so nothing piles up
    // from tick to tick. The appear mover is home after at most 79 updates and the approach mover
    // after 90, and from then on the sum is the cell's own position.
    gfx::Vec3 p = position_;
    for (const auto& mover : movers_) {
      mover->Update();
      p = p + mover->GetOffset();
    }
    sphere_->SetPosition(p.x, p.y, p.z);
  }
  if (!rotators_.empty() && patterned_ != nullptr) {
    // Built anew from the identity, because each rotator gives its whole orientation and not the
    // change since the last tick.
    gfx::Matrix m = gfx::Matrix::Identity();
    for (const auto& rotator : rotators_) {
      rotator->Update();
      m = m * rotator->GetMatrix();
    }
    patterned_->SetRotation(m);
  }
}

bool CGame_SphereController::HitTest(Vantor::CImage* image, const Vantor::Vec2d* cursor, const CUpdateContext* ctx) {
  // A cleared cell is never hit.
  if (sphere_ == nullptr) return false;
  return sphere_->HitTest(image, cursor, ctx);
}
