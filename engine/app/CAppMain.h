#pragma once
// The engine's application frame: the window and main loop of CDirectX9Manager plus the
// application's task list, its game input and the named resource managers. A game derives
// from it, overrides Update, Render and the init hooks, calls Create once and Run until the
// window closes.
#include <memory>
#include <string>

#include "engine/ManagersFwd.h"
#include "engine/app/CDirectX9Manager.h"
#include "engine/input/IInputGame.h"

class CTaskManager;

namespace Vantor {

// What Create builds the window and the main loop with.
struct CAppMainCreateParams {
  int width = 0;
  int height = 0;
  bool fullscreen = false;
  bool runInBackground = false;
  bool runWhenMinimized = false;
  bool vsync = false;
  std::string title;
  int fps = 60;
  int multiSample = 0;
  std::string iconPath;  // a PNG file; empty: no icon
};

class CAppMain : public CDirectX9Manager {
public:
  CAppMain();
  ~CAppMain();

  virtual void InitImages() = 0;
  virtual void InitFonts() = 0;
  virtual void InitModels() = 0;
  virtual void InitEffects() = 0;
  virtual void InitSounds() = 0;
  // Makes the input object and stores it with SetInput; the default follows the arrow keys.
  virtual void CreateInput();

  // Builds the display-mode lists, window, device, task list, input, the managers and the
  // sound device, in that order. Always true: whatever is missing stays null and the program
  // goes on without it.
  bool Create(const CAppMainCreateParams& params);
  // Deletes what Create made, in the order task list, input, images, fonts, models, effects,
  // sounds, then the sound device, the device and the window.
  void Release();

  CTaskManager* GetTaskManager() const { return taskManager_.get(); }
  Input::IInputGame* GetInput() const { return input_.get(); }
  CImageManager* GetImageManager() const { return imageManager_.get(); }
  CFontManager* GetFontManager() const { return fontManager_.get(); }
  CModelManager* GetModelManager() const { return modelManager_.get(); }
  CEffectManager* GetEffectManager() const { return effectManager_.get(); }
  CSoundManager* GetSoundManager() const { return soundManager_.get(); }

protected:
  // The step of Create that makes the display-mode lists (EnumerateAdapters; its result is not
  // checked).
  void InitAdapters();
  void SetInput(std::unique_ptr<Input::IInputGame> input) { input_ = std::move(input); }

private:
  std::unique_ptr<CTaskManager> taskManager_;
  std::unique_ptr<Input::IInputGame> input_;
  std::unique_ptr<CImageManager> imageManager_;
  std::unique_ptr<CFontManager> fontManager_;
  std::unique_ptr<CModelManager> modelManager_;
  std::unique_ptr<CEffectManager> effectManager_;
  std::unique_ptr<CSoundManager> soundManager_;
  bool soundDevice_ = false;
};

}  // namespace Vantor
