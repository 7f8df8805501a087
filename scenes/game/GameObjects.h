#pragma once
// The objects the game scene makes: at its start the cloud background (owned by the scene) and
// the panels, plates, Quit bar and board view on its task list (owned by the list, borrowed
// here); at the end of a game the result bars. Places are multiples of kViewHalfHeight, so that
// the objects keep their place on screen.
#include <memory>

class CUpdateContext;
class CCloudScene;
class CGame_Bar;
class CGame_Board;
class CGame_PlayerInfo;
class CGame_PlayerInfo_Plate;

namespace GameScene {

// What CreateObjects hands back; the task list owns every object but the cloud background.
struct GameObjects {
  CGame_Bar* quitBar = nullptr;
  CGame_PlayerInfo* redPanel = nullptr;
  CGame_PlayerInfo* yellowPanel = nullptr;
  CGame_PlayerInfo_Plate* redPlate = nullptr;
  CGame_PlayerInfo_Plate* yellowPlate = nullptr;
  CGame_Board* board = nullptr;
};

// Creates the cloud background into *cloudScene (its tasks on ctx's task list, its resources
// registered), gives it the state file named by the environment record's game entry and runs
// the environment's start-skip count of task-list updates (the list holds only the cloud's
// tasks then, so sky and clouds start in motion). Then adds, in this order, the red panel and
// plate, the yellow panel and plate, the Quit bar and the board view (8 x 8). The mesh font
// must exist already (the panels and bars draw with it).
void CreateObjects(const CUpdateContext* ctx, std::unique_ptr<CCloudScene>* cloudScene, GameObjects* out);

// The result bars of a finished game, added to ctx's task list; the scene finds them by type id.
// The previous-level and next-level bars share one place: a game makes at most one of them.
void CreateOneMoreBar(const CUpdateContext* ctx);
void CreatePrevLevelBar(const CUpdateContext* ctx);
void CreateNextLevelBar(const CUpdateContext* ctx);

// Every game bar of ctx's task list is selected while the mouse cursor is over it (hit-tested
// against the back buffer, image 0) and deselected in the tick the cursor leaves it.
void UpdateBarHover(const CUpdateContext* ctx);

}  // namespace GameScene
