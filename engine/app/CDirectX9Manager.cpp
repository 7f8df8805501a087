/*
 * Owns the window and the graphics device, switches display modes and paces the main loop.
 * CreateMainWindow stores the settings that SetDisplayMode then uses to size the window and to
 * create or reset the device, so it has to come first; full screen also needs the lists from
 * EnumerateAdapters. Each pass of RunOnce handles one message or, when none waits, runs at most
 * one update, followed by a frame if CheckDevice allows it. The reset paths reach the resource
 * managers through unowned pointers, which ForgetManagers clears before the managers are deleted.
 */
#include "engine/app/CDirectX9Manager.h"

#include <SDL2/SDL_pixels.h>

#include <algorithm>
#include <cstdio>

#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CFontManager.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModelManager.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"

namespace Vantor {
namespace {

CDirectX9Manager* g_manager = nullptr;

// Counting milliseconds times the rate keeps the pace exact in integers: at 60 steps a second a
// step lasts 16.67 ms, which whole milliseconds cannot hold.
constexpr uint32_t kStepUnits = 1000;  // one fixed step in units of milliseconds x Fps

}  // namespace

CDirectX9Manager* GetManager() { return g_manager; }

// SDL's RGB888 is the 32-bit format with an unused top byte, so it pairs with X8R8G8B8 and not
// with a packed 24-bit layout.
uint32_t ToSdlPixelFormat(DisplayFormat format) {
  switch (format) {
    case DisplayFormat::X8R8G8B8: return SDL_PIXELFORMAT_RGB888;
    case DisplayFormat::A8R8G8B8: return SDL_PIXELFORMAT_ARGB8888;
    case DisplayFormat::X1R5G5B5: return SDL_PIXELFORMAT_RGB555;
    case DisplayFormat::A1R5G5B5: return SDL_PIXELFORMAT_ARGB1555;
    case DisplayFormat::R5G6B5: return SDL_PIXELFORMAT_RGB565;
  }
  return SDL_PIXELFORMAT_UNKNOWN;
}

CDirectX9Manager::CDirectX9Manager() { g_manager = this; }

CDirectX9Manager::~CDirectX9Manager() {
  std::printf("Destroy Manager\n");
  std::fflush(stdout);
  // A derived class may have called Release already; the second call finds null pointers and does
  // nothing.
  Release();
  modeLists_.clear();
  modeCounts_.clear();
  formats_.clear();
  // If another manager was constructed later, it stays registered.
  if (g_manager == this) g_manager = nullptr;
}

bool CDirectX9Manager::EnumerateAdapters() {
  adapters_ = os::ListDisplayNames();
  for (size_t i = 0; i < adapters_.size(); ++i) {
    os::DebugOutputF("Adapter%d:%s\n", static_cast<int>(i), adapters_[i].c_str());
  }
  formats_ = {DisplayFormat::X8R8G8B8, DisplayFormat::A8R8G8B8, DisplayFormat::X1R5G5B5,
               DisplayFormat::A1R5G5B5, DisplayFormat::R5G6B5};
  // The three vectors are rebuilt together because they share an index: SetDisplayMode uses the
  // list index found by ChooseFullscreenMode to read formats_.
  modeCounts_.clear();
  modeLists_.clear();
  const std::vector<os::DisplayMode> all = os::ListDisplayModes();
  for (DisplayFormat format : formats_) {
    DisplayModeList list;
    for (const os::DisplayMode& m : all) {
      // A mode whose pixel format matches none of the five ends up in no list and cannot be chosen
      // for full screen.
      if (m.pixelFormat == ToSdlPixelFormat(format)) list.push_back(m);
    }
    modeCounts_.push_back(static_cast<unsigned>(list.size()));
    std::printf("Format:%d\n", static_cast<int>(format));
    for (const os::DisplayMode& m : list) {
      std::printf("W:%d,H:%d,RR%d,FMT%d\n", m.width, m.height, m.refreshRate,
                  static_cast<int>(format));
    }
    modeLists_.push_back(std::move(list));
  }
  std::fflush(stdout);
  return true;
}

bool CDirectX9Manager::CreateMainWindow(int width, int height, bool windowed,
                                        bool runInBackground, bool runWhenMinimized, bool vsync,
                                        const std::string& title, int fps, int multiSample,
                                        const std::string& iconPath) {
  (void)windowed;
  runInBackground_ = runInBackground;
  runWhenMinimized_ = runWhenMinimized;
  vsync_ = vsync;
  if (fps < 1) {
    // The loop divides by the rate: a rate below 1 keeps the default.
    os::DebugOutputF("failed:Fps(%d)\n", fps);
  } else {
    fps_ = fps;
  }
  multiSample_ = multiSample;
  os::WindowDesc desc;
  desc.className = "Template";
  desc.title = title;
  desc.iconPath = iconPath;
  desc.clientWidth = width;
  desc.clientHeight = height;
  window_ = os::Window::Create(desc);
  return window_ != nullptr;
}

// The result points into lists, so it is valid only until they are rebuilt. formatIndex is written
// only when a mode is found.
const os::DisplayMode* CDirectX9Manager::ChooseFullscreenMode(
    const std::vector<DisplayModeList>& lists, int width, int height, bool vsync, int fps,
    size_t* formatIndex) {
  auto search = [&](bool matchRate) -> const os::DisplayMode* {
    for (size_t f = 0; f < lists.size(); ++f) {
      for (const os::DisplayMode& m : lists[f]) {
        if (m.width != width || m.height != height) continue;
        // With fps 60, modes at 60 and 120 Hz pass and one at 144 Hz does not.
        if (matchRate && m.refreshRate != fps && m.refreshRate != 2 * fps) continue;
        if (formatIndex) *formatIndex = f;
        return &m;
      }
    }
    return nullptr;
  };
  // The rate is a preference: if no mode of the size has a fitting one, the second search takes
  // the first mode of that size.
  const os::DisplayMode* mode = vsync ? search(true) : nullptr;
  return mode ? mode : search(false);
}

// A request the device cannot meet is dropped, not lowered: 4 with a maximum of 8 gives 4, but 8
// with a maximum of 4 gives 0.
int CDirectX9Manager::ChooseMultiSample(int requested, int maxSamples) {
  if (requested < 2 || requested > 16) return 0;
  return requested <= maxSamples ? requested : 0;
}

bool CDirectX9Manager::SetDisplayMode(int width, int height, bool windowed) {
  os::DebugOutput("SetDisplayMode\n");
  if (!window_) {
    os::DebugOutput("failed:SetDisplayMode(no window)\n");
    return false;
  }
  const os::DisplayMode* mode = nullptr;
  size_t formatIndex = 0;
  if (!windowed) {
    mode = ChooseFullscreenMode(modeLists_, width, height, vsync_, fps_, &formatIndex);
    // Leaving before the window or device is touched keeps the running mode intact.
    if (mode == nullptr && device_) return false;
  }
  if (!windowed && mode == nullptr) {
    // At start a missing mode would leave a hidden window without a device: use a window.
    os::DebugOutputF("failed:no full-screen mode %dx%d: window mode\n", width, height);
    windowed = true;
  }
  if (!windowed) {
    os::DebugOutputF("agree format:W:%d,H:%d,RR%d,FMT%d\n", mode->width, mode->height,
                     mode->refreshRate, static_cast<int>(formats_[formatIndex]));
  }

  // The size is clamped in place and before params is filled, so the window, the back buffer and
  // the stored width_ and height_ all get the reduced size.
  if (windowed) FitToDisplay(width, height);

  gfx::PresentParams params;
  params.width = width;
  params.height = height;
  // Before the device exists the request goes as it is; the device's answer is checked below.
  params.multiSample = ChooseMultiSample(multiSample_, device_ ? device_->MaxMultiSample() : 16);

  if (windowed) {
    int grownW = 0, grownH = 0;
    window_->SetWindowed(width, height);
    window_->GetOuterSize(grownW, grownH);
    os::DebugOutputF("%d, %d, %d, %d\n", width, height, grownW, grownH);
    os::DebugOutputF("%d, %d\n", grownW, grownH);
  } else {
    if (!window_->SetFullscreen(*mode)) {
      // The window system refused the mode: stay in a window of the size.
      windowed = true;
      window_->SetWindowed(width, height);
    }
    int w = 0, h = 0;
    window_->GetOuterSize(w, h);
    os::DebugOutputF("%d, %d\n", w, h);
  }
  window_->SetBackBufferSize(width, height);
  // The context must be current before the swap interval is set and the device is created or
  // reset, since OpenGL calls act on the current context.
  window_->MakeCurrent();
  window_->SetSwapInterval(vsync_ ? 1 : 0);

  // Only a first creation can return false here; a failed reset returns true and is left for
  // CheckDevice to retry. The mode and size members are updated only after this point.
  if (!CreateOrResetDevice(params)) return false;

  windowed_ = windowed;
  if (windowed) {
    os::DebugOutput("go windowmode\n");
    window_->Center();
  } else {
    os::DebugOutput("go fullscreenmode\n");
  }
  width_ = width;
  height_ = height;
  return true;
}

// Each side is clamped on its own, so the aspect ratio can change: 2560x1200 on a 1920x1080
// display becomes 1920x1080. If the display size is unknown, only a positive texture limit
// applies.
void CDirectX9Manager::FitToDisplay(int& width, int& height) const {
  int maxWidth = width, maxHeight = height;
  int displayWidth = 0, displayHeight = 0;
  if (window_->GetDisplaySize(displayWidth, displayHeight)) {
    maxWidth = std::min(maxWidth, displayWidth);
    maxHeight = std::min(maxHeight, displayHeight);
  }
  if (const int texture = window_->MaxTextureSize(); texture > 0) {
    maxWidth = std::min(maxWidth, texture);
    maxHeight = std::min(maxHeight, texture);
  }
  if (maxWidth == width && maxHeight == height) return;
  os::DebugOutputF("failed:SetDisplayMode(%dx%d is larger than the display or the device allows): %dx%d\n", width,
                   height, maxWidth, maxHeight);
  width = maxWidth;
  height = maxHeight;
}

bool CDirectX9Manager::CreateOrResetDevice(const gfx::PresentParams& params) {
  if (!device_) {
    if (!window_->HasGlContext()) {
      os::DebugOutput("failed:CreateDevice(no OpenGL context)\n");
      return false;
    }
    device_ = gfx::Device::Create(params);
    if (!device_) {
      os::DebugOutput("failed:CreateDevice\n");
      return false;
    }
    os::Window* window = window_.get();
    // The callback holds a plain window pointer, so the device must not outlive the window;
    // Release destroys them in that order.
    device_->SetSwapCallback([window] { window->SwapBuffers(); });
    presentParams_ = params;
    // More samples than the device offers: none.
    const int samples = ChooseMultiSample(multiSample_, device_->MaxMultiSample());
    // A first request for 8 samples went out unchecked; if the device offers only 4, samples is 0
    // and the new device is reset at once without multisampling. No manager clean-up is done on
    // this path.
    if (samples != params.multiSample) {
      presentParams_.multiSample = samples;
      device_->Reset(presentParams_);
    }
    ApplyDrawableSize();
    return true;
  }
  CleanUpManagers();
  const bool ok = device_->Reset(params);
  if (ok) {
    os::DebugOutput("D3D_OK\n");
  } else if (device_->TestState() == gfx::DeviceState::Lost) {
    os::DebugOutput("D3DERR_DEVICELOST\n");
  } else {
    os::DebugOutput("D3DERR_INVALIDCALL\n");
  }
  // Kept even when the reset failed: CheckDevice retries with them.
  presentParams_ = params;
  RestoreManagers();
  ApplyDrawableSize();
  return true;
}

// The drawable size is asked from the window because it can differ from the requested back buffer
// size.
void CDirectX9Manager::ApplyDrawableSize() {
  int w = 0, h = 0;
  window_->GetDrawableSize(w, h);
  device_->SetDrawableSize(w, h);
}

// A pointer is null until its Create method has run and again after ForgetManagers, so a reset
// works with any subset of managers.
void CDirectX9Manager::CleanUpManagers() {
  if (imagesForReset_) imagesForReset_->CleanUpAll();
  if (fontsForReset_) fontsForReset_->CleanUpAll();
  if (modelsForReset_) modelsForReset_->CleanUpAll();
  if (effectsForReset_) effectsForReset_->LostAll();
}

void CDirectX9Manager::RestoreManagers() {
  if (imagesForReset_) imagesForReset_->RestoreAll();
  if (fontsForReset_) fontsForReset_->RestoreAll();
  if (modelsForReset_) modelsForReset_->RestoreAll();
  if (effectsForReset_) effectsForReset_->ResetAll();
}

// A lost device is only waited for, while one in the NotReset state is reset with the last stored
// parameters. If that fails the managers stay cleaned up, and the next frame's call tests the
// state again.
bool CDirectX9Manager::CheckDevice() {
  if (!device_) return false;
  switch (device_->TestState()) {
    case gfx::DeviceState::Lost:
      os::DebugOutput("D3DERR_DEVICELOST\n");
      return false;
    case gfx::DeviceState::NotReset:
      os::DebugOutput("D3DERR_DEVICENOTRESET\n");
      CleanUpManagers();
      if (device_->Reset(presentParams_)) {
        os::DebugOutput("D3D_OK\n");
        RestoreManagers();
        return true;
      }
      if (device_->TestState() == gfx::DeviceState::Lost) {
        os::DebugOutput("D3DERR_DEVICELOST\n");
      } else {
        os::DebugOutput("D3DERR_INVALIDCALL\n");
      }
      return false;
    case gfx::DeviceState::Ok:
      break;
  }
  return true;
}

void CDirectX9Manager::SetWindowMode(bool windowed) {
  // Asking for the current mode must not cost a device reset.
  if (windowed == windowed_) return;
  SetDisplayMode(width_, height_, windowed);
}

void CDirectX9Manager::Release() {
  // The device is destroyed while its context is current and its window still exists, so it can
  // still free its OpenGL objects.
  if (window_) window_->MakeCurrent();
  device_.reset();
  window_.reset();
}

long CDirectX9Manager::MsgProc(os::Window* window, const os::Message& message) {
  switch (message.type) {
    case os::MessageType::Destroy:
      window->RequestQuit(0);
      return 0;
    case os::MessageType::Command:
      if (message.value == os::kCommandEscape) {
        window->Destroy();
      } else if (message.value == os::kCommandToggleFullscreen) {
        SetWindowMode(!windowed_);
      }
      // OnCommand receives every command, including the two already handled above.
      return OnCommand(window, message);
    default:
      return 0;
  }
}

long CDirectX9Manager::OnCommand(os::Window*, const os::Message&) { return 0; }

int CDirectX9Manager::Run() {
  if (!window_) {
    // Nothing could ever end the loop without a window.
    os::DebugOutput("failed:Run(no window)\n");
    return 1;
  }
  while (RunOnce()) {
  }
  return exitCode_;
}

// Messages take priority: a pass that handles one returns before the timing code, so steps run
// only when the queue is empty.
bool CDirectX9Manager::RunOnce() {
  if (quit_ || !window_) return false;
  os::Window* window = window_.get();
  os::Message message;
  if (window->NextMessage(message)) {
    // Every message overwrites the exit code, but the loop ends at the quit message, so its value
    // is the one that remains.
    exitCode_ = message.value;
    if (message.type == os::MessageType::Quit) {
      quit_ = true;
      return false;
    }
    MsgProc(window, message);
    return true;
  }

  // While stepping is off the clock is not read: the time passes without being caught up.
  if (!runWhenMinimized_ && window->IsMinimized()) {
    os::SleepMs(1);
    return true;
  }
  // A window shows with its first frame and cannot have the focus before it: that frame is
  // drawn unless the window was told it is in the background.
  if (!runInBackground_ && !window->IsForeground() && !window->IsMinimized() && !window->AwaitsFirstFrame()) {
    os::SleepMs(1);
    return true;
  }

  const uint32_t now = os::NowMs();
  // Zero marks a clock not yet started; the first timed pass therefore adds no time and runs no
  // step.
  if (last_ == 0) last_ = now;
  // The unsigned subtraction still gives the right interval when the millisecond counter wraps
  // around.
  accumulator_ += (now - last_) * static_cast<uint32_t>(fps_);
  last_ = now;

  // At 60 steps a second, 16 ms give 960 units and no step, while 17 ms give 1020: one step runs
  // and 20 units carry over. After 100 ms the total is 6000, yet only one Update runs.
  if (accumulator_ > kStepUnits) {
    // One step; whole steps that built up beyond it are dropped.
    accumulator_ %= kStepUnits;
    Update();
    ++stepCount_;
    // Update has already run by now, so the program keeps advancing while the device is lost and
    // only the drawing is skipped.
    if (CheckDevice()) {
      // The window system may apply a mode change late: present to the window's size of now.
      ApplyDrawableSize();
      Render();
      ++renderCount_;
    }
    // The units missing to the next step, less the time Update and Render took. With 20 units
    // carried over and 5 ms of work at 60 steps a second this is 980 - 300 = 680, a sleep of 11
    // ms. The arithmetic is signed because slow work makes it negative, and the division rounds
    // down so the sleep asked for does not overshoot the step.
    const int64_t remaining =
        static_cast<int64_t>(kStepUnits - accumulator_) -
        static_cast<int64_t>(fps_) * static_cast<int64_t>(static_cast<uint32_t>(os::NowMs() - last_));
    if (remaining > 0) os::SleepMs(static_cast<uint32_t>(remaining / fps_));
  }
  return true;
}

std::unique_ptr<CImageManager> CDirectX9Manager::CreateImageManager() {
  auto manager = std::make_unique<CImageManager>();
  // Returning the unique_ptr moves ownership but not the object, so this address stays valid until
  // the caller deletes the manager.
  imagesForReset_ = manager.get();
  return manager;
}

std::unique_ptr<CFontManager> CDirectX9Manager::CreateFontManager() {
  auto manager = std::make_unique<CFontManager>();
  fontsForReset_ = manager.get();
  return manager;
}

std::unique_ptr<CModelManager> CDirectX9Manager::CreateModelManager() {
  auto manager = std::make_unique<CModelManager>();
  modelsForReset_ = manager.get();
  return manager;
}

std::unique_ptr<CEffectManager> CDirectX9Manager::CreateEffectManager() {
  auto manager = std::make_unique<CEffectManager>();
  effectsForReset_ = manager.get();
  return manager;
}

// With the pointers null, CleanUpManagers and RestoreManagers do nothing, so a reset during
// shutdown cannot reach a deleted manager.
void CDirectX9Manager::ForgetManagers() {
  imagesForReset_ = nullptr;
  fontsForReset_ = nullptr;
  modelsForReset_ = nullptr;
  effectsForReset_ = nullptr;
}

}  // namespace Vantor
