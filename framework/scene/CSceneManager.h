#pragma once
// Owns the current scene and switches scenes on request, covering each switch with an
// out-transition over the old scene and an in-transition over the new one. The first request
// is applied at once, without an out-transition. Scenes and transitions are made by the
// factories registered with the manager, found by id in registration order.
#include <memory>
#include <vector>

#include "framework/scene/IScene.h"
#include "framework/scene/ITransition.h"

class CSceneManager {
public:
  CSceneManager();
  // Deletes the scene (without ending it), the transitions, then the factories.
  ~CSceneManager();
  CSceneManager(const CSceneManager&) = delete;
  CSceneManager& operator=(const CSceneManager&) = delete;

  // The manager owns the factory from then on.
  void AddSceneFactory(ISceneFactory* factory);
  void AddTransitionFactory(ITransitionFactory* factory);

  // Stores a change to be applied by the next Update; a later request before it replaces this
  // one. A request naming a scene or transition id that no factory makes is refused (logged):
  // the current scene and any pending request stay.
  void RequestChange(int sceneId, int outId, int outFrames, int inId, int inFrames);

  void Update(const CUpdateContext* ctx);
  // The scene, then the out-transition, then the in-transition.
  void Draw(const CDrawContext* ctx);

  // Null before the first change takes effect.
  IScene* GetCurrentScene();
  // End of the current scene (when there is one); it stays the current scene.
  void EndCurrentScene(const CUpdateContext* ctx);

  // Null when no factory makes that id.
  IScene* CreateScene(int id);
  ITransition* CreateTransition(int id, int frames);

  // The running transitions (null when none): what the screen shows over the scene.
  ITransition* GetOutTransition() { return outTransition_.get(); }
  ITransition* GetInTransition() { return inTransition_.get(); }

private:
  bool HasSceneFactory(int id);
  bool HasTransitionFactory(int id);
  void ReplaceScene(const CUpdateContext* ctx);

  bool immediate_ = true;
  std::vector<std::unique_ptr<ISceneFactory>> sceneFactories_;
  std::vector<std::unique_ptr<ITransitionFactory>> transitionFactories_;
  std::unique_ptr<IScene> scene_;
  std::unique_ptr<ITransition> outTransition_;
  std::unique_ptr<ITransition> inTransition_;
  bool requested_ = false;
  int requestedSceneId_ = 0;
  int outTransitionId_ = 0;
  int outTransitionFrames_ = 0;
  int inTransitionId_ = 0;
  int inTransitionFrames_ = 0;
};
