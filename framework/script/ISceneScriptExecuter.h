#pragma once
// A scene's Lua script runner: every run opens a fresh Lua state with the scene's library
// "Scene", runs one file, closes the state, and hands the commands it queued to one new
// CScriptAgent in the context's task list.
#include "framework/base/CUpdateContext.h"

class ISceneScriptExecuter {
public:
  virtual ~ISceneScriptExecuter() = default;
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual void ExecScript(const char* path, const CUpdateContext* ctx) = 0;
};
