/*
 * Joins the engine's frame to the game's scenes: Update and Render each fill a context record of
 * borrowed pointers on the stack and pass it to the task list and then to the scene manager. The
 * scene manager, the environment record and the meter are made in the first Update, not in the
 * constructor, so code that may run earlier or without a tick tests them for null. The overlay
 * switch is shared by the whole process: Update flips it and Render reads it.
 */
#include "framework/app/CMyApplication.h"

#include <cmath>
#include <cstdio>

#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"
#include "engine/input/CInputDevice.h"
#include "engine/sound/CStreamSoundPlayer.h"
#include "engine/task/CTaskManager.h"
#include "framework/base/CDrawContext.h"
#include "framework/app/CFpsCounter.h"
#include "framework/base/CGameContext.h"
#include "framework/base/CSetting.h"
#include "framework/base/CUpdateContext.h"
#include "framework/input/CMyGameInput.h"
#include "framework/scene/CSceneManager.h"
#include "framework/scene/Transitions.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Math.h"

namespace {

bool g_infoOverlayOn = false;

// The draw context's matrices before a scene puts in its own: they stay zero.
gfx::Matrix ZeroMatrix() {
  gfx::Matrix m;
  for (auto& row : m.m) {
    for (float& v : row) v = 0.0f;
  }
  return m;
}
// Render hands out pointers to these three, so they live as long as the program and are not built
// for each frame.
const gfx::Matrix g_zeroView = ZeroMatrix();
const gfx::Matrix g_zeroProjection = ZeroMatrix();
const gfx::Matrix g_zeroExtra = ZeroMatrix();

constexpr uint32_t kClearColour = 0xFF004000;

}  // namespace

bool IsInfoOverlayOn() { return g_infoOverlayOn; }
void SetInfoOverlayOn(bool on) { g_infoOverlayOn = on; }

CMyApplication::CMyApplication(SceneFactoryRegistrar registerScenes)
    : registerScenes_(std::move(registerScenes)), streamSoundPlayer_(std::make_unique<Vantor::CStreamSoundPlayer>()) {}

CMyApplication::~CMyApplication() {
  // Without a tick there is no scene manager and so no scene to end. Otherwise the scene ends
  // first, while the player, the environment record and the base class's managers that the context
  // points to still exist; the base class is destroyed only after this body.
  if (sceneManager_ != nullptr) {
    CUpdateContext ctx;
    MakeUpdateContext(ctx);
    sceneManager_->EndCurrentScene(&ctx);
  }
  sceneManager_.reset();
  streamSoundPlayer_.reset();
  setting_.reset();
  gameContext_.reset();
  fpsCounter_.reset();
}

void CMyApplication::SetSetting(const CSetting& setting) {
  setting_ = std::make_unique<CSetting>(setting);
}

CSetting CMyApplication::UsableSetting(const CSetting& setting) {
  const CSetting& defaults = CSetting::Defaults();
  CSetting usable(setting);
  if (usable.Fps < 1 || usable.Fps > 240) usable.Fps = defaults.Fps;
  // Width and height are replaced as a pair, so that a usable half is never mixed with a default:
  // 1920 x 0 becomes 1024 x 768, not 1920 x 768.
  if (usable.ResolutionWidth <= 0 || usable.ResolutionHeight <= 0) {
    usable.ResolutionWidth = defaults.ResolutionWidth;
    usable.ResolutionHeight = defaults.ResolutionHeight;
  }
  // The finite test is needed beside the comparison: a NaN is not <= 0, and infinity is greater
  // than 0, so both would pass the second test alone.
  if (!std::isfinite(usable.AspectRatio) || usable.AspectRatio <= 0.0f) usable.AspectRatio = defaults.AspectRatio;
  return usable;
}

