// The game program: the application with its scenes.
#include "framework/app/ProgramEntry.h"
#include "framework/scene/CSceneManager.h"
#include "scenes/copyright/CScene_Copyright.h"
#include "scenes/game/CScene_Game.h"
#include "scenes/menu/CScene_Menu.h"
#include "scenes/title/CScene_Title.h"

namespace {

void RegisterScenes(CSceneManager& manager) {
  // Scene ids 0 logo, 1 title, 2 menu, 3 game, in this order.
  manager.AddSceneFactory(new CSceneFactory_Copyright);
  manager.AddSceneFactory(new CSceneFactory_Title);
  manager.AddSceneFactory(new CSceneFactory_Menu);
  manager.AddSceneFactory(new CSceneFactory_Game);
}

}  // namespace

int main() { return RunPellory(&RegisterScenes); }
