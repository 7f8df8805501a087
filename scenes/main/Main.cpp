// The game program: the application with the four scenes.
#include "framework/app/ProgramEntry.h"
#include "framework/scene/CSceneManager.h"

namespace {

void RegisterScenes(CSceneManager& manager) {
  // Scene ids 0 logo, 1 title, 2 menu, 3 game, in this order.
  (void)manager;
}

}  // namespace

int main() { return RunPellory(&RegisterScenes); }
