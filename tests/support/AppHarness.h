#pragma once
// The whole program, headless, under a test's control: the real CMyApplication started and
// stopped by the program entry's own StartPellory / FinishPellory, its main loop driven pass by
// pass (CDirectX9Manager::RunOnce) on a virtual clock, input given as SDL events and virtual
// game controllers, in a temporary working directory that mirrors the built data folder.
//
//   testsupport::AppHarness h;
//   h.WriteFile("Pellory.ini", "[Setting]\nShowInfo=1\n");
//   h.Start(registerScenes);      // the test's own scenes in place of the game's
//   h.Tick(40);                   // 40 steps of the loop, each one Update and one Render
//   h.PressKey(57);               // space down for one tick, then up for one tick
//   h.Capture("out.png");         // the back buffer as the player would see it
//   h.Quit();                     // the window closed; the program's exit writes Pellory.ini
//   h.ReadFile("Pellory.ini");
//
// The working directory holds a real folder for each folder of the data folder and a link for
// each of its files, so the program and the test may write anywhere in it without touching the
// build (WriteFile replaces a link by a file of its own). Main thread only; one harness at a time.
// The destructor ends a program still running, so declare what the test's scenes point to (a
// journal, counters) before the harness.
#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/task/CTaskManager.h"
#include "framework/app/CMyApplication.h"
#include "framework/base/Log.h"
#include "framework/app/ProgramEntry.h"
#include "framework/scene/CSceneManager.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/ImageFile.h"
#include "platform/input/ScanCodes.h"
#include "platform/os/Clock.h"
#include "support/IniText.h"
#include "support/Pixels.h"
#include "support/SdlEvents.h"
#include "support/TempDir.h"

