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

bool CAppMain::Create(int width, int height, bool fullscreen, bool runInBackground,
                      bool runWhenMinimized, bool vsync, const std::string& title, int fps,
                      int multiSample, const std::string& iconPath) {
  EnumerateAdapters();
  CreateMainWindow(width, height, !fullscreen, runInBackground, runWhenMinimized, vsync, title,
                   fps, multiSample, iconPath);
  SetDisplayMode(width, height, !fullscreen);
  m_taskManager = new CTaskManager();
  CreateInput();

  // The init hooks load device resources: without a device they are left out and the frame
  // runs its updates without drawing.
  const bool hasDevice = m_device != nullptr;
  if (!hasDevice) os::DebugOutput("failed:Create(no device): resources not loaded\n");

  CFont::SetDevice(m_device.get());
  CreateFontManager(&m_fontManager);
  if (hasDevice) InitFonts();
  CImage::SetDevice(m_device.get());
  CreateImageManager(&m_imageManager);
  if (hasDevice) InitImages();
  CModel::SetDevice(m_device.get());
  CreateModelManager(&m_modelManager);
  if (hasDevice) InitModels();
  CEffect::SetDevice(m_device.get());
  CreateEffectManager(&m_effectManager);
  if (hasDevice) InitEffects();

  // Without a playback device the sounds exist and stay silent; the program goes on.
  if (!CreateDirectSound(m_window ? m_window->Native() : nullptr)) {
    os::DebugOutput("failed:CreateDirectSound: sounds stay silent\n");
  }
  m_soundDevice = true;
  m_soundManager = new CSoundManager();
  InitSounds();
  return true;
}

void CAppMain::CreateInput() {
  CKeyAssign keys;
  m_input = new Input::ShootingInput(m_window.get(), keys);
}

void CAppMain::Release() {
  delete m_taskManager;
  m_taskManager = nullptr;
  delete m_input;
  m_input = nullptr;
  delete m_imageManager;
  m_imageManager = nullptr;
  delete m_fontManager;
  m_fontManager = nullptr;
  delete m_modelManager;
  m_modelManager = nullptr;
  delete m_effectManager;
  m_effectManager = nullptr;
  delete m_soundManager;
  m_soundManager = nullptr;
  // The device goes next: no resource class may keep pointing at it.
  CFont::SetDevice(nullptr);
  CImage::SetDevice(nullptr);
  CModel::SetDevice(nullptr);
  CEffect::SetDevice(nullptr);
  if (m_soundDevice) {
    ReleaseDirectSound();
    m_soundDevice = false;
  }
  CDirectX9Manager::Release();
}

}  // namespace Vantor
