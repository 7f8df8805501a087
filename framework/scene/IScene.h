#pragma once
// The scene interface: the logo, title, menu and game scenes implement the four pure
// operations, the name and the id; Update, Render and End are shared. A scene owns its own task
// list and never works on the context it is handed: each operation copies the context, puts
// the scene's own members (its task list first of all) into the copy and hands the copy on.
#include <memory>

#include "framework/base/CDrawContext.h"
#include "framework/base/CUpdateContext.h"

class IScene {
public:
  IScene();
  IScene(const IScene&) = delete;
  IScene& operator=(const IScene&) = delete;

  virtual void OnInit(const CUpdateContext* ctx) = 0;
  virtual void OnUpdate(const CUpdateContext* ctx) = 0;
  virtual void OnRender(const CDrawContext* ctx) = 0;
  virtual void OnEnd(const CUpdateContext* ctx) = 0;
  // Does not delete the task list when End has not run: the list goes with the object then.
  virtual ~IScene();
  // OnEnd, then Finalize of every task still in the list (with ctx), then the list is deleted
  // with all its tasks. Only the first call does anything.
  virtual void End(const CUpdateContext* ctx);
  // OnInit on the first call, then OnUpdate on every call; nothing once the scene has ended.
  virtual void Update(const CUpdateContext* ctx);
  // OnRender; nothing once the scene has ended.
  virtual void Render(const CDrawContext* ctx);
  virtual const char* GetName() = 0;
  virtual int GetID() = 0;

  bool IsInitialized() const { return initialized_; }
  bool IsEnded() const { return ended_; }

protected:
  // The scene's own task list; null after End.
  CTaskManager* GetTaskManager() { return taskManager_.get(); }

private:
  bool initialized_ = false;
  bool ended_ = false;
  std::unique_ptr<CTaskManager> taskManager_;
};

class ISceneFactory {
public:
  virtual ~ISceneFactory() = default;
  // A new scene of the factory's kind, owned by the caller.
  virtual IScene* Create() = 0;
  virtual int GetID() = 0;
};
