#pragma once
// The logo scene (scene 0): the maker's logo shown through effect scripts over white. Its look
// and timing live in "scripts\copyright\s_first.lua" (run at the start) and
// "scripts\copyright\s_go_to_next.lua" (run on every push).
#include <memory>

#include "framework/scene/IScene.h"

class CCopyright_ScriptExecuter;

class CScene_Copyright : public IScene {
public:
  static constexpr int kSceneId = 0;

  CScene_Copyright();
  ~CScene_Copyright() override;

  void OnInit(const CUpdateContext* ctx) override;
  void OnUpdate(const CUpdateContext* ctx) override;
  void OnRender(const CDrawContext* ctx) override;
  void OnEnd(const CUpdateContext* ctx) override;
  const char* GetName() override { return "Scene Copyright"; }
  int GetID() override { return kSceneId; }

  bool IsInputEnabled() const { return inputEnabled_; }

private:
  CUpdateContext LocalContext(const CUpdateContext* ctx);

  bool inputEnabled_ = false;
  std::unique_ptr<CCopyright_ScriptExecuter> scriptExecuter_;
};

class CSceneFactory_Copyright : public ISceneFactory {
public:
  IScene* Create() override { return new CScene_Copyright(); }
  int GetID() override { return CScene_Copyright::kSceneId; }
};
