/*
 * Records edits to the cursor points as commands. The create functions read the Lua arguments at
 * once, but the points change only when Execute runs with a context that has them. What an added
 * point holds is therefore fixed at creation, and a clear removes whatever is registered at the
 * time it executes.
 */
#include "framework/script/CSceneScriptCommand_CursorDestPoints.h"

#include "framework/input/CCursorDestPoints.h"
#include "framework/script/LuaCheck.h"

CSceneScriptCommand_AddCursorDestPoint::CSceneScriptCommand_AddCursorDestPoint(int frame, const Vantor::Vec2d& point,
                                                                               const Vantor::Vec2d& up, const Vantor::Vec2d& down,
                                                                               const Vantor::Vec2d& left, const Vantor::Vec2d& right)
    : ISceneScriptCommand(frame), point_(point), up_(up), down_(down), left_(left), right_(right) {}

ISceneScriptCommand* CSceneScriptCommand_AddCursorDestPoint::Clone() const {
  // The copy holds its own five positions, and whoever receives the raw pointer has to delete it.
  return new CSceneScriptCommand_AddCursorDestPoint(*this);
}

void CSceneScriptCommand_AddCursorDestPoint::Execute(const CUpdateContext* ctx) {
  if (ctx == nullptr || ctx->cursorDestPoints == nullptr) return;
  // The order must match Add: the point, then up, down, left and right, each as x before y.
  ctx->cursorDestPoints->Add(point_.x, point_.y, up_.x, up_.y, down_.x, down_.y, left_.x, left_.y, right_.x,
                             right_.y);
}

ISceneScriptCommand* CSceneScriptCommand_ClearCursorDestPoints::Clone() const {
  return new CSceneScriptCommand_ClearCursorDestPoints(*this);
}

void CSceneScriptCommand_ClearCursorDestPoints::Execute(const CUpdateContext* ctx) {
  if (ctx == nullptr || ctx->cursorDestPoints == nullptr) return;
  ctx->cursorDestPoints->Clear();
}

ISceneScriptCommand* CreateSceneScriptCommand_AddCursorDestPoint(lua_State* L) {
  const int frame = CheckInt(L, 1);
  double v[10];
  // Argument 1 is the frame, so v[0] comes from argument 2 and v[9] from argument 11; the up
  // position, v[2] and v[3], is arguments 4 and 5.
  for (int i = 0; i < 10; ++i) v[i] = CheckNumber(L, 2 + i);
  return new CSceneScriptCommand_AddCursorDestPoint(frame, Vantor::Vec2d(v[0], v[1]), Vantor::Vec2d(v[2], v[3]), Vantor::Vec2d(v[4], v[5]),
                                                    Vantor::Vec2d(v[6], v[7]), Vantor::Vec2d(v[8], v[9]));
}

ISceneScriptCommand* CreateSceneScriptCommand_ClearCursorDestPoints(lua_State* L) {
  // The frame is the only argument, as clearing takes away all points together.
  return new CSceneScriptCommand_ClearCursorDestPoints(CheckInt(L, 1));
}