// Copies the current pointers without taking ownership, so a context is good only for the call it
// was made for. The scene manager and the environment record are null in it until the first tick
// has made them. The input pointers are null when the input object is missing or is not a
// CMyGameInput.
void CMyApplication::MakeUpdateContext(CUpdateContext& ctx) {
  auto* gameInput = dynamic_cast<CMyGameInput*>(GetInput());
  ctx.hWnd = GetWindow();
  ctx.device = GetDevice();
  ctx.gameInput = gameInput;
  ctx.inputDevice = gameInput != nullptr ? gameInput->GetInputDevice() : nullptr;
  ctx.cursorDestPoints = nullptr;
  ctx.imageManager = GetImageManager();
  ctx.modelManager = GetModelManager();
  ctx.effectManager = GetEffectManager();
  ctx.taskManager = GetTaskManager();
  ctx.soundManager = GetSoundManager();
  ctx.streamSoundPlayer = streamSoundPlayer_.get();
  ctx.sceneManager = sceneManager_.get();
  ctx.scriptExecuter = nullptr;
  ctx.view = nullptr;
  ctx.projection = nullptr;
  ctx.gameContext = gameContext_.get();
}

void CMyApplication::Update() {
  auto* gameInput = dynamic_cast<CMyGameInput*>(GetInput());
  CInputDevice* inputDevice = gameInput != nullptr ? gameInput->GetInputDevice() : nullptr;

  // Runs once, ahead of everything else in the tick, because the context made below takes its
  // pointers from the objects created here. The factories are registered before the first scene is
  // asked for.
  if (!firstTickDone_) {
    sceneManager_ = std::make_unique<CSceneManager>();
    if (registerScenes_) registerScenes_(*sceneManager_);
    sceneManager_->AddTransitionFactory(new CTransitionFactory_EmptyOut);
    sceneManager_->AddTransitionFactory(new CTransitionFactory_EmptyIn);
    sceneManager_->AddTransitionFactory(new CTransitionFactory_BlackOut);
    sceneManager_->AddTransitionFactory(new CTransitionFactory_BlackIn);
    sceneManager_->AddTransitionFactory(new CTransitionFactory_WhiteOut);
    sceneManager_->AddTransitionFactory(new CTransitionFactory_WhiteIn);
    sceneManager_->RequestChange(0, 0, 10, 1, 10);

    gameContext_ = std::make_unique<CGameContext>();
    // The record gets the corrected values while setting_ keeps the loaded ones. With no settings
    // at all the record stays at its zeros, the aspect ratio included.
    if (setting_ != nullptr) gameContext_->FillFromSetting(UsableSetting(*setting_));
    fpsCounter_ = std::make_unique<CFpsCounter>(30);
    firstTickDone_ = true;
  }

  // The input is polled before the tasks, the scenes and the show-info test, so that they all see
  // the state of the same tick.
  if (GetInput() != nullptr) GetInput()->Update();

  CUpdateContext ctx;
  MakeUpdateContext(ctx);
  if (GetTaskManager() != nullptr) GetTaskManager()->Update(&ctx);
  sceneManager_->Update(&ctx);

  // The key works only while ShowInfo is set in the file; both values are read afresh on each
  // tick. The range test lets only codes 0 to 255 reach the device, so a controller code such as
  // 264 does nothing here.
  if (setting_ != nullptr && setting_->ShowInfo != 0 && inputDevice != nullptr) {
    const int key = setting_->Input_SwitchShowInfo;
    if (key >= 0 && key < 256 && inputDevice->IsKeyTriggered(key)) g_infoOverlayOn = !g_infoOverlayOn;
  }
}

std::string CMyApplication::InfoSceneText() const {
  IScene* scene = sceneManager_ != nullptr ? sceneManager_->GetCurrentScene() : nullptr;
  return scene != nullptr && scene->GetName() != nullptr ? scene->GetName() : "";
}

std::string CMyApplication::InfoFpsText() const {
  char text[64];
  std::snprintf(text, sizeof(text), "FPS:%f", fpsCounter_ != nullptr ? fpsCounter_->GetFps() : 0.0);
  return text;
}

