#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/CAppMain.h"
#include "engine/graphics/CImage.h"
#include "engine/input/CInputDevice.h"
#include "engine/input/ShootingInput.h"
#include "platform/os/DebugOutput.h"
#include "support/SdlEvents.h"

namespace {

class OrderApp : public Vantor::CAppMain {
public:
  void CreateInput() override {
    calls.push_back(GetTaskManager() != nullptr ? "CreateInput(tasks)" : "CreateInput");
    CAppMain::CreateInput();
  }
  void InitFonts() override { calls.push_back("InitFonts"); }
  void InitImages() override { calls.push_back("InitImages"); }
  void InitModels() override { calls.push_back("InitModels"); }
  void InitEffects() override { calls.push_back("InitEffects"); }
  void InitSounds() override { calls.push_back("InitSounds"); }
  std::vector<std::string> calls;
};

}  // namespace

TEST(AppMain, CreateRunsTheHooksInOrderAfterTheDevice) {
  OrderApp app;
  EXPECT_TRUE(app.Create(320, 240, false, false, false, false, "Frame test", 30, 0));
  ASSERT_NE(app.GetDevice(), nullptr);
  const std::vector<std::string> expected = {"CreateInput(tasks)", "InitFonts", "InitImages",
                                             "InitModels", "InitEffects", "InitSounds"};
  EXPECT_EQ(app.calls, expected);
  EXPECT_NE(app.GetInput(), nullptr);
  EXPECT_EQ(app.GetWidth(), 320);
  EXPECT_TRUE(app.IsWindowed());
  EXPECT_EQ(Vantor::CImage::GetDevice(), app.GetDevice());

  os::DebugCapture debug;
  app.Release();
  EXPECT_TRUE(debug.Contains("Destruct:IInputGame\n"));
  EXPECT_EQ(app.GetInput(), nullptr);
  EXPECT_EQ(app.GetTaskManager(), nullptr);
  EXPECT_EQ(app.GetDevice(), nullptr);
  EXPECT_EQ(app.GetWindow(), nullptr);
  EXPECT_EQ(Vantor::CImage::GetDevice(), nullptr);
  app.Release();  // twice: nothing left to release
}

TEST(AppMain, TheDefaultInputFollowsTheArrowKeys) {
  OrderApp app;
  app.Create(320, 240, false, false, false, false, "Frame test", 30, 0);
  ASSERT_NE(app.GetWindow(), nullptr);
  auto* input = dynamic_cast<Vantor::Input::ShootingInput*>(app.GetInput());
  ASSERT_NE(input, nullptr);
  testsupport::Focus(*app.GetWindow());
  testsupport::PushKey(*app.GetWindow(), SDL_SCANCODE_UP, true);
  testsupport::PushKey(*app.GetWindow(), SDL_SCANCODE_RIGHT, true);
  os::PumpEvents();
  input->Update();
  EXPECT_EQ(input->GetDirections(), Vantor::Input::ShootingInput::kUp | Vantor::Input::ShootingInput::kRight);
  testsupport::PushKey(*app.GetWindow(), SDL_SCANCODE_UP, false);
  os::PumpEvents();
  input->Update();
  EXPECT_EQ(input->GetDirections(), Vantor::Input::ShootingInput::kRight);
  EXPECT_EQ(input->GetPreviousDirections(),
            Vantor::Input::ShootingInput::kUp | Vantor::Input::ShootingInput::kRight);
}
