#include "framework/script/CSceneScriptRunner.h"

#include <memory>

#include "engine/task/CTaskManager.h"
#include "framework/base/Log.h"
#include "framework/script/CScriptAgent.h"
#include "framework/script/LuaCheck.h"
#include "framework/util/LuaLoadFile.h"

CSceneScriptRunner::CSceneScriptRunner(std::vector<SceneLibraryFunction> functions, SceneEnvConfig env)
    : functions_(std::move(functions)), env_(std::move(env)) {}

CSceneScriptRunner::~CSceneScriptRunner() {
  Close();
  for (ISceneScriptCommand* command : queue_) delete command;
  queue_.clear();
}

void CSceneScriptRunner::Open() {
  Close();
  state_ = luaL_newstate();
  if (state_ == nullptr) return;
  lua_pushcfunction(state_, luaopen_math);
  lua_call(state_, 0, 0);
  lua_pushcfunction(state_, luaopen_package);
  lua_call(state_, 0, 0);

  // The table "Scene" (also in package.loaded), each function with this runner as upvalue.
  const luaL_Reg none[] = {{nullptr, nullptr}};
  luaL_register(state_, "Scene", none);
  for (const SceneLibraryFunction& f : functions_) {
    lua_pushlightuserdata(state_, this);
    lua_pushcclosure(state_, f.function, 1);
    lua_setfield(state_, -2, f.name);
  }
  lua_pop(state_, 1);
}

void CSceneScriptRunner::Close() {
  if (state_ != nullptr) {
    lua_close(state_);
    state_ = nullptr;
  }
}

void CSceneScriptRunner::Queue(ISceneScriptCommand* command) {
  if (command != nullptr) queue_.push_back(command);
}

void CSceneScriptRunner::ExecScript(const char* path, const CUpdateContext* ctx) {
  if (path == nullptr) path = "";
  context_ = ctx;
  for (ISceneScriptCommand* command : queue_) delete command;
  queue_.clear();

  Open();
  if (state_ == nullptr) {
    LogF(1, "failed:ExecScript(%s)\n", path);
    Log("not enough memory", 1);
  } else {
    int result = LoadLuaFile(state_, path);
    if (result == 0) result = lua_pcall(state_, 0, LUA_MULTRET, 0);
    if (result == 0) {
      Log("succeed:ExecScript\n", 1);
    } else {
      LogF(1, "failed:ExecScript(%s)\n", path);
      Log(LuaErrorText(state_).c_str(), 1);
    }
  }
  Close();

  auto createInfo = std::make_unique<CScriptAgentCreateInfo>();
  for (const ISceneScriptCommand* command : queue_) createInfo->commands.push_back(command->Clone());
  auto* agent = new CScriptAgent(*createInfo);
  createInfo.reset();
  if (ctx != nullptr && ctx->taskManager != nullptr) {
    ctx->taskManager->AddTask(agent);
  } else {
    delete agent;
  }
  for (ISceneScriptCommand* command : queue_) delete command;
  queue_.clear();
}

CSceneScriptRunner& RunnerOf(lua_State* L) {
  return *static_cast<CSceneScriptRunner*>(lua_touserdata(L, lua_upvalueindex(1)));
}
