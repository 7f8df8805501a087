#include "engine/app/CAppMain.h"

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CFontManager.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModel.h"
#include "engine/graphics/CModelManager.h"
#include "engine/sound/CSoundManager.h"
#include "engine/sound/SoundDevice.h"
#include "engine/task/CTaskManager.h"
#include "engine/input/ShootingInput.h"
#include "platform/os/DebugOutput.h"

namespace Vantor {

CAppMain::CAppMain() = default;

CAppMain::~CAppMain() { Release(); }

void CAppMain::InitAdapters() { EnumerateAdapters(); }

bool CAppMain::Create(const CAppMainCreateParams& params) {
  InitAdapters();
  CreateMainWindow(params.width, params.height, !params.fullscreen, params.runInBackground,
                   params.runWhenMinimized, params.vsync, params.title, params.fps,
                   params.multiSample, params.iconPath);
  SetDisplayMode(params.width, params.height, !params.fullscreen);
  taskManager_ = std::make_unique<CTaskManager>();
  CreateInput();

  // The init hooks load device resources: without a device they are left out and the frame
  // runs its updates without drawing.
  gfx::Device* device = GetDevice();
  const bool hasDevice = device != nullptr;
  if (!hasDevice) os::DebugOutput("failed:Create(no device): resources not loaded\n");

  CFont::SetDevice(device);
  fontManager_ = CreateFontManager();
  if (hasDevice) InitFonts();
  CImage::SetDevice(device);
  imageManager_ = CreateImageManager();
  if (hasDevice) InitImages();
  CModel::SetDevice(device);
  modelManager_ = CreateModelManager();
  if (hasDevice) InitModels();
  CEffect::SetDevice(device);
  effectManager_ = CreateEffectManager();
  if (hasDevice) InitEffects();

  // Without a playback device the sounds exist and stay silent; the program goes on.
  if (!CreateDirectSound(GetWindow() ? GetWindow()->Native() : nullptr)) {
    os::DebugOutput("failed:CreateDirectSound: sounds stay silent\n");
  }
  soundDevice_ = true;
  soundManager_ = std::make_unique<CSoundManager>();
  InitSounds();
  return true;
}

void CAppMain::CreateInput() {
  const CKeyAssign keys;
  SetInput(std::make_unique<Input::ShootingInput>(GetWindow(), keys));
}

void CAppMain::Release() {
  // The reset paths must not reach the managers while they go.
  ForgetManagers();
  taskManager_.reset();
  input_.reset();
  imageManager_.reset();
  fontManager_.reset();
  modelManager_.reset();
  effectManager_.reset();
  soundManager_.reset();
  // The device goes next: no resource class may keep pointing at it.
  CFont::SetDevice(nullptr);
  CImage::SetDevice(nullptr);
  CModel::SetDevice(nullptr);
  CEffect::SetDevice(nullptr);
  if (soundDevice_) {
    ReleaseDirectSound();
    soundDevice_ = false;
  }
  CDirectX9Manager::Release();
}

}  // namespace Vantor
