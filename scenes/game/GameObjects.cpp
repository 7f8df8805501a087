/*
 * Builds the objects of the game scene and keeps the bars' highlight in step with the mouse.
 * CreateObjects fills the task list in two stages, first the clouds with their warm-up updates,
 * then the panels, plates, Quit bar and board; the result bars join the same list later. The Add
 * helpers share one pattern: fill a create-info, construct the object with new, give it to the
 * task manager and return a borrowed pointer. UpdateBarHover needs no such pointers, as it
 * searches the list itself and so reaches the Quit bar and the result bars alike.
 */
#include "scenes/game/GameObjects.h"

#include <cmath>

#include "engine/graphics/CImageManager.h"
#include "engine/input/CInputDevice.h"
#include "engine/math/Vec2d.h"
#include "engine/task/CTaskManager.h"
#include "framework/app/ViewConstants.h"
#include "framework/base/CGameContext.h"
#include "framework/base/CUpdateContext.h"
#include "framework/clouds/CCloudScene.h"
#include "framework/clouds/SceneStateFile.h"
#include "scenes/game/bar/CGame_Bar.h"
#include "scenes/game/board/CGame_Board.h"
#include "scenes/game/panel/CGame_PlayerInfo.h"

namespace GameScene {

namespace {

constexpr double kH = kViewHalfHeight;
constexpr double kPanelX = 1.1248387 * kH;
constexpr double kPanelY = 0.5473433 * kH;
constexpr double kPlateY = 0.70611 * kH;
constexpr double kPlateScale = 0.0033325 * kH;
constexpr double kBarY = -0.8683333 * kH;
// The bottom row has three places, in units of kH: Quit at -0.94, one more game at 0, and previous
// or next level at +0.94.
constexpr double kBarSideX = 0.94 * kH;
// With kH at 400 the scale would be 1.33 and the caption height 28; both grow in proportion to kH.
constexpr double kBarScale = kH / 400 * 1.33;
constexpr double kCaptionHeight = 0.07 * kH;

// The literal is split before the digit because a hex escape takes in every hex digit that
// follows: joined, \xB3 and 1 would be read as the single escape \xB31.
constexpr char kOneMoreCaption[] = "\xD3\xB3" "1" "\xB6\xB1\xBF\xCC";     // one more game
constexpr char kPrevLevelCaption[] = "\xCF\xC9\xDA\xDE\xD9\xCD";          // previous level
constexpr char kNextLevelCaption[] = "\xC2\xC9\xDA\xDE\xD9\xCD";          // next level

gfx::Vec3 At(double x, double y) { return {static_cast<float>(x), static_cast<float>(y), 0.0f}; }

// The caption's depth offset: K x (-21) / 400 x 1.333 with K = sin(12.5 deg) x 21 / cos(12.5 deg),
// the sine and cosine in single precision.
float CaptionDepth() {
  // With the angle at 12.5 degrees, k is about 4.656 and the offset about -0.326.
  const float angle = static_cast<float>(kViewHalfFovY);
  const double k = static_cast<double>(std::sin(angle)) * 21.0 / static_cast<double>(std::cos(angle));
  return static_cast<float>(k * -21.0 / 400.0 * 1.333);
}

CGame_Bar* AddBar(const CUpdateContext* ctx, double x, const char* pushScript, const char* caption) {
  // Worked out in the first call and shared by every bar made after it.
  static const float captionDepth = CaptionDepth();
  auto info = std::make_unique<CGame_BarCreateInfo>();
  info->position = At(x, kBarY);
  const float s = static_cast<float>(kBarScale);
  info->scale = {s, s, s};
  info->modelName = "bar_return";
  info->pushScript = pushScript;
  info->captionOffset = {0.0f, 0.0f, captionDepth};
  info->caption = caption;
  info->captionHeight = static_cast<float>(kCaptionHeight);
  auto* bar = new CGame_Bar(*info);
  ctx->taskManager->AddTask(bar);
  return bar;
}

CGame_PlayerInfo* AddPanel(const CUpdateContext* ctx, int side, const std::string& name) {
  auto info = std::make_unique<CGame_PlayerInfoCreateInfo>();
  info->position = At(side == 0 ? -kPanelX : kPanelX, kPanelY);
  info->name = name;
  info->side = side;
  info->count = 0;
  auto* panel = new CGame_PlayerInfo(*info);
  ctx->taskManager->AddTask(panel);
  return panel;
}

CGame_PlayerInfo_Plate* AddPlate(const CUpdateContext* ctx, int side) {
  auto info = std::make_unique<CGame_PlayerInfo_PlateCreateInfo>();
  info->mode = 3;
  info->position = At(side == 0 ? -kPanelX : kPanelX, kPlateY);
  const float s = static_cast<float>(kPlateScale);
  info->scale = {s, s, s};
  auto* plate = new CGame_PlayerInfo_Plate(*info);
  ctx->taskManager->AddTask(plate);
  return plate;
}

}  // namespace

void CreateObjects(const CUpdateContext* ctx, std::unique_ptr<CCloudScene>* cloudScene, GameObjects* out) {
  CUpdateContext copy = *ctx;
  *cloudScene = std::make_unique<CCloudScene>();
  (*cloudScene)->Create(&copy);
  // The environment record may be null: the state file name and both player names are then empty,
  // and no warm-up updates run.
  const CGameContext* game = ctx->gameContext;
  (*cloudScene)->SetParameters(LoadSceneState(game != nullptr ? game->cloudSceneFileGame : std::string()));
  const int skip = game != nullptr ? game->startSkipFrameGame : 0;
  // Has to stay ahead of the panels, bar and board, or they too would be updated this many times.
  // A count of zero or less runs nothing.
  for (int i = 0; i < skip; ++i) ctx->taskManager->Update(const_cast<CUpdateContext*>(ctx));

  GameObjects made;
  made.redPanel = AddPanel(&copy, 0, game != nullptr ? game->playerNameRed : std::string());
  made.redPlate = AddPlate(&copy, 0);
  made.yellowPanel = AddPanel(&copy, 1, game != nullptr ? game->playerNameYellow : std::string());
  made.yellowPlate = AddPlate(&copy, 1);
  made.quitBar = AddBar(&copy, -kBarSideX, "scripts\\game\\s_push_quit.lua", "Quit");
  auto boardInfo = std::make_unique<CGame_BoardCreateInfo>();
  boardInfo->width = 8;
  boardInfo->height = 8;
  made.board = new CGame_Board(*boardInfo);
  ctx->taskManager->AddTask(made.board);
  // Filled in only once everything exists; with a null out the objects are made all the same and
  // stay with the list.
  if (out != nullptr) *out = made;
}

void CreateOneMoreBar(const CUpdateContext* ctx) {
  AddBar(ctx, 0.0, "scripts\\game\\s_push_one_more.lua", kOneMoreCaption);
}
void CreatePrevLevelBar(const CUpdateContext* ctx) {
  AddBar(ctx, kBarSideX, "scripts\\game\\s_push_prev_level.lua", kPrevLevelCaption);
}
void CreateNextLevelBar(const CUpdateContext* ctx) {
  AddBar(ctx, kBarSideX, "scripts\\game\\s_push_next_level.lua", kNextLevelCaption);
}

void UpdateBarHover(const CUpdateContext* ctx) {
  CTaskManager* tasks = ctx->taskManager;
  if (tasks == nullptr || ctx->imageManager == nullptr || ctx->inputDevice == nullptr) return;
  Vantor::CImage* backBuffer = ctx->imageManager->GetImageByIndex(0);
  for (int i = 0; i < tasks->GetTaskCount(); ++i) {
    auto* bar = dynamic_cast<CGame_Bar*>(tasks->GetTask(i));
    if (bar == nullptr) continue;
    const CMouseState& mouse = ctx->inputDevice->GetMouseState();
    const Vantor::Vec2d cursor(mouse.x, mouse.y);
    const bool hit = bar->HitTest(backBuffer, &cursor, ctx);
    // Set only on a change: a cursor resting on a bar for ten ticks selects it once, in the first
    // of them.
    if (hit && !bar->IsSelected()) bar->SetSelected(true);
    if (!hit && bar->IsSelected()) bar->SetSelected(false);
  }
}

}  // namespace GameScene
