/*
 * Checks an application's life from Create to Release, and the input object it makes by default. A
 * subclass overrides the creation hooks and records each call with a label that depends on which
 * managers exist at that moment, so one list of strings fixes both the order of the hooks and what
 * each can already use. Resources made in those hooks leave destructor lines in the captured debug
 * output, and the positions of these lines show the order of teardown. The other test sends key
 * events through the pump to the default input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/CAppMain.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModelManager.h"
#include "engine/task/CTaskManager.h"
#include "engine/input/CInputDevice.h"
#include "engine/input/ShootingInput.h"
#include "platform/os/DebugOutput.h"
#include "support/SdlEvents.h"

namespace {

// Records, at each hook, which of the frame's parts exist already, and gives each manager one
// resource whose destruction shows in the debug output.
class OrderApp : public Vantor::CAppMain {
public:
  void CreateInput() override {
    calls.push_back(GetTaskManager() != nullptr ? "CreateInput(tasks)" : "CreateInput");
    // The base call has to stay: the label expected from InitFonts and the arrow key test both
    // need the input it creates.
    CAppMain::CreateInput();
  }
  void InitFonts() override {
    calls.push_back(GetInput() != nullptr && GetFontManager() != nullptr && GetImageManager() == nullptr
                        ? "InitFonts(input, fonts)" : "InitFonts");
  }
  void InitImages() override {
    calls.push_back(GetFontManager() != nullptr && GetModelManager() == nullptr ? "InitImages(fonts)" : "InitImages");
    // The size matters, because the release test searches for "plane(8,8)" in the destructor's
    // line.
    GetImageManager()->CreatePlane(8, 8, "probe", false);
  }
  void InitModels() override {
    // Here the plain label is the expected one; the suffix would show that the effect manager was
    // created too early.
    calls.push_back(GetEffectManager() == nullptr ? "InitModels" : "InitModels(effects)");
    GetModelManager()->CreateModel("models\\box_for_hittest.x", "probe");
  }
  void InitEffects() override {
    calls.push_back(GetSoundManager() == nullptr ? "InitEffects" : "InitEffects(sounds)");
  }
  void InitSounds() override { calls.push_back(GetSoundManager() != nullptr ? "InitSounds(sounds)" : "InitSounds"); }
  std::vector<std::string> calls;
};

// A task of the application's list.
class ProbeTask : public Vantor::Task::ITask {
public:
  ProbeTask() : ITask(Vantor::Task::ITaskCreateInfo()) {}
  void Update(void*) override {}
  void Draw(void*) override {}
};

}  // namespace

TEST(AppMain, CreateRunsTheHooksInOrderAfterTheDevice) {
  OrderApp app;
  EXPECT_TRUE(app.Create({.width = 320, .height = 240, .title = "Frame test", .fps = 30}));
  ASSERT_NE(app.GetDevice(), nullptr);
  const std::vector<std::string> expected = {"CreateInput(tasks)", "InitFonts(input, fonts)", "InitImages(fonts)",
                                             "InitModels", "InitEffects", "InitSounds(sounds)"};
  EXPECT_EQ(app.calls, expected);
  EXPECT_NE(app.GetInput(), nullptr);
  EXPECT_EQ(app.GetWidth(), 320);
  EXPECT_TRUE(app.IsWindowed());
  EXPECT_EQ(Vantor::CImage::GetDevice(), app.GetDevice());

  // The list owns the task from here on, so Release must delete it.
  app.GetTaskManager()->AddTask(new ProbeTask);

  // Release: the task list (with its tasks), the input, the image manager, ..., the model
  // manager, then the device.
  os::DebugCapture debug;
  app.Release();
  const std::string& text = debug.Text();
  const size_t task = text.find("Destruct:ITask\n");
  const size_t input = text.find("Destruct:IInputGame\n");
  const size_t image = text.find("succeed:Destruct CImage(plane(8,8))\n");
  const size_t model = text.find("Succeed:Destruct CModel(");
  // These checks must precede the comparisons: npos is the largest size_t, so a missing model line
  // would still satisfy image < model.
  ASSERT_NE(task, std::string::npos) << text;
  ASSERT_NE(input, std::string::npos) << text;
  ASSERT_NE(image, std::string::npos) << text;
  ASSERT_NE(model, std::string::npos) << text;
  EXPECT_LT(task, input);
  EXPECT_LT(input, image);
  EXPECT_LT(image, model);
  EXPECT_EQ(app.GetInput(), nullptr);
  EXPECT_EQ(app.GetTaskManager(), nullptr);
  EXPECT_EQ(app.GetDevice(), nullptr);
  EXPECT_EQ(app.GetWindow(), nullptr);
  EXPECT_EQ(Vantor::CImage::GetDevice(), nullptr);
  app.Release();  // twice: nothing left to release
}

TEST(AppMain, TheDefaultInputFollowsTheArrowKeys) {
  OrderApp app;
  app.Create({.width = 320, .height = 240, .title = "Frame test", .fps = 30});
  ASSERT_NE(app.GetWindow(), nullptr);
  auto* input = dynamic_cast<Vantor::Input::ShootingInput*>(app.GetInput());
  ASSERT_NE(input, nullptr);
  testsupport::Focus(*app.GetWindow());
  testsupport::PushKey(*app.GetWindow(), SDL_SCANCODE_UP, true);
  testsupport::PushKey(*app.GetWindow(), SDL_SCANCODE_RIGHT, true);
  // Pushed events wait in the queue until they are pumped, so this comes before Update.
  os::PumpEvents();
  input->Update();
  EXPECT_EQ(input->GetDirections(), Vantor::Input::ShootingInput::kUp | Vantor::Input::ShootingInput::kRight);
  testsupport::PushKey(*app.GetWindow(), SDL_SCANCODE_UP, false);
  os::PumpEvents();
  input->Update();
  EXPECT_EQ(input->GetDirections(), Vantor::Input::ShootingInput::kRight);
  // Each Update moves the current directions to the previous ones: up and right were held at the
  // first call, only right at the second.
  EXPECT_EQ(input->GetPreviousDirections(),
            Vantor::Input::ShootingInput::kUp | Vantor::Input::ShootingInput::kRight);
}
