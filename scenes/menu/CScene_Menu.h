#pragma once
// The menu scene (scene 2): bars, plates and a moving camera in front of the cloud background,
// all made and moved by the menu's scripts ("scripts\menu\s_first.lua" at the start, each bar's
// push script when it is pushed). Its own code loads the resources, hovers and pushes the bars
// and draws the passes (MenuPasses.h).
#include <memory>

#include "framework/scene/IScene.h"
#include "platform/gfx/Math.h"

class CCloudScene;
class CCursorDestPoints;
class CMeshFont;
class CMenu_Camera2;

namespace Menu {
class CMenu_ScriptExecuter;
}

class CScene_Menu : public IScene {
public:
  static constexpr int kSceneId = 2;

  CScene_Menu();
  ~CScene_Menu() override;

  void OnInit(const CUpdateContext* ctx) override;
  void OnUpdate(const CUpdateContext* ctx) override;
  void OnRender(const CDrawContext* ctx) override;
  void OnEnd(const CUpdateContext* ctx) override;
  const char* GetName() override { return "Scene Menu"; }
  int GetID() override { return kSceneId; }

  // The environment parameter "EnableInput" of the menu's scripts.
  bool IsInputEnabled() const { return enableInput_; }
  void SetInputEnabled(bool on) { enableInput_ = on; }
  CCursorDestPoints* GetCursorDestPoints() const { return cursorDestPoints_.get(); }
  // The camera of the task list, found by its type id; null once a script has killed it.
  CMenu_Camera2* FindCamera();

private:
  CUpdateContext LocalContext(const CUpdateContext* ctx);

  bool enableInput_ = false;
  std::unique_ptr<CCloudScene> cloudScene_;
  std::unique_ptr<CMeshFont> meshFont_;
  std::unique_ptr<Menu::CMenu_ScriptExecuter> scriptExecuter_;
  std::unique_ptr<CCursorDestPoints> cursorDestPoints_;
  gfx::Matrix lastCamera_;  // the camera's matrix of the last tick it was found
};

class CSceneFactory_Menu : public ISceneFactory {
public:
  IScene* Create() override { return new CScene_Menu(); }
  int GetID() override { return CScene_Menu::kSceneId; }
};
