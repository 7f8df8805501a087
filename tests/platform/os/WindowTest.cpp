/*
 * Checks os::Window and the input that depends on it, using a real SDL window and events pushed
 * into SDL's queue. The usual course is to push events, drain the window's messages and compare
 * both the messages and the window's state. Other tests cover keyboard reads by focus, the scaling
 * of mouse positions, the display mode list and the lifetime of SDL's video.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Keyboard.h"
#include "support/SdlEvents.h"

using testsupport::PushKey;
using testsupport::PushWindowEvent;

namespace {

// Takes messages until none is waiting, which also updates the window's state; the tests ask for
// IsMinimized or IsForeground after it.
std::vector<os::Message> Drain(os::Window& w) {
  std::vector<os::Message> out;
  os::Message m;
  while (w.NextMessage(m)) out.push_back(m);
  return out;
}

class WindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    window = os::Window::Create({"Template", "Window test", ""});
    ASSERT_NE(window, nullptr);
    // Creating a window can queue events of its own, and these would upset the message counts in
    // the tests.
    Drain(*window);
  }
  std::unique_ptr<os::Window> window;
};

}  // namespace

TEST_F(WindowTest, HasAnOpenGlCoreContextHeadless) { EXPECT_TRUE(window->HasGlContext()); }

TEST_F(WindowTest, EscAndAltEnterBecomeCommandsZeroAndOne) {
  PushKey(*window, SDL_SCANCODE_ESCAPE, true);
  PushKey(*window, SDL_SCANCODE_RETURN, true);                   // no Alt: nothing
  PushKey(*window, SDL_SCANCODE_RETURN, true, KMOD_LALT);
  PushKey(*window, SDL_SCANCODE_RETURN, true, KMOD_LALT, true);  // a repeat: nothing
  PushKey(*window, SDL_SCANCODE_ESCAPE, false);
  const auto messages = Drain(*window);
  // Five key events, two messages: Return without Alt, the repeat and the key release give none.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].type, os::MessageType::Command);
  EXPECT_EQ(messages[0].value, os::kCommandEscape);
  EXPECT_EQ(messages[1].type, os::MessageType::Command);
  EXPECT_EQ(messages[1].value, os::kCommandToggleFullscreen);
}

TEST_F(WindowTest, FocusAndMinimiseFollowTheWindowEvents) {
  // A new window does not count as being in front until a focus event has arrived.
  EXPECT_FALSE(window->IsForeground());
  PushWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_GAINED);
  auto messages = Drain(*window);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].type, os::MessageType::Activate);
  EXPECT_EQ(messages[0].value, 1);
  EXPECT_TRUE(window->IsForeground());

  PushWindowEvent(*window, SDL_WINDOWEVENT_MINIMIZED);
  PushWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_LOST);
  Drain(*window);
  EXPECT_TRUE(window->IsMinimized());
  EXPECT_FALSE(window->IsForeground());
  // Restoring clears the minimised state alone; focus would need its own event.
  PushWindowEvent(*window, SDL_WINDOWEVENT_RESTORED);
  Drain(*window);
  EXPECT_FALSE(window->IsMinimized());
}

TEST_F(WindowTest, CloseDestroysTheWindowOnce) {
  PushWindowEvent(*window, SDL_WINDOWEVENT_CLOSE);
  PushWindowEvent(*window, SDL_WINDOWEVENT_CLOSE);
  const auto messages = Drain(*window);
  // The second close finds the window already destroyed and adds no message.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].type, os::MessageType::Destroy);
  EXPECT_TRUE(window->IsDestroyed());
  // A destroyed window still delivers the quit message, with the exit code as its value.
  window->RequestQuit(3);
  os::Message m;
  ASSERT_TRUE(window->NextMessage(m));
  EXPECT_EQ(m.type, os::MessageType::Quit);
  EXPECT_EQ(m.value, 3);
}

TEST_F(WindowTest, KeyboardReadsOnlyInTheForeground) {
  input::Keyboard keyboard(window.get());
  input::KeyBytes keys{};
  keys[5] = 0x11;  // a marker that a failed read must leave alone
  PushKey(*window, SDL_SCANCODE_Z, true);
  os::PumpEvents();
  // In the background the read fails and must not touch the caller's buffer, so the marker stays.
  EXPECT_FALSE(keyboard.Read(keys));
  EXPECT_EQ(keys[5], 0x11);

  testsupport::Focus(*window);
  ASSERT_TRUE(keyboard.Read(keys));
  EXPECT_EQ(keys[44], 0x80);  // Z, pressed while in the background, is down now
  // A successful read fills the whole array, so the marker is gone.
  EXPECT_EQ(keys[5], 0);
  PushKey(*window, SDL_SCANCODE_Z, false);
  os::PumpEvents();
  ASSERT_TRUE(keyboard.Read(keys));
  EXPECT_EQ(keys[44], 0);
}

TEST_F(WindowTest, MouseIsScaledToTheBackBuffer) {
  window->SetWindowed(400, 300);
  window->SetBackBufferSize(800, 600);
  int bx = 0, by = 0;
  // The back buffer is twice the client size both ways, so 100 becomes 200 and -10 becomes -20.
  // Positions outside the window are scaled, not clamped.
  window->ClientToBackBuffer(100, -10, bx, by);
  EXPECT_EQ(bx, 200);
  EXPECT_EQ(by, -20);
  window->SetBackBufferSize(400, 300);
  // With equal sizes the position passes unchanged, even 450 in a window 400 wide.
  window->ClientToBackBuffer(450, 20, bx, by);
  EXPECT_EQ(bx, 450);
  EXPECT_EQ(by, 20);
}

TEST(DisplayModes, TestsCanInstallTheList) {
  os::SetDisplayModesForTesting(std::vector<os::DisplayMode>{{640, 480, 60, 1}});
  ASSERT_EQ(os::ListDisplayModes().size(), 1u);
  EXPECT_EQ(os::ListDisplayModes()[0].width, 640);
  // The list is shared by the whole process, so the installed one is removed for later tests.
  os::SetDisplayModesForTesting(std::nullopt);
}

// SDL's video starts once: the display lists leave it up for the window, and a window that goes
// leaves it up for the next one (each start costs a good part of a second on a loaded machine).
TEST(Video, StartsOnceForTheDisplayListsAndEveryWindow) {
  // The test can only observe the first start of the video, so it says nothing once another test
  // in the process has started it.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "video already started in this process";
  EXPECT_FALSE(os::ListDisplayNames().empty());
  os::ListDisplayModes();
  EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the display lists stopped the video again";
  auto first = os::Window::Create({"Template", "Video test", ""});
  ASSERT_NE(first, nullptr);
  // Destroys the first window before the second exists, so nothing but the process itself can be
  // keeping the video up.
  first.reset();
  EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the window stopped the video";
  auto second = os::Window::Create({"Template", "Video test", ""});
  EXPECT_NE(second, nullptr);
}
