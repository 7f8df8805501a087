#include "engine/app/CAppMain.h"

#include "engine/app/AppResources.h"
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
  m_taskManager = AppResources::NewTaskManager();
  CreateInput();

  // The init hooks load device resources: without a device they are left out and the frame
  // runs its updates without drawing.
  const bool hasDevice = m_device != nullptr;
  if (!hasDevice) os::DebugOutput("failed:Create(no device): resources not loaded\n");

  AppResources::SetFontDevice(m_device.get());
  CreateFontManager(&m_fontManager);
  if (hasDevice) InitFonts();
  AppResources::SetImageDevice(m_device.get());
  CreateImageManager(&m_imageManager);
  if (hasDevice) InitImages();
  AppResources::SetModelDevice(m_device.get());
  CreateModelManager(&m_modelManager);
  if (hasDevice) InitModels();
  AppResources::SetEffectDevice(m_device.get());
  CreateEffectManager(&m_effectManager);
  if (hasDevice) InitEffects();

  // Without a playback device the sounds exist and stay silent; the program goes on.
  if (!AppResources::CreateSoundDevice(m_window.get())) {
    os::DebugOutput("failed:CreateDirectSound: sounds stay silent\n");
  }
  m_soundDevice = true;
  m_soundManager = AppResources::NewSoundManager();
  InitSounds();
  return true;
}

void CAppMain::CreateInput() {
  CKeyAssign keys;
  m_input = new Input::ShootingInput(m_window.get(), keys);
}

void CAppMain::Release() {
  AppResources::Delete(m_taskManager);
  m_taskManager = nullptr;
  delete m_input;
  m_input = nullptr;
  AppResources::Delete(m_imageManager);
  m_imageManager = nullptr;
  AppResources::Delete(m_fontManager);
  m_fontManager = nullptr;
  AppResources::Delete(m_modelManager);
  m_modelManager = nullptr;
  AppResources::Delete(m_effectManager);
  m_effectManager = nullptr;
  AppResources::Delete(m_soundManager);
  m_soundManager = nullptr;
  // The device goes next: no resource class may keep pointing at it.
  AppResources::SetFontDevice(nullptr);
  AppResources::SetImageDevice(nullptr);
  AppResources::SetModelDevice(nullptr);
  AppResources::SetEffectDevice(nullptr);
  if (m_soundDevice) {
    AppResources::ReleaseSoundDevice();
    m_soundDevice = false;
  }
  CDirectX9Manager::Release();
}

}  // namespace Vantor
