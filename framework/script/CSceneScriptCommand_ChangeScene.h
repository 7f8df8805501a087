#pragma once
// Common command 4: asks the scene manager for a change of scene (taking effect in its next
// update). Lua: ChangeScene(frame, scene, out id, out frames, in id, in frames).
#include <lua.hpp>

#include "framework/script/ISceneScriptCommand.h"

class CSceneScriptCommand_ChangeScene : public ISceneScriptCommand {
public:
  CSceneScriptCommand_ChangeScene(int frame, int sceneId, int outId, int outFrames, int inId, int inFrames);
  ISceneScriptCommand* Clone() const override;
  void Execute(const CUpdateContext* ctx) override;
  int GetType() const override { return 4; }

private:
  int sceneId_;
  int outId_;
  int outFrames_;
  int inId_;
  int inFrames_;
};

// Reads the six integers of ChangeScene (a Lua error when one is missing or wrong).
ISceneScriptCommand* CreateSceneScriptCommand_ChangeScene(lua_State* L);
