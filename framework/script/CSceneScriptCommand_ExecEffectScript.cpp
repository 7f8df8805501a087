/*
 * Starts effect scripts from scene commands, either with the path alone or with a position as
 * well. Each command keeps its own copy of the path, so it does not depend on the Lua string it
 * was read from. The script is handed to the effect runner only in Execute, together with the
 * update context of that moment.
 */
#include "framework/script/CSceneScriptCommand_ExecEffectScript.h"

#include "framework/effect/EffectScript.h"
#include "framework/script/LuaCheck.h"

// The path is taken by value and moved into the member, which saves a second copy of the string.
CSceneScriptCommand_ExecEffectScript::CSceneScriptCommand_ExecEffectScript(int frame, std::string path)
    : ISceneScriptCommand(frame), path_(std::move(path)) {}

ISceneScriptCommand* CSceneScriptCommand_ExecEffectScript::Clone() const {
  return new CSceneScriptCommand_ExecEffectScript(*this);
}

void CSceneScriptCommand_ExecEffectScript::Execute(const CUpdateContext* ctx) {
  if (ctx == nullptr) return;
  // The effect runner adds to the context's task list; the record itself is not changed.
  Effect::ExecEffectScript(path_.c_str(), const_cast<CUpdateContext*>(ctx));
}

CSceneScriptCommand_ExecEffectScript_CursorPos::CSceneScriptCommand_ExecEffectScript_CursorPos(int frame,
                                                                                               std::string path,
                                                                                               double x, double y,
                                                                                               double z)
    : ISceneScriptCommand(frame), path_(std::move(path)), x_(x), y_(y), z_(z) {}

ISceneScriptCommand* CSceneScriptCommand_ExecEffectScript_CursorPos::Clone() const {
  return new CSceneScriptCommand_ExecEffectScript_CursorPos(*this);
}

void CSceneScriptCommand_ExecEffectScript_CursorPos::Execute(const CUpdateContext* ctx) {
  if (ctx == nullptr) return;
  // The position is kept in double precision and narrowed to float only here, for the effect
  // runner.
  const Effect::Vector3 position{static_cast<float>(x_), static_cast<float>(y_), static_cast<float>(z_)};
  Effect::ExecEffectScriptAt(path_.c_str(), position, const_cast<CUpdateContext*>(ctx));
}

ISceneScriptCommand* CreateSceneScriptCommand_ExecEffectScript(lua_State* L) {
  // Read in a statement of its own because the order in which call arguments are evaluated is not
  // fixed; this way a wrong frame is reported before a wrong path.
  const int frame = CheckInt(L, 1);
  return new CSceneScriptCommand_ExecEffectScript(frame, CheckString(L, 2));
}

// The position comes from the caller and not from the Lua arguments, which are only the frame and
// the path. It is copied into the command now, so a later change of the caller's vector does not
// move the effect.
ISceneScriptCommand* CreateSceneScriptCommand_ExecEffectScript_CursorPos(lua_State* L, const Vantor::Vec3d& position) {
  const int frame = CheckInt(L, 1);
  return new CSceneScriptCommand_ExecEffectScript_CursorPos(frame, CheckString(L, 2), position.x, position.y,
                                                            position.z);
}
