/*
 * Runs a scene whose course is set by scripts. OnInit loads a model and runs the first script,
 * OnUpdate advances the scene's tasks and runs a second script on a push, OnRender draws the
 * effect elements among those tasks on white, and OnEnd removes the model. Each of them works on a
 * copy of the caller's context that carries the scene's own task list.
 */
#include "scenes/copyright/CScene_Copyright.h"

#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModelManager.h"
#include "engine/input/CInputDevice.h"
#include "engine/task/CTaskManager.h"
#include "framework/base/CGameContext.h"
#include "framework/app/ViewConstants.h"
#include "framework/effect/DrawEffectElements.h"
#include "framework/input/CMyGameInput.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Math.h"
#include "scenes/scripting/CCopyright_ScriptExecuter.h"

namespace {

constexpr const char* kLogoModelName = "logo_halvane";
constexpr const char* kLogoModelFile = "models\\logo_halvane.x";
constexpr const char* kFirstScript = "scripts\\copyright\\s_first.lua";
constexpr const char* kPushScript = "scripts\\copyright\\s_go_to_next.lua";

// Counts mouse button 0, or button 0 of game input 0 or 1. A missing input object counts as not
// pushed.
bool PushedThisTick(const CUpdateContext& ctx) {
  if (ctx.inputDevice != nullptr && ctx.inputDevice->IsMouseButtonTriggered(0)) return true;
  if (ctx.gameInput != nullptr &&
      (ctx.gameInput->IsButtonTriggered(0, 0) || ctx.gameInput->IsButtonTriggered(1, 0)))
    return true;
  return false;
}

}  // namespace

CScene_Copyright::CScene_Copyright() = default;
CScene_Copyright::~CScene_Copyright() = default;

// Returns a copy so that the caller's context keeps its own task list; the other pointers are
// shared. ctx must not be null.
CUpdateContext CScene_Copyright::LocalContext(const CUpdateContext* ctx) {
  CUpdateContext local = *ctx;
  local.taskManager = GetTaskManager();
  return local;
}

void CScene_Copyright::OnInit(const CUpdateContext* ctx) {
  CUpdateContext local = LocalContext(ctx);
  // Created before the first script runs, so anything the script sets up can already find the
  // model by name.
  if (local.modelManager != nullptr) local.modelManager->CreateModel(kLogoModelFile, kLogoModelName);
  scriptExecuter_ = std::make_unique<CCopyright_ScriptExecuter>();
  scriptExecuter_->ExecScript(kFirstScript, &local);
  // Once this is set, a push makes OnUpdate use scriptExecuter_ without a check, so the executer
  // has to exist first.
  inputEnabled_ = true;
}

void CScene_Copyright::OnUpdate(const CUpdateContext* ctx) {
  CUpdateContext local = LocalContext(ctx);
  // Tasks are updated before the push is looked at, so a task the push script adds waits until the
  // next tick for its first update from here.
  GetTaskManager()->Update(&local);
  if (inputEnabled_ && PushedThisTick(local)) scriptExecuter_->ExecScript(kPushScript, &local);
}

void CScene_Copyright::OnRender(const CDrawContext* ctx) {
  CDrawContext local = *ctx;
  local.taskManager = GetTaskManager();

  const float aspect = ctx->gameContext != nullptr ? ctx->gameContext->aspectRatio : 4.0f / 3.0f;
  const gfx::Vec3 eye{0.0f, 0.0f, kViewCameraZ};
  const gfx::Vec3 lookAt{0.0f, 0.0f, 0.0f};
  const gfx::Vec3 up{0.0f, 1.0f, 0.0f};
  const gfx::Matrix view = gfx::LookAtLH(eye, lookAt, up);
  const gfx::Matrix projection = gfx::PerspectiveFovLH(kViewFovY, aspect, kViewNearZ, kViewFarZ);
  // From here on local holds addresses of this function's variables, so nothing may keep the
  // context beyond this call.
  local.view = &view;
  local.projection = &projection;
  local.lookAt = &lookAt;
  local.up = &up;
  // Elements that turn toward the camera need its position.
  local.eye = &eye;

  gfx::Device* device = ctx->device;
  if (device == nullptr) return;
  // With depth off, elements cover each other in drawing order; with the stencil off, values left
  // by earlier passes mask nothing.
  device->SetRenderState(gfx::RenderState::ZEnable, 0);
  device->SetRenderState(gfx::RenderState::ZWriteEnable, 0);
  device->SetRenderState(gfx::RenderState::StencilEnable, 0);

  // Image 0 is cleared to opaque white and made the target. Without it the elements go to whatever
  // target is already set.
  if (ctx->imageManager != nullptr && ctx->imageManager->GetImageCount() > 0) {
    Vantor::CImage* backBuffer = ctx->imageManager->GetImageByIndex(0);
    backBuffer->Clear(gfx::Colour{0xFFFFFFFF});
    device->SetRenderTarget(backBuffer->GetSurface());
  }

  Effect::DrawEffectElements(*GetTaskManager(), local, Effect::ElementPass::AlphaTested);
}

void CScene_Copyright::OnEnd(const CUpdateContext* ctx) {
  CUpdateContext local = LocalContext(ctx);
  if (local.modelManager != nullptr) local.modelManager->RemoveModel(kLogoModelName);
}
