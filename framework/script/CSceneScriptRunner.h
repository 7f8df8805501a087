#pragma once
// The runner that every scene's library instantiates: a fresh Lua sandbox per run (LuaSandbox.h)
// with only the math and package libraries and the scene's function table as the global table "Scene"; the
// commands that the run queues go, in order, to one new CScriptAgent in the context's task
// list, also when the run failed. The current context and the command queue are this runner's
// own (one pair per scene); library functions reach them through RunnerOf.
#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include "framework/base/EnvParameters.h"
#include "framework/script/ISceneScriptCommand.h"
#include "framework/script/ISceneScriptExecuter.h"
#include "platform/lua/LuaSandbox.h"

class IScene;

struct SceneLibraryFunction {
  const char* name;
  lua_CFunction function;
};

// A switch of the scene (EnableInput, EnableGameInput, ...) that the environment functions
// reach by name, on the scene manager's current scene. Both functions get that scene (never
// null) and take it as the scene kind whose library they belong to. A switch the library does
// not list is an unknown name for it.
struct CSceneSwitch {
  EnvSceneSwitch which;
  bool (*get)(IScene* scene);
  void (*set)(IScene* scene, bool on);
};

// What the environment functions of a scene library need: the scene's switches and the type ids
// of the scene's three setter commands (set-integer, set-number, set-string).
struct SceneEnvConfig {
  std::vector<CSceneSwitch> switches;
  int setIntType = -1;
  int setFloatType = -1;
  int setStringType = -1;
};

class CSceneScriptRunner : public ISceneScriptExecuter {
public:
  // The library's functions in table order.
  explicit CSceneScriptRunner(std::vector<SceneLibraryFunction> functions, SceneEnvConfig env = {});
  ~CSceneScriptRunner() override;
  CSceneScriptRunner(const CSceneScriptRunner&) = delete;
  CSceneScriptRunner& operator=(const CSceneScriptRunner&) = delete;

  void Open() override;
  void Close() override;
  // Runs the file at path (backslashes or slashes, relative to the working directory) and
  // logs "succeed:ExecScript\n", or "failed:ExecScript(%s)\n" and the Lua error text.
  void ExecScript(const char* path, const CUpdateContext* ctx) override;

  // For library functions: the context of the run in progress, and the queue.
  const CUpdateContext* GetContext() const { return context_; }
  void Queue(ISceneScriptCommand* command);
  const SceneEnvConfig& GetEnvConfig() const { return env_; }

private:
  std::vector<SceneLibraryFunction> functions_;
  SceneEnvConfig env_;
  std::unique_ptr<lua::Sandbox> sandbox_;  // the state of the run in progress
  lua_State* state_ = nullptr;
  const CUpdateContext* context_ = nullptr;
  std::vector<ISceneScriptCommand*> queue_;  // owned, during a run
};

// The runner whose library function is being called (the first upvalue of every function).
CSceneScriptRunner& RunnerOf(lua_State* L);

// A library function that builds one command from its Lua arguments and queues it.
template <ISceneScriptCommand* (*Create)(lua_State*)>
int QueueCommand(lua_State* L) {
  ISceneScriptCommand* command = Create(L);
  RunnerOf(L).Queue(command);
  return 0;
}
