#pragma once
// The menu scene in the real program, headless. StartAtMenu puts a stand-in for the logo at
// scene 0 that asks for the menu at once; StartProgram registers the program's own scenes (the
// game scene, where it is not registered, is a journal stand-in that records its arrival).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/task/CTaskManager.h"
#include "framework/scene/CSceneManager.h"
#include "framework/base/CGameContext.h"
#include "scenes/menu/CMenu_Bar.h"
#include "scenes/menu/CMenu_Camera2.h"
#include "scenes/menu/MenuPasses.h"
#include "scenes/menu/CScene_Menu.h"
#include "support/ProgramSceneTest.h"

namespace testsupport {

class InspectableMenu : public CScene_Menu {
public:
  using IScene::GetTaskManager;
};

class InspectableMenuFactory : public ISceneFactory {
public:
  IScene* Create() override { return new InspectableMenu(); }
  int GetID() override { return CScene_Menu::kSceneId; }
};

class MenuTest : public ProgramSceneTest {
protected:
  // The program with the stand-in logo and a stand-in game; runs until the menu's camera has
  // arrived and input is on.
  void StartAtMenu(int width = 320, int height = 240, const std::string& extra = "") {
    WriteSettings(width, height, extra);
    h.Start([this](CSceneManager& manager) {
      manager.AddSceneFactory(new JournalSceneFactory(0, &journal, [](JournalScene* scene) {
        scene->onInit = [](JournalScene*, const CUpdateContext* ctx) {
          ctx->sceneManager->RequestChange(2, 0, 1, 1, 1);
        };
      }));
      manager.AddSceneFactory(new JournalSceneFactory(1, &journal, {}));
      manager.AddSceneFactory(new InspectableMenuFactory);
      manager.AddSceneFactory(new JournalSceneFactory(3, &journal, {}));
    });
    h.Tick(3);
    WaitForInput();
  }
  InspectableMenu* Menu() const { return dynamic_cast<InspectableMenu*>(h.CurrentScene()); }
  // Ticks until the menu takes input again (at most `limit`); false when it does not.
  bool WaitForInput(int limit = 200) {
    for (int t = 0; t < limit; ++t) {
      if (Menu() != nullptr && Menu()->IsInputEnabled() && t > 0) return true;
      h.Tick(1);
    }
    return false;
  }
  std::vector<Vantor::Task::ITask*> TasksOfType(int typeId) const {
    return TasksIn(Menu() != nullptr ? Menu()->GetTaskManager() : nullptr, typeId);
  }
  // The bar whose first caption reads `caption`; null when there is none.
  CMenu_Bar* BarCaptioned(const std::string& caption) const {
    for (Vantor::Task::ITask* task : TasksOfType(CMenu_Bar::kTypeId)) {
      auto* bar = static_cast<CMenu_Bar*>(task);
      if (!bar->IsKilled() && bar->GetCaption1().text == caption) return bar;
    }
    return nullptr;
  }
  // The bar's centre in client pixels, with the camera as it is now.
  bool BarPixel(CMenu_Bar* bar, int* x, int* y) const {
    CMenu_Camera2* camera = Menu() != nullptr ? Menu()->FindCamera() : nullptr;
    if (camera == nullptr || h.Game() == nullptr) return false;
    const ::Menu::MenuView mv = ::Menu::ViewFromCamera(camera->GetMatrix(), ::Menu::AspectOf(h.Game()));
    const gfx::Vec3 centre = gfx::TransformCoord({0.0f, 0.0f, 0.0f}, bar->GetPlacement());
    const gfx::Vec3 ndc = gfx::TransformCoord(centre, mv.view * mv.projection);
    *x = static_cast<int>((ndc.x + 1.0f) / 2.0f * static_cast<float>(h.Game()->resolutionWidth));
    *y = static_cast<int>((1.0f - ndc.y) / 2.0f * static_cast<float>(h.Game()->resolutionHeight));
    return true;
  }
  // Clicks the bar captioned so and waits until the menu takes input again.
  void ClickBar(const std::string& caption) {
    CMenu_Bar* bar = BarCaptioned(caption);
    ASSERT_NE(bar, nullptr) << caption;
    int x = 0, y = 0;
    ASSERT_TRUE(BarPixel(bar, &x, &y));
    h.Click(x, y);
    h.Tick(2);
  }
};

}  // namespace testsupport
