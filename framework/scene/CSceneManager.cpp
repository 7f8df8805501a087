/*
 * Runs a scene change as a small state machine advanced by Update. RequestChange only stores the
 * ids and lengths; the next Update starts the out-transition, and once that has finished
 * ReplaceScene swaps the scene and starts the in-transition. The stored ids must last until the
 * swap, since ReplaceScene reads them then and not when the out-transition starts.
 */
#include "framework/scene/CSceneManager.h"

#include "framework/base/Log.h"

CSceneManager::CSceneManager() = default;

CSceneManager::~CSceneManager() {
  scene_.reset();
  outTransition_.reset();
  inTransition_.reset();
  sceneFactories_.clear();
  transitionFactories_.clear();
}

void CSceneManager::AddSceneFactory(ISceneFactory* factory) {
  if (factory != nullptr) sceneFactories_.emplace_back(factory);
}

void CSceneManager::AddTransitionFactory(ITransitionFactory* factory) {
  if (factory != nullptr) transitionFactories_.emplace_back(factory);
}

bool CSceneManager::HasSceneFactory(int id) {
  for (const auto& factory : sceneFactories_) {
    if (factory->GetID() == id) return true;
  }
  return false;
}

bool CSceneManager::HasTransitionFactory(int id) {
  for (const auto& factory : transitionFactories_) {
    if (factory->GetID() == id) return true;
  }
  return false;
}

void CSceneManager::RequestChange(int sceneId, int outId, int outFrames, int inId, int inFrames) {
  // An unknown in-transition is no reason to refuse: the new scene then comes in without one.
  if (!HasSceneFactory(sceneId) || !HasTransitionFactory(outId)) {
    LogF(1, "failed:RequestChange(scene %d, out %d, in %d)\n", sceneId, outId, inId);
    return;
  }
  // Only stored here, so a scene that asks for a change from its own Update is not deleted while
  // it is still running.
  requested_ = true;
  requestedSceneId_ = sceneId;
  outTransitionId_ = outId;
  outTransitionFrames_ = outFrames;
  inTransitionId_ = inId;
  inTransitionFrames_ = inFrames;
}

void CSceneManager::ReplaceScene(const CUpdateContext* ctx) {
  if (scene_) {
    // Deleting a scene does not end it, so End has to come first, while the update context is at
    // hand for its tasks. Pointers from GetCurrentScene to the old scene are dead after the reset.
    scene_->End(ctx);
    scene_.reset();
  }
  scene_.reset(CreateScene(requestedSceneId_));
  inTransition_.reset();
  inTransition_.reset(CreateTransition(inTransitionId_, inTransitionFrames_));
}

void CSceneManager::Update(const CUpdateContext* ctx) {
  if (requested_) {
    if (immediate_) {
      ReplaceScene(ctx);
      immediate_ = false;
    } else {
      // A request during a running out-transition starts the cover again from frame 0, and the
      // scene asked for earlier is never created.
      outTransition_.reset();
      outTransition_.reset(CreateTransition(outTransitionId_, outTransitionFrames_));
    }
    requested_ = false;
  }
  // Tested before the updates below, so the last frame of the cover can still be drawn. With 2 out
  // frames the first Update leaves frame 1, the second frame 2, and the third swaps the scenes and
  // already updates the new one.
  if (outTransition_ && outTransition_->IsFinished()) {
    outTransition_.reset();
    ReplaceScene(ctx);
  }
  if (inTransition_ && inTransition_->IsFinished()) inTransition_.reset();

  if (scene_) scene_->Update(ctx);
  if (outTransition_) outTransition_->Update(ctx);
  if (inTransition_) inTransition_->Update(ctx);
}

void CSceneManager::Draw(const CDrawContext* ctx) {
  if (scene_) scene_->Render(ctx);
  if (outTransition_) outTransition_->Render(ctx);
  if (inTransition_) inTransition_->Render(ctx);
}

IScene* CSceneManager::GetCurrentScene() { return scene_.get(); }

void CSceneManager::EndCurrentScene(const CUpdateContext* ctx) {
  if (scene_) scene_->End(ctx);
}

IScene* CSceneManager::CreateScene(int id) {
  // The first factory with the id wins; a later one with the same id is never reached.
  for (const auto& factory : sceneFactories_) {
    if (factory->GetID() == id) return factory->Create();
  }
  return nullptr;
}

ITransition* CSceneManager::CreateTransition(int id, int frames) {
  for (const auto& factory : transitionFactories_) {
    if (factory->GetID() == id) return factory->Create(frames);
  }
  return nullptr;
}
