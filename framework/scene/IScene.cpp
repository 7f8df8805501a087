/*
 * Guards the order of a scene's life with two flags, so that OnInit comes before the first
 * OnUpdate and no update or render hook runs after End.
 */
#include "framework/scene/IScene.h"

#include "engine/task/CTaskManager.h"

IScene::IScene() : taskManager_(std::make_unique<CTaskManager>()) {}

IScene::~IScene() = default;

void IScene::End(const CUpdateContext* ctx) {
  if (ended_) return;
  // Set before OnEnd, so a nested call to End returns at once.
  ended_ = true;
  OnEnd(ctx);
  if (taskManager_) {
    taskManager_->FinalizeAll(const_cast<CUpdateContext*>(ctx));
    taskManager_.reset();
  }
}

void IScene::Update(const CUpdateContext* ctx) {
  if (ended_) return;
  if (!initialized_) {
    OnInit(ctx);
    initialized_ = true;
  }
  OnUpdate(ctx);
}

void IScene::Render(const CDrawContext* ctx) {
  if (!ended_) OnRender(ctx);
}
