#pragma once
// The objects the game scene makes at its start: the cloud background (owned by the scene) and
// the scene objects on its task list (owned by the list, borrowed here), placed in units of
// kViewHalfHeight so that they keep their place on screen.
#include <memory>

class CUpdateContext;
class CCloudScene;
class CGame_Board;

namespace GameScene {

// What CreateObjects hands back; the task list owns the objects.
struct GameObjects {
  CGame_Board* board = nullptr;
};

// Creates the cloud background into *cloudScene (its tasks on ctx's task list, its resources
// registered), gives it the state file named by the environment record's game entry, runs the
// environment's start-skip count of task-list updates (the list holds only the cloud's tasks
// then, so sky and clouds start in motion), then adds the board view (8 x 8).
void CreateObjects(const CUpdateContext* ctx, std::unique_ptr<CCloudScene>* cloudScene, GameObjects* out);

}  // namespace GameScene
