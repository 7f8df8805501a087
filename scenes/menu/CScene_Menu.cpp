/*
 * Drives the menu scene through its life cycle around one task list, which the scripts fill and
 * the render passes read. Each tick first advances the tasks, then takes the camera's matrix, and
 * only then tests the bars against the cursor, so hits are judged with the view of that tick.
 * OnRender draws with the same stored matrix. Init, update and end work on a copy of the caller's
 * context that names the scene's own task manager, so tasks, scripts and hit tests all see this
 * scene's list.
 */
#include "scenes/menu/CScene_Menu.h"

#include "engine/graphics/CImageManager.h"
#include "engine/input/CInputDevice.h"
#include "engine/task/CTaskManager.h"
#include "framework/clouds/CCloudScene.h"
#include "framework/input/CCursorDestPoints.h"
#include "framework/input/CMyGameInput.h"
#include "framework/util/CMeshFont.h"
#include "framework/util/ResourceLookup.h"
#include "scenes/menu/CMenu_Bar.h"
#include "scenes/menu/CMenu_Camera2.h"
#include "scenes/menu/CMenu_ScriptExecuter.h"
#include "scenes/menu/MenuPasses.h"

namespace {

constexpr const char* kFirstScript = "scripts\\menu\\s_first.lua";

// The left mouse button, then Button01 of player 1 and of player 2, went down in this tick.
bool PushedThisTick(const CUpdateContext& ctx) {
  if (ctx.inputDevice != nullptr && ctx.inputDevice->IsMouseButtonTriggered(0)) return true;
  return ctx.gameInput != nullptr && (ctx.gameInput->IsButtonTriggered(0, 0) || ctx.gameInput->IsButtonTriggered(1, 0));
}

Vantor::Vec2d MouseOf(const CUpdateContext& ctx) {
  // Without an input device the cursor counts as resting at (0, 0).
  if (ctx.inputDevice == nullptr) return Vantor::Vec2d(0.0, 0.0);
  const CMouseState& mouse = ctx.inputDevice->GetMouseState();
  return Vantor::Vec2d(mouse.x, mouse.y);
}

}  // namespace

namespace Menu {

// Each bar's selection follows whether the cursor is over it.
void UpdateBarHover(const CUpdateContext* ctx) {
  if (ctx->taskManager == nullptr || ctx->imageManager == nullptr) return;
  Vantor::CImage* back = ctx->imageManager->GetImageByIndex(0);
  const Vantor::Vec2d mouse = MouseOf(*ctx);
  CTaskManager& tasks = *ctx->taskManager;
  for (int i = 0; i < tasks.GetTaskCount(); ++i) {
    if (tasks.GetTask(i)->GetTypeId() != CMenu_Bar::kTypeId) continue;
    auto* bar = static_cast<CMenu_Bar*>(tasks.GetTask(i));
    const bool hit = bar->HitTest(back, mouse, ctx);
    // SetSelected is called only on a change, so a bar under a resting cursor is not selected anew
    // every tick.
    if (hit != bar->IsSelected()) bar->SetSelected(hit);
  }
}

}  // namespace Menu

// The start pose gives OnRender a usable matrix before an update has found the camera.
CScene_Menu::CScene_Menu() : lastCamera_(CMenu_Camera2::StartPose()) {}

// The header only forward-declares the held types, so the destructor has to stand here, where they
// are complete. After OnEnd all four pointers are already null and the resets do nothing.
CScene_Menu::~CScene_Menu() {
  cursorDestPoints_.reset();
  scriptExecuter_.reset();
  meshFont_.reset();
  cloudScene_.reset();
}

CUpdateContext CScene_Menu::LocalContext(const CUpdateContext* ctx) {
  CUpdateContext local = *ctx;
  local.taskManager = GetTaskManager();
  return local;
}

CMenu_Camera2* CScene_Menu::FindCamera() {
  Vantor::Task::ITask* task = GetTaskManager()->FindTask(CMenu_Camera2::kTypeId);
  // A killed task can still be in the list, so it is treated as absent.
  if (task == nullptr || task->IsKilled()) return nullptr;
  return static_cast<CMenu_Camera2*>(task);
}

void CScene_Menu::OnInit(const CUpdateContext* ctx) {
  CUpdateContext local = LocalContext(ctx);
  ForgetMissingResources();
  Menu::LoadResources(&local);
  meshFont_ = std::make_unique<CMeshFont>(local.modelManager);
  // This runs its warm-up updates and adds the camera before the first script is executed, so the
  // script's bars do not go through the warm-up.
  Menu::InitCloudScene(&local, cloudScene_);
  scriptExecuter_ = std::make_unique<Menu::CMenu_ScriptExecuter>();
  scriptExecuter_->ExecScript(kFirstScript, &local);
  cursorDestPoints_ = std::make_unique<CCursorDestPoints>();
  // Set after the first script has been started, so input begins enabled whatever that call wrote
  // to the flag.
  enableInput_ = true;
}

void CScene_Menu::OnUpdate(const CUpdateContext* ctx) {
  CUpdateContext local = LocalContext(ctx);
  local.scriptExecuter = scriptExecuter_.get();
  GetTaskManager()->Update(&local);

  // A camera that a script has killed leaves the view where it was.
  if (CMenu_Camera2* camera = FindCamera()) lastCamera_ = camera->GetMatrix();
  // The local context points into mv, so mv must live until the last use of local below.
  const Menu::MenuView mv = Menu::ViewFromCamera(lastCamera_, Menu::AspectOf(local.gameContext));
  local.view = &mv.view;
  local.projection = &mv.projection;

  // The cursor is moved before the input check, so its destination points work with input disabled
  // too; bars then keep the selection they had.
  if (cursorDestPoints_ && local.gameInput != nullptr) MoveCursor(*cursorDestPoints_, *local.gameInput, local.hWnd);
  if (!enableInput_) return;
  Menu::UpdateBarHover(&local);
  if (!PushedThisTick(local) || local.imageManager == nullptr) return;
  Vantor::CImage* back = local.imageManager->GetImageByIndex(0);
  const Vantor::Vec2d mouse = MouseOf(local);
  CTaskManager& tasks = *GetTaskManager();
  // The count is read again each round because a push script runs inside the loop and can create
  // tasks. There is no break: where bars overlap, each one hit runs its script.
  for (int i = 0; i < tasks.GetTaskCount(); ++i) {
    if (tasks.GetTask(i)->GetTypeId() != CMenu_Bar::kTypeId) continue;
    auto* bar = static_cast<CMenu_Bar*>(tasks.GetTask(i));
    if (bar->HitTest(back, mouse, &local)) bar->RunPushScript(scriptExecuter_.get(), &local);
  }
}

void CScene_Menu::OnRender(const CDrawContext* ctx) {
  CDrawContext local = *ctx;
  local.taskManager = GetTaskManager();
  local.meshFont = meshFont_.get();
  Menu::RenderFrame(&local, cloudScene_.get(), lastCamera_);
}

void CScene_Menu::OnEnd(const CUpdateContext* ctx) {
  CUpdateContext local = LocalContext(ctx);
  // This also empties cloudScene_, which is passed by reference.
  Menu::ReleaseResources(&local, cloudScene_);
  meshFont_.reset();
  cursorDestPoints_.reset();
  scriptExecuter_.reset();
}
