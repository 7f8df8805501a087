/*
 * Turns Lua calls into menu commands and carries those commands out. Each builder reads its
 * arguments by fixed Lua position, the frame first, and returns a new command that holds the
 * values; Execute applies them later to the context it is given. Bars and plates are added to the
 * task list and found there again by type and index, while the cursor points and the camera are
 * reached through the current scene. A command whose scene or task manager is absent does nothing.
 */
#include "scenes/menu/CMenu_ScriptCommands.h"

#include <memory>

#include "engine/task/CTaskManager.h"
#include "framework/base/CUpdateContext.h"
#include "framework/scene/CSceneManager.h"
#include "framework/script/LuaCheck.h"
#include "scenes/menu/CMenu_Camera2.h"
#include "scenes/menu/CScene_Menu.h"

namespace Menu {

namespace {

// The dynamic_cast gives null when another kind of scene is current, which turns the commands that
// need the menu into no-ops.
CScene_Menu* CurrentMenu(const CUpdateContext* ctx) {
  if (ctx == nullptr || ctx->sceneManager == nullptr) return nullptr;
  return dynamic_cast<CScene_Menu*>(ctx->sceneManager->GetCurrentScene());
}

// The context with the menu's cursor points, for the common commands.
bool WithMenuPoints(const CUpdateContext* ctx, CUpdateContext* out) {
  CScene_Menu* menu = CurrentMenu(ctx);
  if (menu == nullptr) return false;
  *out = *ctx;
  // The incoming context is const, so only the copy is pointed at the menu's cursor points and the
  // caller's context stays as it was.
  out->cursorDestPoints = menu->GetCursorDestPoints();
  return true;
}

float F(lua_State* L, int arg) { return static_cast<float>(CheckNumber(L, arg)); }
gfx::Vec3 Vec3At(lua_State* L, int first) { return {F(L, first), F(L, first + 1), F(L, first + 2)}; }

// Lua positions 5 to 13: rotation, translation, offset.
gfx::Matrix PlacementAt(lua_State* L) {
  return PlacementOf(F(L, 5), F(L, 6), F(L, 7), F(L, 8), F(L, 9), F(L, 10), F(L, 11), F(L, 12), F(L, 13));
}

// A caption takes ten Lua positions: three for the place, one for the text, four for the colour,
// then alignment and height. Starting at 17 it ends at 26, which is why the second caption starts
// at 27.
CMenu_BarCaption CaptionAt(lua_State* L, int first) {
  CMenu_BarCaption caption;
  caption.position = Vec3At(L, first);
  caption.text = CheckString(L, first + 3);
  for (int i = 0; i < 4; ++i) caption.colour[i] = F(L, first + 4 + i);
  caption.alignment = CheckInt(L, first + 8);
  caption.height = F(L, first + 9);
  return caption;
}

// Filled by member order, so the script's order and that of CMenu_BarRect must stay the same: top,
// bottom, left, right.
CMenu_BarRect RectAt(lua_State* L, int first) {
  return {CheckNumber(L, first), CheckNumber(L, first + 1), CheckNumber(L, first + 2), CheckNumber(L, first + 3)};
}

}  // namespace

gfx::Matrix PlacementOf(float rx, float ry, float rz, float x, float y, float z, float ox, float oy, float oz) {
  const gfx::Matrix m0 = gfx::RotationX(rx) * gfx::RotationY(ry) * gfx::RotationZ(rz) * gfx::Translation(x, y, z);
  // Subtracting the transformed origin cancels the translation and leaves the offset as a turned
  // direction. With a half turn about z, translation (10, 0, 0) and offset (1, 0, 0), the points
  // are (9, 0, 0) and (10, 0, 0), so d is (-1, 0, 0) and the origin ends at (9, 0, 0).
  const gfx::Vec3 d = gfx::TransformCoord({ox, oy, oz}, m0) - gfx::TransformCoord({0.0f, 0.0f, 0.0f}, m0);
  return m0 * gfx::Translation(d.x, d.y, d.z);
}

// Copies as this class, so the copy keeps the Execute that works on the menu's points.
ISceneScriptCommand* CMenu_ScriptCommand_AddCursorDestPoint::Clone() const {
  return new CMenu_ScriptCommand_AddCursorDestPoint(*this);
}

void CMenu_ScriptCommand_AddCursorDestPoint::Execute(const CUpdateContext* ctx) {
  CUpdateContext local;
  // The qualified call is needed: a plain Execute would dispatch back to this override and
  // recurse.
  if (WithMenuPoints(ctx, &local)) CSceneScriptCommand_AddCursorDestPoint::Execute(&local);
}

ISceneScriptCommand* CMenu_ScriptCommand_ClearCursorDestPoints::Clone() const {
  return new CMenu_ScriptCommand_ClearCursorDestPoints(*this);
}

void CMenu_ScriptCommand_ClearCursorDestPoints::Execute(const CUpdateContext* ctx) {
  CUpdateContext local;
  if (WithMenuPoints(ctx, &local)) CSceneScriptCommand_ClearCursorDestPoints::Execute(&local);
}

void CMenu_ScriptCommand_KillEffect::Execute(const CUpdateContext* ctx) {
  if (ctx != nullptr && ctx->taskManager != nullptr) ctx->taskManager->DeleteTask(typeId_);
}

void CMenu_ScriptCommand_CreateBar::Execute(const CUpdateContext* ctx) {
  if (ctx == nullptr || ctx->taskManager == nullptr) return;
  // Works on a copy, so the command's stored record stays unchanged.
  auto info = std::make_unique<CMenu_BarCreateInfo>(info_);
  info->visible = false;
  ctx->taskManager->AddTask(new CMenu_Bar(*info));
  info.reset();
}

void CMenu_ScriptCommand_CreatePlate::Execute(const CUpdateContext* ctx) {
  if (ctx == nullptr || ctx->taskManager == nullptr) return;
  auto info = std::make_unique<CMenu_PlateCreateInfo>(info_);
  info->visible = false;
  ctx->taskManager->AddTask(new CMenu_Plate(*info));
  // The plate has copied its fields in the constructor, so the record is no longer needed.
  info.reset();
}

void CMenu_ScriptCommand_SetVisible::Execute(const CUpdateContext* ctx) {
  if (ctx == nullptr || ctx->taskManager == nullptr) return;
  CTaskManager& tasks = *ctx->taskManager;
  int count = 0;
  for (int i = 0; i < tasks.GetTaskCount(); ++i) {
    Vantor::Task::ITask* task = tasks.GetTask(i);
    if (task->GetTypeId() != typeId_) continue;
    // The index counts from 0 among tasks of this type only. With types 107, 106, 106 in the list,
    // type 106 and index 1 pick the third task. A negative index matches nothing.
    if (count++ != index_) continue;
    // The type id compared above is what makes these static casts valid, so an id must belong to
    // one class only.
    if (typeId_ == CMenu_Bar::kTypeId) static_cast<CMenu_Bar*>(task)->SetVisible(visible_ != 0);
    if (typeId_ == CMenu_Plate::kTypeId) static_cast<CMenu_Plate*>(task)->SetVisible(visible_ != 0);
    return;
  }
}

void CMenu_ScriptCommand_SetCamera::Execute(const CUpdateContext* ctx) {
  CScene_Menu* menu = CurrentMenu(ctx);
  CMenu_Camera2* camera = menu != nullptr ? menu->FindCamera() : nullptr;
  // The length counts camera updates and is separate from the command's own frame.
  if (camera != nullptr) camera->SetTarget(target_, frames_, easeType_);
}

ISceneScriptCommand* CreateMenuScriptCommand_AddCursorDestPoint(lua_State* L) {
  const int frame = CheckInt(L, 1);
  double v[10];
  // Lua positions 2 to 11, taken in pairs as the five points.
  for (int i = 0; i < 10; ++i) v[i] = CheckNumber(L, 2 + i);
  return new CMenu_ScriptCommand_AddCursorDestPoint(frame, Vantor::Vec2d(v[0], v[1]), Vantor::Vec2d(v[2], v[3]),
                                                    Vantor::Vec2d(v[4], v[5]), Vantor::Vec2d(v[6], v[7]),
                                                    Vantor::Vec2d(v[8], v[9]));
}

ISceneScriptCommand* CreateMenuScriptCommand_ClearCursorDestPoints(lua_State* L) {
  return new CMenu_ScriptCommand_ClearCursorDestPoints(CheckInt(L, 1));
}

ISceneScriptCommand* CreateMenuScriptCommand_SetVisible_Bar(lua_State* L) {
  const int frame = CheckInt(L, 1);
  const int index = CheckInt(L, 2);
  const int visible = CheckInt(L, 3);
  return new CMenu_ScriptCommand_SetVisible(frame, CMenu_Bar::kTypeId, index, visible);
}

// Plates are counted apart from bars, so index 0 is the first plate even when bars stand before it
// in the list.
ISceneScriptCommand* CreateMenuScriptCommand_SetVisible_Plate(lua_State* L) {
  const int frame = CheckInt(L, 1);
  const int index = CheckInt(L, 2);
  const int visible = CheckInt(L, 3);
  return new CMenu_ScriptCommand_SetVisible(frame, CMenu_Plate::kTypeId, index, visible);
}

ISceneScriptCommand* CreateMenuScriptCommand_SetCamera(lua_State* L) {
  const int frame = CheckInt(L, 1);
  const gfx::Vec3 p = Vec3At(L, 2);
  const gfx::Vec3 r = Vec3At(L, 5);
  const int easeType = CheckInt(L, 8);
  const int frames = CheckInt(L, 9);
  // The script gives the position before the rotation, but the rotation is applied first, so the
  // position is not turned by it.
  const gfx::Matrix target = gfx::RotationX(r.x) * gfx::RotationY(r.y) * gfx::RotationZ(r.z) *
                             gfx::Translation(p.x, p.y, p.z);
  return new CMenu_ScriptCommand_SetCamera(frame, target, frames, easeType);
}

ISceneScriptCommand* CreateMenuScriptCommand_KillEffect(lua_State* L) {
  const int frame = CheckInt(L, 1);
  return new CMenu_ScriptCommand_KillEffect(frame, CheckInt(L, 2));
}

// Reads Lua positions 1 to 48. Both captions and the picture are read whatever the flags say, so
// their positions stay fixed even for a bar that uses none of them.
ISceneScriptCommand* CreateMenuScriptCommand_CreateBar(lua_State* L) {
  const int frame = CheckInt(L, 1);
  CMenu_BarCreateInfo info;
  info.scale = Vec3At(L, 2);
  info.placement = PlacementAt(L);
  info.model = CheckString(L, 14);
  info.flags = CheckInt(L, 15);
  info.pushScript = CheckString(L, 16);
  info.caption1 = CaptionAt(L, 17);
  info.caption2 = CaptionAt(L, 27);
  info.pictureImage = CheckString(L, 37);
  info.picturePosition = Vec3At(L, 38);
  info.pictureQuad = RectAt(L, 41);
  info.pictureSource = RectAt(L, 45);
  return new CMenu_ScriptCommand_CreateBar(frame, info);
}

// Positions 1 to 14 have the same layout as for a bar; the colour and the two counts follow at 15
// to 20.
ISceneScriptCommand* CreateMenuScriptCommand_CreatePlate(lua_State* L) {
  const int frame = CheckInt(L, 1);
  CMenu_PlateCreateInfo info;
  info.scale = Vec3At(L, 2);
  info.placement = PlacementAt(L);
  info.model = CheckString(L, 14);
  info.colour = {F(L, 15), F(L, 16), F(L, 17), F(L, 18)};
  info.playCount = CheckInt(L, 19);
  info.winCount = CheckInt(L, 20);
  return new CMenu_ScriptCommand_CreatePlate(frame, info);
}

}  // namespace Menu