namespace testsupport {

// The virtual clock for the thread that runs the main loop; every other thread (the music
// player's workers) keeps the system clock, so their 20 ms waits really wait and never move the
// loop's time.
class MainThreadVirtualClock final : public os::IClock {
public:
  explicit MainThreadVirtualClock(uint32_t start) : virtual_(start), mainThread_(std::this_thread::get_id()) {}
  uint32_t NowMs() override { return OnMain() ? virtual_.NowMs() : system_.NowMs(); }
  void SleepMs(uint32_t ms) override {
    if (OnMain()) {
      virtual_.SleepMs(ms);
    } else {
      system_.SleepMs(ms);
    }
  }
  os::VirtualClock& Virtual() { return virtual_; }

private:
  bool OnMain() const { return std::this_thread::get_id() == mainThread_; }
  os::VirtualClock virtual_;
  os::SystemClock system_;
  std::thread::id mainThread_;
};

// The pixel (x, y) of a captured frame.
inline Rgba PixelAt(const gfx::ImageData& image, int x, int y) {
  const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

class AppHarness {
public:
  // Makes the working directory (the data folder's tree mirrored) and makes it current.
  AppHarness() : chdir_(dir_.Path()) {
    MirrorDataFolder(PELLORY_DATA_DIR, dir_.Path());
    ResetLogState();
    SetInfoOverlayOn(false);
  }
  // Quits the program when it still runs, then restores the clock, the log and the overlay.
  ~AppHarness() {
    if (program_.app != nullptr) Quit();
    os::SetClock(nullptr);
    ResetLogState();
    SetInfoOverlayOn(false);
  }
  AppHarness(const AppHarness&) = delete;
  AppHarness& operator=(const AppHarness&) = delete;

  // --- The working directory
  const std::filesystem::path& Dir() const { return dir_.Path(); }
  std::filesystem::path PathOf(const std::string& relative) const { return dir_.Path() / relative; }
  // Writes a file of the test (folders made as needed; a linked data file is replaced).
  void WriteFile(const std::string& relative, const std::string& text) {
    const std::filesystem::path p = PathOf(relative);
    std::filesystem::create_directories(p.parent_path());
    std::error_code ec;
    if (std::filesystem::is_symlink(p, ec)) std::filesystem::remove(p, ec);
    testsupport::WriteFile(p, text);
  }
  // The file's bytes; empty when it is missing.
  std::string ReadFile(const std::string& relative) const { return testsupport::ReadFile(PathOf(relative)); }
  bool FileExists(const std::string& relative) const { return std::filesystem::exists(PathOf(relative)); }
  // A value of "Pellory.ini" as the file holds it now; empty when the key or the file is missing.
  std::string Setting(const std::string& key) const {
    const auto values = IniValues(ReadFile("Pellory.ini"));
    const auto it = values.find(key);
    return it != values.end() ? it->second : std::string();
  }

  // --- Game controllers: attach them before Start (the input device opens the pads it finds
  // then). Pads are numbered in the order added.
  VirtualPad& AddPad(int axes = 2, int buttons = 16, int hats = 1) {
    pads_.push_back(std::make_unique<VirtualPad>(axes, buttons, hats));
    return *pads_.back();
  }
  VirtualPad& Pad(int index) { return *pads_.at(index); }

  // --- The program
  // Starts the program as its entry does (settings from "Pellory.ini" of the working directory,
  // log switches, window, device, input and managers) with the test's scenes, gives the window
  // the focus and lets the loop take its first messages. No tick runs yet.
  void Start(const CMyApplication::SceneFactoryRegistrar& registerScenes = {}) {
    os::SetClock(&clock_);
    program_ = StartPellory(registerScenes);
    if (os::Window* window = program_.app->GetWindow()) PushWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_GAINED);
    Passes(8);
  }
  bool Running() const { return program_.app != nullptr && !quit_; }
  CMyApplication& App() const { return *program_.app; }
  os::Window* Window() const { return program_.app != nullptr ? program_.app->GetWindow() : nullptr; }
  gfx::Device* Device() const { return program_.app != nullptr ? program_.app->GetDevice() : nullptr; }
  CSceneManager* Scenes() const { return program_.app != nullptr ? program_.app->GetSceneManager() : nullptr; }
  IScene* CurrentScene() const { return Scenes() != nullptr ? Scenes()->GetCurrentScene() : nullptr; }
  CGameContext* Game() const { return program_.app != nullptr ? program_.app->GetGameContext() : nullptr; }
  os::VirtualClock& Clock() { return clock_.Virtual(); }

  // Runs n steps of the main loop: the clock moves one millisecond per pass that does not step
  // (the loop's own sleep moves it too), so pending messages are handled first and each step
  // comes when the loop's pacing lets it. Stops early when the program has quit. Returns the
  // number of steps run.
  int Tick(int n = 1) {
    int done = 0;
    for (int i = 0; i < n && Running(); ++i) {
      RepeatHeldKeys();
      const unsigned before = program_.app->GetStepCount();
      for (int pass = 0; pass < kMaxPassesPerStep && Running(); ++pass) {
        if (!program_.app->RunOnce()) {
          quit_ = true;
          break;
        }
        if (program_.app->GetStepCount() != before) {
          ++done;
          break;
        }
        clock_.Virtual().Advance(1);
      }
    }
    return done;
  }
  // Steps run so far (each an Update) and frames drawn (each a Render).
  int Ticks() const { return program_.app != nullptr ? static_cast<int>(program_.app->GetStepCount()) : ticks_; }
  int Renders() const { return program_.app != nullptr ? static_cast<int>(program_.app->GetRenderCount()) : 0; }

  // --- Keyboard, by set-1 scan code (200 up, 57 space, 1 Esc, ...). Events reach the program at
  // the next tick. A held key sends the window system's auto-repeat key-down before each tick.
  // Input functions do nothing before Start and after Quit.
  void KeyDown(int code) {
    if (Window() == nullptr) return;
    PushKey(*Window(), Sdl(code), true);
    held_.insert(code);
  }
  void KeyUp(int code) {
    if (Window() == nullptr) return;
    PushKey(*Window(), Sdl(code), false);
    held_.erase(code);
  }
  // Down for holdTicks ticks, then up for one tick.
  void PressKey(int code, int holdTicks = 1) {
    KeyDown(code);
    Tick(holdTicks);
    KeyUp(code);
    Tick(1);
  }

  // --- Mouse, in back-buffer pixels of a window of the back buffer's size; buttons by slot
  // (0 left, 1 right, 2 middle, 3 and 4 the side buttons).
  void MouseMove(int x, int y) {
    mouseX_ = x;
    mouseY_ = y;
    if (Window() != nullptr) PushMouseMotion(*Window(), x, y);
  }
  void MouseButton(int slot, bool down) {
    if (Window() != nullptr) PushMouseButton(*Window(), SdlButton(slot), down, mouseX_, mouseY_);
  }
  // Moves there, button down for one tick, up for one tick.
  void Click(int x, int y, int slot = 0) {
    MouseMove(x, y);
    MouseButton(slot, true);
    Tick(1);
    MouseButton(slot, false);
    Tick(1);
  }
  void Wheel(int notches) {
    if (Window() != nullptr) PushWheel(*Window(), notches);
  }
  // Pad button down for holdTicks ticks, then up for one tick.
  void PressPadButton(int pad, int button, int holdTicks = 1) {
    Pad(pad).SetButton(button, true);
    Tick(holdTicks);
    Pad(pad).SetButton(button, false);
    Tick(1);
  }

  // --- The window
  void SetFocus(bool focused) {
    if (Window() != nullptr)
      PushWindowEvent(*Window(), focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
  }
  // The user closes the window (seen at the next pass of the loop).
  void CloseWindow() {
    if (Window() != nullptr) PushWindowEvent(*Window(), SDL_WINDOWEVENT_CLOSE);
  }

  // Closes the window unless the program already quit, runs the loop until it ends, then the
  // program's exit: the counts into the settings, "Pellory.ini" written, everything deleted.
  // Returns the loop's exit code (-1 when the loop did not end).
  int Quit() {
    if (program_.app == nullptr) return exitCode_;
    if (!quit_ && Window() != nullptr && !Window()->IsDestroyed()) CloseWindow();
    for (int pass = 0; pass < kMaxPassesPerStep && !quit_; ++pass) {
      if (!program_.app->RunOnce()) quit_ = true;
    }
    exitCode_ = quit_ ? program_.app->GetExitCode() : -1;
    ticks_ = static_cast<int>(program_.app->GetStepCount());
    FinishPellory(program_);
    held_.clear();
    return exitCode_;
  }

  // --- What the player sees: the back buffer as last drawn (RGBA, rows top first, opaque); empty
  // without a device. Capture also writes it as a PNG (relative to the working directory unless
  // the path is absolute).
  gfx::ImageData Screen() const {
    gfx::ImageData image;
    gfx::Device* device = Device();
    if (device == nullptr) return image;
    std::shared_ptr<gfx::Surface> back = device->GetBackBuffer();
    if (!back) return image;
    image.width = back->Width();
    image.height = back->Height();
    image.rgba = device->ReadPixels(*back);
    // The window shows colour only: what is left in the back buffer's alpha is never seen.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
  }
  gfx::ImageData Capture(const std::string& pngPath) const {
    gfx::ImageData image = Screen();
    const std::filesystem::path given(pngPath);
    const std::filesystem::path p = given.is_absolute() ? given : PathOf(pngPath);
    if (!image.rgba.empty()) gfx::WritePng(p.string(), image.width, image.height, image.rgba.data());
    return image;
  }
  // The texts of the information overlay, and whether it is shown.
  bool OverlayOn() const { return IsInfoOverlayOn(); }
  std::string OverlaySceneText() const { return program_.app != nullptr ? program_.app->InfoSceneText() : ""; }

private:
  static constexpr int kMaxPassesPerStep = 20000;

  static SDL_Scancode Sdl(int code) { return static_cast<SDL_Scancode>(input::SdlFromScanCode(code)); }
  static uint8_t SdlButton(int slot) {
    switch (slot) {
      case 0: return SDL_BUTTON_LEFT;
      case 1: return SDL_BUTTON_RIGHT;
      case 2: return SDL_BUTTON_MIDDLE;
      case 3: return SDL_BUTTON_X1;
      case 4: return SDL_BUTTON_X2;
      default: return static_cast<uint8_t>(slot + 1);
    }
  }

  // Loop passes with the clock standing still: messages only, never a step.
  void Passes(int n) {
    for (int i = 0; i < n && Running(); ++i) {
      if (!program_.app->RunOnce()) quit_ = true;
    }
  }
  void RepeatHeldKeys() {
    if (Window() == nullptr) return;
    for (int code : held_) PushKey(*Window(), Sdl(code), true, 0, true);
  }

  TempDir dir_;
  ScopedChdir chdir_;
  MainThreadVirtualClock clock_{1000};
  std::vector<std::unique_ptr<VirtualPad>> pads_;
  PelloryProgram program_;
  bool quit_ = false;
  int exitCode_ = -1;
  int ticks_ = 0;
  int mouseX_ = 0, mouseY_ = 0;
  std::set<int> held_;
};

}  // namespace testsupport
