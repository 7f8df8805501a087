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
#include "support/AppHarness.h"
#include "support/SceneFixtures.h"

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

class TitleTest : public ::testing::Test {
protected:
  static constexpr int kButton01Key = 44;  // player 1's Button01: Z

  // Ticks from the start until the title's first update has run.
  static constexpr int kTicksToTitle = 3;

  void WriteSize(int width, int height, const std::string& extra = "") {
    h.WriteFile("Pellory.ini", "[Setting]\nResolutionWidth=" + std::to_string(width) +
                                   "\nResolutionHeight=" + std::to_string(height) +
                                   "\nOutputLog=1\nLogLevelMin=1\n" + extra);
  }
  // The program with the stand-in logo; runs `ticks` ticks (by default until the title's first
  // tick is done).
  void StartAtTitle(int width = 320, int height = 240, const std::string& extra = "", int ticks = kTicksToTitle) {
    WriteSize(width, height, extra);
    h.Start([this](CSceneManager& manager) {
      manager.AddSceneFactory(new JournalSceneFactory(0, &journal, [](JournalScene* scene) {
        scene->onInit = [](JournalScene*, const CUpdateContext* ctx) {
          ctx->sceneManager->RequestChange(1, 0, 1, 1, 1);
        };
      }));
      manager.AddSceneFactory(new InspectableTitleFactory);
    });
    h.Tick(ticks);
  }
  InspectableTitle* Title() const { return dynamic_cast<InspectableTitle*>(h.CurrentScene()); }
  // The title's tasks of that type id, in list order.
  std::vector<Vantor::Task::ITask*> TasksOfType(int typeId) const {
    std::vector<Vantor::Task::ITask*> out;
    CTaskManager* tasks = Title() != nullptr ? Title()->GetTaskManager() : nullptr;
    for (int i = 0; tasks != nullptr && i < tasks->GetTaskCount(); ++i) {
      if (tasks->GetTask(i)->GetTypeId() == typeId) out.push_back(tasks->GetTask(i));
    }
    return out;
  }
  // Replaces one of the title's scripts for this test (before Start, or between runs).
  void WriteScript(const std::string& name, const std::string& text) { h.WriteFile("scripts/title/" + name, text); }
  // A push of player 1's Button01: down for one tick, up for one tick.
  void Push() { h.PressKey(kButton01Key); }
  std::string CurrentSceneName() const {
    IScene* scene = h.CurrentScene();
    return scene != nullptr ? scene->GetName() : "";
  }
  std::string Log() const { return h.ReadFile("log.txt"); }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  SceneJournal journal;
  AppHarness h;
};

}  // namespace testsupport
