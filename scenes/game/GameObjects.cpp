#include "scenes/game/GameObjects.h"

#include "engine/task/CTaskManager.h"
#include "framework/base/CGameContext.h"
#include "framework/base/CUpdateContext.h"
#include "framework/clouds/CCloudScene.h"
#include "framework/clouds/SceneStateFile.h"
#include "scenes/game/board/CGame_Board.h"

namespace GameScene {

void CreateObjects(const CUpdateContext* ctx, std::unique_ptr<CCloudScene>* cloudScene, GameObjects* out) {
  CUpdateContext copy = *ctx;
  *cloudScene = std::make_unique<CCloudScene>();
  (*cloudScene)->Create(&copy);
  const CGameContext* game = ctx->gameContext;
  (*cloudScene)->SetParameters(LoadSceneState(game != nullptr ? game->cloudSceneFileGame : std::string()));
  const int skip = game != nullptr ? game->startSkipFrameGame : 0;
  for (int i = 0; i < skip; ++i) ctx->taskManager->Update(const_cast<CUpdateContext*>(ctx));

  auto boardInfo = std::make_unique<CGame_BoardCreateInfo>();
  boardInfo->width = 8;
  boardInfo->height = 8;
  auto* board = new CGame_Board(*boardInfo);
  boardInfo.reset();
  ctx->taskManager->AddTask(board);
  if (out != nullptr) out->board = board;
}

}  // namespace GameScene
