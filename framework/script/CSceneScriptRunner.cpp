/*
 * Runs a scene script and turns the commands it queues into a task. ExecScript opens a sandbox,
 * runs the file, closes the sandbox and passes clones of the queue to a CScriptAgent. In between,
 * library functions find this runner through their upvalue and add to its queue.
 */
#include "framework/script/CSceneScriptRunner.h"

#include <memory>

#include "engine/task/CTaskManager.h"
#include "framework/base/Log.h"
#include "framework/script/CScriptAgent.h"
#include "framework/script/LuaCheck.h"
#include "platform/lua/LuaSandbox.h"

CSceneScriptRunner::CSceneScriptRunner(std::vector<SceneLibraryFunction> functions, SceneEnvConfig env)
    : functions_(std::move(functions)), env_(std::move(env)) {}

CSceneScriptRunner::~CSceneScriptRunner() {
  Close();
  for (ISceneScriptCommand* command : queue_) delete command;
  queue_.clear();
}

void CSceneScriptRunner::Open() {
  Close();
  lua::SandboxCreateInfo info;
  info.libraries = lua::LibrarySet::MathAndPackage;
  info.instructionBudget = lua::SceneInstructionBudget();
  // A failed creation leaves state_ null from the Close above, which is how ExecScript detects it.
  sandbox_ = lua::Sandbox::Create(info);
  if (!sandbox_) return;
  state_ = sandbox_->State();

  // The table "Scene" (also in package.loaded), each function with this runner as upvalue.
  const luaL_Reg none[] = {{nullptr, nullptr}};
  // Registering an empty list leaves the table on the stack for the loop to fill; the pop at the
  // end removes it.
  luaL_register(state_, "Scene", none);
  for (const SceneLibraryFunction& f : functions_) {
    lua_pushlightuserdata(state_, this);
    lua_pushcclosure(state_, f.function, 1);
    lua_setfield(state_, -2, f.name);
  }
  lua_pop(state_, 1);
}

void CSceneScriptRunner::Close() {
  state_ = nullptr;
  sandbox_.reset();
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
    int result = lua::LoadScriptFile(state_, path);
    if (result == 0) result = lua_pcall(state_, 0, LUA_MULTRET, 0);
    if (result == 0) {
      Log("succeed:ExecScript\n", 1);
    } else {
      LogF(1, "failed:ExecScript(%s)\n", path);
      // The error object lives on the Lua stack, so it must be read before Close.
      Log(LuaErrorText(state_).c_str(), 1);
    }
  }
  Close();

  auto createInfo = std::make_unique<CScriptAgentCreateInfo>();
  // The record and the agent each clone the commands: three queued commands become nine objects,
  // and the record's three and the queue's three are deleted here.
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
