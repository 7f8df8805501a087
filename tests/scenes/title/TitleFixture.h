#pragma once
// The title scene in the real program, headless. StartAtTitle puts a stand-in for the logo at
// scene 0 that asks for the title at once, so the title starts in the third tick; the title's
// own scripts, resources and passes are the game's. Scenes 2 and 3 are not registered, as in
// the program until the menu and the game exist.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/scene/CSceneManager.h"
#include "scenes/title/CScene_Title.h"
#include "support/ProgramSceneTest.h"

namespace testsupport {

// The game's title, with its task list open to the test.
class InspectableTitle : public CScene_Title {
public:
  using IScene::GetTaskManager;
};

class InspectableTitleFactory : public ISceneFactory {
public:
  IScene* Create() override { return new InspectableTitle(); }
  int GetID() override { return CScene_Title::kSceneId; }
};

class TitleTest : public ProgramSceneTest {
protected:
  // Ticks from the start until the title's first update has run.
  static constexpr int kTicksToTitle = 3;

  // The program with the stand-in logo; runs `ticks` ticks (by default until the title's first
  // tick is done).
  void StartAtTitle(int width = 320, int height = 240, const std::string& extra = "", int ticks = kTicksToTitle) {
    StartAtTitleWith(new InspectableTitleFactory, width, height, extra, ticks);
  }
  // The same with the test's own title (a scene derived from InspectableTitle), made by `factory`.
  void StartAtTitleWith(ISceneFactory* factory, int width = 320, int height = 240, const std::string& extra = "",
                        int ticks = kTicksToTitle) {
    WriteSettings(width, height, extra);
    h.Start([this, factory](CSceneManager& manager) {
      manager.AddSceneFactory(new JournalSceneFactory(0, &journal, [](JournalScene* scene) {
        scene->onInit = [](JournalScene*, const CUpdateContext* ctx) {
          ctx->sceneManager->RequestChange(1, 0, 1, 1, 1);
        };
      }));
      manager.AddSceneFactory(factory);
    });
    h.Tick(ticks);
  }
  InspectableTitle* Title() const { return dynamic_cast<InspectableTitle*>(h.CurrentScene()); }
  // The title's tasks of that type id, in list order.
  std::vector<Vantor::Task::ITask*> TasksOfType(int typeId) const {
    return TasksIn(Title() != nullptr ? Title()->GetTaskManager() : nullptr, typeId);
  }
  // Replaces one of the title's scripts for this test (before Start, or between runs).
  void WriteScript(const std::string& name, const std::string& text) { h.WriteFile("scripts/title/" + name, text); }
  // A push of player 1's Button01: down for one tick, up for one tick.
  void Push() { h.PressKey(kButton01Key); }
};

}  // namespace testsupport
