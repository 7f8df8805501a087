/*
 * Carries the arguments of a scene change from the Lua call to the scene manager. The create
 * function reads them when the script calls it, and Execute later passes them on unchanged; the
 * ids are not checked until RequestChange, which may refuse them.
 */
#include "framework/script/CSceneScriptCommand_ChangeScene.h"

#include "framework/scene/CSceneManager.h"
#include "framework/script/LuaCheck.h"

CSceneScriptCommand_ChangeScene::CSceneScriptCommand_ChangeScene(int frame, int sceneId, int outId, int outFrames,
                                                                 int inId, int inFrames)
    : ISceneScriptCommand(frame),
      sceneId_(sceneId),
      outId_(outId),
      outFrames_(outFrames),
      inId_(inId),
      inFrames_(inFrames) {}

ISceneScriptCommand* CSceneScriptCommand_ChangeScene::Clone() const {
  return new CSceneScriptCommand_ChangeScene(*this);
}

void CSceneScriptCommand_ChangeScene::Execute(const CUpdateContext* ctx) {
  // A context without a scene manager drops the change without a log line.
  if (ctx == nullptr || ctx->sceneManager == nullptr) return;
  ctx->sceneManager->RequestChange(sceneId_, outId_, outFrames_, inId_, inFrames_);
}

ISceneScriptCommand* CreateSceneScriptCommand_ChangeScene(lua_State* L) {
  // All six values are read before the new below, so a Lua error in one of them leaves no command
  // behind.
  const int frame = CheckInt(L, 1);
  const int sceneId = CheckInt(L, 2);
  const int outId = CheckInt(L, 3);
  const int outFrames = CheckInt(L, 4);
  const int inId = CheckInt(L, 5);
  const int inFrames = CheckInt(L, 6);
  return new CSceneScriptCommand_ChangeScene(frame, sceneId, outId, outFrames, inId, inFrames);
}
