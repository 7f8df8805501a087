// The menu's script library in the program: command order, bar counting across kills, the input
// switch during the first script, the environment names, the camera moves, and names that do
// not exist.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/base/CGameContext.h"
#include "scenes/menu/CMenu_Camera2.h"
#include "scenes/menu/MenuFixture.h"

namespace {

using testsupport::MenuTest;

// A bar of the return model at (x, y) with the caption and push script.
std::string Bar(int frame, double x, double y, const std::string& caption, const std::string& push) {
  return "Scene.CreateBar(" + std::to_string(frame) + ", 0.0295, 0.0295, 0.0295, 0, 0, 0, " + std::to_string(x) +
         ", " + std::to_string(y) + ", 0, 0, 0, 0, \"bar_return\", 1, \"" + push + "\", 0, 0, -0.33, \"" + caption +
         "\", 1, 1, 1, 1, 36, 0.6, 0, 0, 0, \"\", 1, 1, 1, 1, 0, 0, \"\", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)\n";
}

class MenuLibraryTest : public MenuTest {
protected:
  // The program's menu with this first script; the camera at rest over the origin at once.
  void StartWithFirstScript(const std::string& text) {
    h.WriteFile("scripts/menu/s_first.lua", "Scene.SetCamera(0, 0, 0, 0, 0, 0, 0, 0, 0)\n" + text);
    WriteSettings(320, 240);
    StartAtMenuNoWait();
  }
  void StartAtMenuNoWait() {
    h.Start([this](CSceneManager& manager) {
      manager.AddSceneFactory(new testsupport::JournalSceneFactory(0, &journal, [](testsupport::JournalScene* scene) {
        scene->onInit = [](testsupport::JournalScene*, const CUpdateContext* ctx) {
          ctx->sceneManager->RequestChange(2, 0, 1, 1, 1);
        };
      }));
      manager.AddSceneFactory(new testsupport::JournalSceneFactory(1, &journal, {}));
      manager.AddSceneFactory(new testsupport::InspectableMenuFactory);
    });
    for (int t = 0; t < 20 && Menu() == nullptr; ++t) h.Tick(1);
  }
  CMenu_Bar* BarAt(size_t index) const {
    const auto bars = TasksOfType(CMenu_Bar::kTypeId);
    return index < bars.size() ? static_cast<CMenu_Bar*>(bars[index]) : nullptr;
  }
};

// Commands run in queue order within one agent; a killed bar still counts for SetVisible_Bar in
// the pass of the kill, and from the next pass index 0 is the first bar made after it.
TEST_F(MenuLibraryTest, SetVisibleBarCountsInQueueOrderAndKilledBarsUntilTheyLeave) {
  StartWithFirstScript(Bar(0, 0, 2, "A", "") + "Scene.SetVisible_Bar(0, 0, 1)\n" +
                       "Scene.KillEffect(5, 106)\n" + Bar(5, 0, -2, "B", "") +
                       "Scene.SetVisible_Bar(5, 0, 1)\n"
                       "Scene.SetVisible_Bar(5, 1, 0)\n"
                       "Scene.SetVisible_Plate(5, 3, 1)\n" +
                       Bar(6, 0, 0, "C", "") + "Scene.SetVisible_Bar(7, 1, 1)\n");
  ASSERT_NE(Menu(), nullptr);
  ASSERT_NE(BarAt(0), nullptr);
  EXPECT_TRUE(BarAt(0)->IsVisible());
  h.Tick(8);
  ASSERT_EQ(TasksOfType(CMenu_Bar::kTypeId).size(), 2u);
  EXPECT_EQ(BarAt(0)->GetCaption1().text, "B");
  EXPECT_FALSE(BarAt(0)->IsVisible());  // index 0 in the pass of the kill was A
  EXPECT_EQ(BarAt(1)->GetCaption1().text, "C");
  EXPECT_TRUE(BarAt(1)->IsVisible());
}

// The first script runs before input is switched on; its frame-0 switch-off executes after it.
TEST_F(MenuLibraryTest, TheFirstScriptSeesInputOffAndCanKeepItOff) {
  StartWithFirstScript(
      "Scene.SetEnvParameterInt(0, \"TempPlayCount\", 10 + Scene.GetEnvParameterInt(\"EnableInput\"))\n"
      "Scene.SetEnvParameterInt(0, \"EnableInput\", 0)\n"
      "Scene.SetEnvParameterInt(0, \"ResolutionWidth\", 777)\n"
      "Scene.SetEnvParameterString(0, \"PlayerNameRed\", Scene.GetEnvParameterString(\"AIScriptYellow\"))\n"
      "Scene.SetEnvParameterString(0, \"PlayerNameYellow\", Scene.GetEnvParameterString(\"NoSuchName\"))\n"
      "Scene.SetEnvParameterString(0, \"NoSuchName\", \"x\")\n"
      "Scene.SetEnvParameterFloat(0, \"AspectRatio\", Scene.GetEnvParameterFloat(\"AspectRatio\") * 2)\n");
  h.Game()->aiScriptYellow = "scripts\\ai\\level2.lua";
  ASSERT_NE(Menu(), nullptr);
  h.Tick(2);
  EXPECT_FALSE(Menu()->IsInputEnabled());
  const CGameContext& g = *h.Game();
  EXPECT_EQ(g.tempPlayCount, 10);
  EXPECT_EQ(g.resolutionWidth, 777);
  EXPECT_EQ(g.playerNameYellow, "NoSuchName");
  EXPECT_NEAR(g.aspectRatio, 8.0f / 3.0f, 1e-5);
  EXPECT_EQ(Count(Log(), "failed:ExecScript"), 0) << Log();
}

// Rotations are radians; 0 frames jumps; a killed camera leaves the view where it was and later
// moves do nothing.
TEST_F(MenuLibraryTest, SetCameraInRadiansAtOnceAndAKilledCameraKeepsTheView) {
  StartWithFirstScript("Scene.SetCamera(1, 5, 0, 0, 0, 0, 1.5707963, 0, 0)\n"
                       "Scene.KillEffect(3, 110)\n"
                       "Scene.SetCamera(4, 0, 9, 0, 0, 0, 0, 0, 30)\n");
  ASSERT_NE(Menu(), nullptr);
  h.Tick(1);
  ASSERT_NE(Menu()->FindCamera(), nullptr);
  h.Tick(1);
  const gfx::Matrix m = Menu()->FindCamera()->GetMatrix();
  EXPECT_NEAR(m.m[0][1], 1.0f, 1e-5);  // x turned onto y: a quarter turn about z
  EXPECT_NEAR(m.m[3][0], 5.0f, 1e-5);
  h.Tick(10);
  EXPECT_EQ(Menu()->FindCamera(), nullptr);
  EXPECT_EQ(CurrentSceneName(), "Scene Menu");
  EXPECT_EQ(Count(Log(), "failed:ExecScript"), 0) << Log();
}

// A bar whose model, picture or push script does not exist: drawn without it, a push does
// nothing, and each name is logged once.
TEST_F(MenuLibraryTest, NamesThatDoNotExistAreLoggedOnceAndDoNothing) {
  StartWithFirstScript(
      Bar(0, 0, 0, "Here", "scripts/menu/no_such_push.lua") +
      "Scene.CreateBar(0, 1, 1, 1, 0, 0, 0, 0, 4, 0, 0, 0, 0, \"no_such_model\", 4, \"\", 0, 0, 0, \"\", 1, 1, 1, 1, 0, "
      "0, 0, 0, 0, \"\", 1, 1, 1, 1, 0, 0, \"no_such_picture\", 0, 0, 0, 1, -1, -1, 1, 0, 10, 0, 10)\n"
      "Scene.SetVisible_Bar(0, 0, 1)\nScene.SetVisible_Bar(0, 1, 1)\n");
  ASSERT_NE(Menu(), nullptr);
  h.Tick(2);
  for (int i = 0; i < 2; ++i) {
    h.Click(160, 120);
    h.Tick(1);
  }
  EXPECT_TRUE(BarAt(0)->IsSelected());
  const std::string log = Log();
  EXPECT_EQ(Count(log, "missing script: scripts/menu/no_such_push.lua"), 1) << log;
  EXPECT_EQ(Count(log, "missing model: no_such_model"), 1) << log;
  EXPECT_EQ(Count(log, "missing image: no_such_picture"), 1) << log;
  EXPECT_EQ(Count(log, "failed:ExecScript"), 0) << log;
}

// The camera's moves: linear over 30 ticks for ease type 0 and for a type outside 1 to 20; a
// length of 1 jumps on the next update; 0 or less, or a target without scale, at once.
TEST(MenuCameraTest, MovesLinearlyJumpsAndNeverDividesByZero) {
  for (int ease : {0, 99}) {
    CMenu_Camera2 camera{CMenu_Camera2CreateInfo{}};
    camera.SetTarget(gfx::Matrix::Identity(), 0, 0);
    camera.Update(nullptr);
    camera.SetTarget(gfx::Translation(30.0f, 0.0f, 0.0f), 30, ease);
    for (int k = 1; k <= 30; ++k) {
      camera.Update(nullptr);
      EXPECT_NEAR(camera.GetMatrix().m[3][0], static_cast<float>(k), 1e-4) << "ease " << ease << " tick " << k;
    }
    camera.Update(nullptr);
    EXPECT_EQ(camera.GetFrame(), 30);
    EXPECT_NEAR(camera.GetMatrix().m[3][0], 30.0f, 1e-4);
  }
  CMenu_Camera2 camera{CMenu_Camera2CreateInfo{}};
  camera.SetTarget(gfx::Translation(0.0f, 2.0f, 0.0f), 1, 5);
  camera.Update(nullptr);
  EXPECT_NEAR(camera.GetMatrix().m[3][1], 2.0f, 1e-4);
  camera.SetTarget(gfx::Translation(0.0f, 7.0f, 0.0f), -3, 0);
  camera.Update(nullptr);
  EXPECT_NEAR(camera.GetMatrix().m[3][1], 7.0f, 1e-4);
  const gfx::Matrix flat = gfx::Scaling(0.0f, 1.0f, 1.0f);
  camera.SetTarget(flat, 30, 0);
  camera.Update(nullptr);
  EXPECT_TRUE(camera.GetMatrix() == flat);
}

}  // namespace
