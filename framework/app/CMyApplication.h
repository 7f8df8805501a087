#pragma once
// The game's application object over the engine's frame: the first tick creates the scene
// manager (with the scenes' factories and the six transitions), the environment record and the
// frame-rate meter, and asks for scene 0; every tick then polls the input, updates the
// application's task list and the scene manager, and tests the show-info key; every frame clears,
// draws the task list, the scene with its transitions and the information overlay, and presents.
#include <functional>
#include <memory>
#include <string>

#include "engine/app/CAppMain.h"

class CSetting;
class CSceneManager;
class CFpsCounter;
struct CGameContext;
class CUpdateContext;

class CMyApplication final : public Vantor::CAppMain {
public:
  // Adds the scenes' factories to the scene manager (the program entry gives the four scenes).
  using SceneFactoryRegistrar = std::function<void(CSceneManager& manager)>;

  explicit CMyApplication(SceneFactoryRegistrar registerScenes = {});
  // Ends the current scene, then deletes the scene manager, the music player, the settings
  // copy, the environment record and the meter.
  ~CMyApplication();

  // The application's own copy of the settings (a later copy replaces an earlier one).
  void SetSetting(const CSetting& setting);
  // The settings as used at start: values that cannot be used (a frame rate outside 1..240, a
  // non-positive resolution, a non-finite or non-positive aspect ratio) replaced by their
  // defaults. The copy kept for saving is not changed.
  static CSetting UsableSetting(const CSetting& setting);

  void Update() override;
  void Render() override;
  void InitImages() override;
  void InitFonts() override;
  void InitModels() override;
  void InitEffects() override;
  void InitSounds() override;
  void CreateInput() override;

  CSetting* GetSetting() const { return setting_.get(); }
  CGameContext* GetGameContext() const { return gameContext_.get(); }
  CSceneManager* GetSceneManager() const { return sceneManager_.get(); }
  CFpsCounter* GetFpsCounter() const { return fpsCounter_.get(); }
  Vantor::CStreamSoundPlayer* GetStreamSoundPlayer() const { return streamSoundPlayer_.get(); }

  // The texts of the information overlay: the current scene's name ("" without a scene) and
  // "FPS:%f" of the meter's average.
  std::string InfoSceneText() const;
  std::string InfoFpsText() const;

private:
  void MakeUpdateContext(CUpdateContext& ctx);

  SceneFactoryRegistrar registerScenes_;
  bool firstTickDone_ = false;
  std::unique_ptr<CSetting> setting_;
  std::unique_ptr<CGameContext> gameContext_;  // from the first tick
  std::unique_ptr<CFpsCounter> fpsCounter_;    // from the first tick
  std::unique_ptr<CSceneManager> sceneManager_;  // from the first tick
  std::unique_ptr<Vantor::CStreamSoundPlayer> streamSoundPlayer_;
};

// The information overlay switch of the process (off at start), flipped by the show-info key.
bool IsInfoOverlayOn();
void SetInfoOverlayOn(bool on);