void CMyApplication::Render() {
  CDrawContext ctx;
  ctx.device = GetDevice();
  ctx.imageManager = GetImageManager();
  ctx.modelManager = GetModelManager();
  ctx.effectManager = GetEffectManager();
  ctx.taskManager = GetTaskManager();
  // Nothing in this frame record is a real camera: a scene puts its own matrices into its copy,
  // and a task of the application's list that reads these gets zeros.
  ctx.view = &g_zeroView;
  ctx.projection = &g_zeroProjection;
  ctx.extraMatrix = &g_zeroExtra;
  ctx.gameContext = gameContext_.get();

  gfx::Device* device = GetDevice();
  if (device == nullptr) return;
  device->Clear(gfx::ClearTarget | gfx::ClearDepth, kClearColour, 1.0f, 0);
  // The order of the calls is the order of the layers: the tasks lie under the scene, and the
  // overlay below is drawn over both.
  if (GetTaskManager() != nullptr) GetTaskManager()->Draw(&ctx);
  if (sceneManager_ != nullptr) sceneManager_->Draw(&ctx);
  if (g_infoOverlayOn) {
    const std::string name = InfoSceneText();
    // The meter runs only while the overlay is shown, so the average stands still when it is off.
    // Ticking before the text is made lets a round completed by this frame show at once.
    if (fpsCounter_ != nullptr) fpsCounter_->Tick();
    const std::string fps = InfoFpsText();
    Vantor::CImageManager* images = GetImageManager();
    if (images != nullptr && images->GetImageCount() > 0) {
      // Index 0 is the back buffer only because InitImages creates it before every other image of
      // its own; the overlay depends on that order.
      Vantor::CImage* backBuffer = images->GetImageByIndex(0);
      backBuffer->FillRect(0.0f, 120.0f, 0.0f, 20.0f, 0xA0FFFFFF, 0);
      backBuffer->DrawTextDefault(2.0f, 2.0f, name.c_str(), 0xFF000000, 4);
      backBuffer->FillRect(0.0f, 120.0f, 24.0f, 44.0f, 0xA0FFFFFF, 0);
      backBuffer->DrawTextDefault(2.0f, 26.0f, fps.c_str(), 0xFF000000, 4);
    }
    device->SetRenderState(gfx::RenderState::ZEnable, 0);
    device->SetRenderState(gfx::RenderState::StencilEnable, 0);
    device->SetRenderState(gfx::RenderState::AlphaTestEnable, 0);
  }
  device->Present();
}

void CMyApplication::InitImages() {
  Vantor::CImageManager* images = GetImageManager();
  if (images == nullptr) return;
  // The back buffer first (index 0), then the main render target of its size.
  images->CreateBackBuffer("");
  Vantor::CImage* backBuffer = images->GetImageByIndex(0);
  images->CreatePlane(backBuffer->GetWidth(), backBuffer->GetHeight(), "Main", true);
}

void CMyApplication::InitFonts() {}

void CMyApplication::InitModels() {}

void CMyApplication::InitEffects() {
  if (GetEffectManager() == nullptr) return;
  GetEffectManager()->CreateEffect("materials\\Effect_Model.obj", "model_element_effect", 1);
}

void CMyApplication::InitSounds() {}

void CMyApplication::CreateInput() {
  CMyGameKeyConfig config;
  // Without settings the key configuration keeps its own defaults. The codes are copied here once,
  // so a SetSetting after this call does not change the keys of this input object.
  if (setting_ != nullptr) {
    const CSetting& s = *setting_;
    config.codes[0] = {s.Input_1_Up, s.Input_1_Down, s.Input_1_Left, s.Input_1_Right, s.Input_1_Button01,
                       s.Input_1_Button02};
    config.codes[1] = {s.Input_2_Up, s.Input_2_Down, s.Input_2_Left, s.Input_2_Right, s.Input_2_Button01,
                       s.Input_2_Button02};
  }
  SetInput(std::make_unique<CMyGameInput>(GetWindow(), config));
}
