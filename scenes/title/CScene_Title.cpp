/*
 * Runs the title as a scripted scene: set-up loads the resources, builds the cloud background and
 * starts the first script, and each update advances the tasks before a push may start the
 * go-to-next script. Drawing is handed to Title::RenderFrame. Contexts are copied and given this
 * scene's own task manager before they are passed on, so the tasks that script commands add are
 * the ones updated and drawn here.
 */
#include "scenes/title/CScene_Title.h"

#include "engine/graphics/CImageManager.h"
#include "engine/input/CInputDevice.h"
#include "engine/task/CTaskManager.h"
#include "framework/clouds/CCloudScene.h"
#include "framework/input/CMyGameInput.h"
#include "framework/util/ResourceLookup.h"
#include "platform/gfx/Device.h"
#include "scenes/title/CTitle_ScriptExecuter.h"
#include "scenes/title/TitlePasses.h"
#include "scenes/title/TitleResources.h"

namespace {

constexpr const char* kFirstScript = "scripts\\title\\s_first.lua";
constexpr const char* kPushScript = "scripts\\title\\s_go_to_next.lua";

// The left mouse button, then Button01 of player 1 and of player 2, went down in this tick.
bool PushedThisTick(const CUpdateContext& ctx) {
  // A missing input device counts as not pushed, so the other one can still answer.
  if (ctx.inputDevice != nullptr && ctx.inputDevice->IsMouseButtonTriggered(0)) return true;
  if (ctx.gameInput != nullptr && (ctx.gameInput->IsButtonTriggered(0, 0) || ctx.gameInput->IsButtonTriggered(1, 0)))
    return true;
  return false;
}

}  // namespace

CScene_Title::CScene_Title() = default;

CScene_Title::~CScene_Title() {
  scriptExecuter_.reset();
  cloudScene_.reset();
}

CUpdateContext CScene_Title::LocalContext(const CUpdateContext* ctx) {
  CUpdateContext local = *ctx;
  local.taskManager = GetTaskManager();
  return local;
}

void CScene_Title::OnInit(const CUpdateContext* ctx) {
  CUpdateContext local = LocalContext(ctx);
  ForgetMissingResources();
  Title::LoadResources(&local);
  Title::InitCloudScene(&local, cloudScene_);
  scriptExecuter_ = std::make_unique<Title::CTitle_ScriptExecuter>();
  // The script starts only after the resources and the background are set up.
  scriptExecuter_->ExecScript(kFirstScript, &local);
  // Set after the script call, so this value replaces one set during that call.
  enableInput_ = true;
}

void CScene_Title::OnUpdate(const CUpdateContext* ctx) {
  CUpdateContext local = LocalContext(ctx);
  GetTaskManager()->Update(&local);
  if (enableInput_ && PushedThisTick(local)) scriptExecuter_->ExecScript(kPushScript, &local);
}

void CScene_Title::OnRender(const CDrawContext* ctx) {
  CDrawContext local = *ctx;
  local.taskManager = GetTaskManager();
  Title::RenderFrame(&local, cloudScene_.get());
}

void CScene_Title::OnEnd(const CUpdateContext* ctx) {
  CUpdateContext local = LocalContext(ctx);
  Title::ReleaseResources(&local, cloudScene_);
}
