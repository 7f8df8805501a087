#pragma once
// The engine's application frame: the window and main loop of CDirectX9Manager plus the
// application's task list, its game input and the named resource managers. A game derives
// from it, overrides Update, Render and the init hooks, calls Create once and Run until the
// window closes.
#include <string>

#include "engine/ManagersFwd.h"
#include "engine/app/CDirectX9Manager.h"

class CTaskManager;

namespace Vantor {
namespace Input {
class IInputGame;
}

class CAppMain : public CDirectX9Manager {
public:
  CAppMain();
  ~CAppMain();

  virtual void InitImages() = 0;
  virtual void InitFonts() = 0;
  virtual void InitModels() = 0;
  virtual void InitEffects() = 0;
  virtual void InitSounds() = 0;
  virtual void CreateInput();

  // Builds window, device, task list, input, the managers and the sound device, in that order.
  // Always true: whatever is missing stays null and the program goes on without it.
  bool Create(int width, int height, bool fullscreen, bool runInBackground,
              bool runWhenMinimized, bool vsync, const std::string& title, int fps,
              int multiSample, const std::string& iconPath = std::string());
  // Deletes what Create made, in the order task list, input, images, fonts, models, effects,
  // sounds, then the sound device, the device and the window.
  void Release();

  CTaskManager* GetTaskManager() const { return m_taskManager; }
  Input::IInputGame* GetInput() const { return m_input; }
  CImageManager* GetImageManager() const { return m_imageManager; }
  CFontManager* GetFontManager() const { return m_fontManager; }
  CModelManager* GetModelManager() const { return m_modelManager; }
  CEffectManager* GetEffectManager() const { return m_effectManager; }
  CSoundManager* GetSoundManager() const { return m_soundManager; }

protected:
  CTaskManager* m_taskManager = nullptr;
  Input::IInputGame* m_input = nullptr;
  CSoundManager* m_soundManager = nullptr;
  bool m_soundDevice = false;
};

}  // namespace Vantor
