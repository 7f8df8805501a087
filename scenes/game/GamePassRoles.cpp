/*
 * Turns a pass's request for one kind of drawing into a call on the task's real class. Each role
 * but DrawOf tries the concrete classes first and returns as soon as one fits; only then does it
 * ask for the interface, so a class that offers both is not drawn twice by one call.
 */
#include "scenes/game/GamePassRoles.h"

#include "framework/base/CDrawContext.h"
#include "scenes/game/IGame_PassDrawable.h"
#include "scenes/game/bar/CGame_Bar.h"
#include "scenes/game/board/CGame_EmptySphere.h"
#include "scenes/game/board/CGame_PatternedSphere.h"
#include "scenes/game/panel/CGame_PlayerInfo.h"

namespace GameScene {

namespace {
IGame_PassDrawable* Offered(Vantor::Task::ITask* task) { return dynamic_cast<IGame_PassDrawable*>(task); }
}  // namespace

// ITask's Draw is given a non-const context, hence the cast. Unlike the other roles, this one
// calls through task without a check, so task must not be null.
void DrawOf(Vantor::Task::ITask* task, const CDrawContext* ctx) { task->Draw(const_cast<CDrawContext*>(ctx)); }

void DrawGlareOf(Vantor::Task::ITask* task, const CDrawContext* ctx) {
  if (auto* empty = dynamic_cast<CGame_EmptySphere*>(task)) return empty->DrawGlare(ctx);
  if (auto* patterned = dynamic_cast<CGame_PatternedSphere*>(task)) return patterned->DrawGlare(ctx);
  if (auto* plate = dynamic_cast<CGame_PlayerInfo_Plate*>(task)) return plate->DrawGlare(ctx);
  if (auto* bar = dynamic_cast<CGame_Bar*>(task)) return bar->DrawGlare(ctx);
  if (IGame_PassDrawable* r = Offered(task)) r->DrawGlare(ctx);
}

void DrawFlashOf(Vantor::Task::ITask* task, const CDrawContext* ctx) {
  if (auto* patterned = dynamic_cast<CGame_PatternedSphere*>(task)) return patterned->DrawFlash(ctx);
  if (IGame_PassDrawable* r = Offered(task)) r->DrawFlash(ctx);
}

void DrawShadowOf(Vantor::Task::ITask* task, const CDrawContext* ctx) {
  if (auto* panel = dynamic_cast<CGame_PlayerInfo*>(task)) return panel->DrawShadow(ctx);
  if (IGame_PassDrawable* r = Offered(task)) r->DrawShadow(ctx);
}

// Serves two targets: DrawLayers calls it for the captions' silhouettes in the shadow image,
// DrawObjects for the captions on the back buffer.
void DrawCaptionOf(Vantor::Task::ITask* task, const CDrawContext* ctx) {
  if (auto* bar = dynamic_cast<CGame_Bar*>(task)) return bar->DrawCaption(ctx);
  if (IGame_PassDrawable* r = Offered(task)) r->DrawCaption(ctx);
}

}  // namespace GameScene
