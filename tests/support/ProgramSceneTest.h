#pragma once
// The program run headless with one of its scenes under test: the harness, the journal of the
// stand-in scenes around it, and the readings such tests share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/task/CTaskManager.h"
#include "support/AppHarness.h"
#include "support/SceneFixtures.h"

namespace testsupport {

class ProgramSceneTest : public ::testing::Test {
protected:
  static constexpr int kButton01Key = 44;  // player 1's Button01: Z

  // "Pellory.ini" with the resolution, the log on from level 1, and the `extra` lines.
  void WriteSettings(int width, int height, const std::string& extra = "") {
    h.WriteFile("Pellory.ini", "[Setting]\nResolutionWidth=" + std::to_string(width) +
                                   "\nResolutionHeight=" + std::to_string(height) +
                                   "\nOutputLog=1\nLogLevelMin=1\n" + extra);
  }
  std::string CurrentSceneName() const {
    IScene* scene = h.CurrentScene();
    return scene != nullptr ? scene->GetName() : "";
  }
  std::string Log() const { return h.ReadFile("log.txt"); }
  // How many times `part` stands in `text`, overlapping ones included.
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  // The tasks of that type id in the list, in list order; none without a list.
  static std::vector<Vantor::Task::ITask*> TasksIn(CTaskManager* tasks, int typeId) {
    std::vector<Vantor::Task::ITask*> out;
    for (int i = 0; tasks != nullptr && i < tasks->GetTaskCount(); ++i) {
      if (tasks->GetTask(i)->GetTypeId() == typeId) out.push_back(tasks->GetTask(i));
    }
    return out;
  }

  SceneJournal journal;
  AppHarness h;
};

}  // namespace testsupport
