/*
 * Turns Lua calls into title objects in two steps. A factory reads the arguments into a command
 * that carries its frame number, and Execute later builds the plate or logo and adds it to the
 * context's task manager. The object therefore does not exist until the command executes: a plate
 * draws its starting side then, and a logo counts its appearance from then.
 */
#include "scenes/title/CTitle_ScriptCommands.h"

#include <memory>

#include "engine/task/CTaskManager.h"
#include "framework/script/LuaCheck.h"
#include "scenes/title/CTitle_Logo.h"
#include "scenes/title/CTitle_Plate.h"

namespace Title {

namespace {

// Reads three consecutive Lua arguments, so a first of 5 takes arguments 5, 6 and 7. Lua counts
// arguments from 1.
gfx::Vec3 CheckVec3(lua_State* L, int first) {
  const float x = static_cast<float>(CheckNumber(L, first));
  const float y = static_cast<float>(CheckNumber(L, first + 1));
  const float z = static_cast<float>(CheckNumber(L, first + 2));
  return {x, y, z};
}

}  // namespace

CTitle_ScriptCommand_CreatePanel::CTitle_ScriptCommand_CreatePanel(int frame, const gfx::Vec3& position,
                                                                   const gfx::Vec3& scale)
    : ISceneScriptCommand(frame), position_(position), scale_(scale) {}

ISceneScriptCommand* CTitle_ScriptCommand_CreatePanel::Clone() const { return new CTitle_ScriptCommand_CreatePanel(*this); }

void CTitle_ScriptCommand_CreatePanel::Execute(const CUpdateContext* ctx) {
  if (ctx == nullptr || ctx->taskManager == nullptr) return;
  auto createInfo = std::make_unique<CTitle_PlateCreateInfo>();
  createInfo->position = position_;
  createInfo->scale = scale_;
  // The plate copies position and scale in its constructor, so the create info can go right after.
  // The new task is handed over by raw pointer and is not deleted here.
  ctx->taskManager->AddTask(new CTitle_Plate(*createInfo));
  createInfo.reset();
}

CTitle_ScriptCommand_CreateLogo::CTitle_ScriptCommand_CreateLogo(int frame, const gfx::Vec3& position,
                                                                 const gfx::Vec3& scale, int appearFrames)
    : ISceneScriptCommand(frame), position_(position), scale_(scale), appearFrames_(appearFrames) {}

ISceneScriptCommand* CTitle_ScriptCommand_CreateLogo::Clone() const { return new CTitle_ScriptCommand_CreateLogo(*this); }

void CTitle_ScriptCommand_CreateLogo::Execute(const CUpdateContext* ctx) {
  if (ctx == nullptr || ctx->taskManager == nullptr) return;
  auto createInfo = std::make_unique<CTitle_LogoCreateInfo>();
  createInfo->position = position_;
  createInfo->scale = scale_;
  // The command's own frame number does the waiting, so the logo needs no delay and can be drawn
  // after its first update.
  createInfo->delay = 0;
  createInfo->length = appearFrames_;
  ctx->taskManager->AddTask(new CTitle_Logo(*createInfo));
  createInfo.reset();
}

ISceneScriptCommand* CreateTitleScriptCommand_CreatePanel(lua_State* L) {
  const int frame = CheckInt(L, 1);
  const gfx::Vec3 position = CheckVec3(L, 2);
  const gfx::Vec3 scale = CheckVec3(L, 5);
  return new CTitle_ScriptCommand_CreatePanel(frame, position, scale);
}

ISceneScriptCommand* CreateTitleScriptCommand_CreateLogo(lua_State* L) {
  const int frame = CheckInt(L, 1);
  // The appearance length sits before the vectors, which moves them one place on from
  // CreatePlate's: position in arguments 3 to 5, scale in 6 to 8.
  const int appearFrames = CheckInt(L, 2);
  const gfx::Vec3 position = CheckVec3(L, 3);
  const gfx::Vec3 scale = CheckVec3(L, 6);
  return new CTitle_ScriptCommand_CreateLogo(frame, position, scale, appearFrames);
}

}  // namespace Title
