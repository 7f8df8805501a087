#pragma once
// The title scene (scene 1): the game's name as dissolving logo models over glass plates and the
// cloud background, with a blurred glare and a blue glow around the logos. Its flow lives in
// "scripts\title\s_first.lua" (run at the start) and "scripts\title\s_go_to_next.lua" (run on
// every push while input is enabled); its own code loads the resources and draws the passes
// (TitlePasses.h).
#include <memory>

#include "framework/scene/IScene.h"

class CCloudScene;

namespace Title {
class CTitle_ScriptExecuter;
}

class CScene_Title : public IScene {
public:
  static constexpr int kSceneId = 1;

  CScene_Title();
  // Deletes the script runner.
  ~CScene_Title() override;

  void OnInit(const CUpdateContext* ctx) override;
  void OnUpdate(const CUpdateContext* ctx) override;
  void OnRender(const CDrawContext* ctx) override;
  void OnEnd(const CUpdateContext* ctx) override;
  const char* GetName() override { return "Scene Title"; }
  int GetID() override { return kSceneId; }

  // The environment parameter "EnableInput" of the title's scripts.
  bool IsInputEnabled() const { return enableInput_; }
  void SetInputEnabled(bool on) { enableInput_ = on; }

  // The background; null before the set-up and after the end.
  CCloudScene* GetCloudScene() const { return cloudScene_.get(); }

private:
  CUpdateContext LocalContext(const CUpdateContext* ctx);

  bool enableInput_ = false;
  std::unique_ptr<CCloudScene> cloudScene_;
  std::unique_ptr<Title::CTitle_ScriptExecuter> scriptExecuter_;
};

class CSceneFactory_Title : public ISceneFactory {
public:
  IScene* Create() override { return new CScene_Title(); }
  int GetID() override { return CScene_Title::kSceneId; }
};
