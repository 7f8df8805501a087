#include "engine/app/CDirectX9Manager.h"

#include <SDL2/SDL_pixels.h>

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

constexpr uint32_t kStepUnits = 1000;  // one fixed step in units of milliseconds x Fps

}  // namespace

CDirectX9Manager* GetManager() { return g_manager; }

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
  Release();
  m_modeLists.clear();
  m_modeCounts.clear();
  m_formats.clear();
  if (g_manager == this) g_manager = nullptr;
}

bool CDirectX9Manager::EnumerateAdapters() {
  m_adapters = os::ListDisplayNames();
  for (size_t i = 0; i < m_adapters.size(); ++i) {
    os::DebugOutputF("Adapter%d:%s\n", static_cast<int>(i), m_adapters[i].c_str());
  }
  m_formats = {DisplayFormat::X8R8G8B8, DisplayFormat::A8R8G8B8, DisplayFormat::X1R5G5B5,
               DisplayFormat::A1R5G5B5, DisplayFormat::R5G6B5};
  m_modeCounts.clear();
  m_modeLists.clear();
  const std::vector<os::DisplayMode> all = os::ListDisplayModes();
  for (DisplayFormat format : m_formats) {
    DisplayModeList list;
    for (const os::DisplayMode& m : all) {
      if (m.pixelFormat == ToSdlPixelFormat(format)) list.push_back(m);
    }
    m_modeCounts.push_back(static_cast<unsigned>(list.size()));
    std::printf("Format:%d\n", static_cast<int>(format));
    for (const os::DisplayMode& m : list) {
      std::printf("W:%d,H:%d,RR%d,FMT%d\n", m.width, m.height, m.refreshRate,
                  static_cast<int>(format));
    }
    m_modeLists.push_back(std::move(list));
  }
  std::fflush(stdout);
  return true;
}

bool CDirectX9Manager::CreateMainWindow(int width, int height, bool windowed,
                                        bool runInBackground, bool runWhenMinimized, bool vsync,
                                        const std::string& title, int fps, int multiSample,
                                        const std::string& iconPath) {
  (void)width;
  (void)height;
  (void)windowed;
  m_runInBackground = runInBackground;
  m_runWhenMinimized = runWhenMinimized;
  m_vsync = vsync;
  if (fps < 1) {
    // The loop divides by the rate: a rate below 1 keeps the default.
    os::DebugOutputF("failed:Fps(%d)\n", fps);
  } else {
    m_fps = fps;
  }
  m_multiSample = multiSample;
  m_window = os::Window::Create({"Template", title, iconPath});
  return m_window != nullptr;
}

const os::DisplayMode* CDirectX9Manager::ChooseFullscreenMode(
    const std::vector<DisplayModeList>& lists, int width, int height, bool vsync, int fps,
    size_t* formatIndex) {
  auto search = [&](bool matchRate) -> const os::DisplayMode* {
    for (size_t f = 0; f < lists.size(); ++f) {
      for (const os::DisplayMode& m : lists[f]) {
        if (m.width != width || m.height != height) continue;
        if (matchRate && m.refreshRate != fps && m.refreshRate != 2 * fps) continue;
        if (formatIndex) *formatIndex = f;
        return &m;
      }
    }
    return nullptr;
  };
  const os::DisplayMode* mode = vsync ? search(true) : nullptr;
  return mode ? mode : search(false);
}

int CDirectX9Manager::ChooseMultiSample(int requested, int maxSamples) {
  if (requested < 2 || requested > 16) return 0;
  return requested <= maxSamples ? requested : 0;
}

bool CDirectX9Manager::SetDisplayMode(int width, int height, bool windowed) {
  os::DebugOutput("SetDisplayMode\n");
  if (!m_window) {
    os::DebugOutput("failed:SetDisplayMode(no window)\n");
    return false;
  }
  const os::DisplayMode* mode = nullptr;
  size_t formatIndex = 0;
  if (!windowed) {
    mode = ChooseFullscreenMode(m_modeLists, width, height, m_vsync, m_fps, &formatIndex);
    if (mode == nullptr && m_device) return false;
  }
  if (!windowed && mode == nullptr) {
    // At start a missing mode would leave a hidden window without a device: use a window.
    os::DebugOutputF("failed:no full-screen mode %dx%d: window mode\n", width, height);
    windowed = true;
  }
  if (!windowed) {
    os::DebugOutputF("agree format:W:%d,H:%d,RR%d,FMT%d\n", mode->width, mode->height,
                     mode->refreshRate, static_cast<int>(m_formats[formatIndex]));
  }

  gfx::PresentParams params;
  params.width = width;
  params.height = height;
  // Before the device exists the request goes as it is; the device's answer is checked below.
  params.multiSample = ChooseMultiSample(m_multiSample, m_device ? m_device->MaxMultiSample() : 16);

  if (windowed) {
    int grownW = 0, grownH = 0;
    m_window->SetWindowed(width, height);
    m_window->GetOuterSize(grownW, grownH);
    os::DebugOutputF("%d, %d, %d, %d\n", width, height, grownW, grownH);
    os::DebugOutputF("%d, %d\n", grownW, grownH);
  } else {
    if (!m_window->SetFullscreen(*mode)) {
      // The window system refused the mode: stay in a window of the size.
      windowed = true;
      m_window->SetWindowed(width, height);
    }
    int w = 0, h = 0;
    m_window->GetOuterSize(w, h);
    os::DebugOutputF("%d, %d\n", w, h);
  }
  m_window->SetBackBufferSize(width, height);
  m_window->MakeCurrent();
  m_window->SetSwapInterval(m_vsync ? 1 : 0);

  if (!CreateOrResetDevice(params)) return false;

  m_windowed = windowed;
  if (windowed) {
    os::DebugOutput("go windowmode\n");
    m_window->Center();
  } else {
    os::DebugOutput("go fullscreenmode\n");
  }
  m_width = width;
  m_height = height;
  return true;
}

bool CDirectX9Manager::CreateOrResetDevice(const gfx::PresentParams& params) {
  if (!m_device) {
    if (!m_window->HasGlContext()) {
      os::DebugOutput("failed:CreateDevice(no OpenGL context)\n");
      return false;
    }
    m_device = gfx::Device::Create(params);
    if (!m_device) {
      os::DebugOutput("failed:CreateDevice\n");
      return false;
    }
    os::Window* window = m_window.get();
    m_device->SetSwapCallback([window] { window->SwapBuffers(); });
    m_presentParams = params;
    // More samples than the device offers: none.
    const int samples = ChooseMultiSample(m_multiSample, m_device->MaxMultiSample());
    if (samples != params.multiSample) {
      m_presentParams.multiSample = samples;
      m_device->Reset(m_presentParams);
    }
    ApplyDrawableSize();
    return true;
  }
  CleanUpManagers();
  const bool ok = m_device->Reset(params);
  if (ok) {
    os::DebugOutput("D3D_OK\n");
  } else if (m_device->TestState() == gfx::DeviceState::Lost) {
    os::DebugOutput("D3DERR_DEVICELOST\n");
  } else {
    os::DebugOutput("D3DERR_INVALIDCALL\n");
  }
  // Kept even when the reset failed: CheckDevice retries with them.
  m_presentParams = params;
  RestoreManagers();
  ApplyDrawableSize();
  return true;
}

void CDirectX9Manager::ApplyDrawableSize() {
  int w = 0, h = 0;
  m_window->GetDrawableSize(w, h);
  m_device->SetDrawableSize(w, h);
}

void CDirectX9Manager::CleanUpManagers() {
  if (m_imageManager) m_imageManager->CleanUpAll();
  if (m_fontManager) m_fontManager->CleanUpAll();
  if (m_modelManager) m_modelManager->CleanUpAll();
  if (m_effectManager) m_effectManager->LostAll();
}

void CDirectX9Manager::RestoreManagers() {
  if (m_imageManager) m_imageManager->RestoreAll();
  if (m_fontManager) m_fontManager->RestoreAll();
  if (m_modelManager) m_modelManager->RestoreAll();
  if (m_effectManager) m_effectManager->ResetAll();
}

bool CDirectX9Manager::CheckDevice() {
  if (!m_device) return false;
  switch (m_device->TestState()) {
    case gfx::DeviceState::Lost:
      os::DebugOutput("D3DERR_DEVICELOST\n");
      return false;
    case gfx::DeviceState::NotReset:
      os::DebugOutput("D3DERR_DEVICENOTRESET\n");
      CleanUpManagers();
      if (m_device->Reset(m_presentParams)) {
        os::DebugOutput("D3D_OK\n");
        RestoreManagers();
        return true;
      }
      if (m_device->TestState() == gfx::DeviceState::Lost) {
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
  if (windowed == m_windowed) return;
  SetDisplayMode(m_width, m_height, windowed);
}

void CDirectX9Manager::Release() {
  if (m_window) m_window->MakeCurrent();
  m_device.reset();
  m_window.reset();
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
        SetWindowMode(!m_windowed);
      }
      return OnCommand(window, message);
    default:
      return 0;
  }
}

long CDirectX9Manager::OnCommand(os::Window*, const os::Message&) { return 0; }

int CDirectX9Manager::Run() {
  if (!m_window) {
    // Nothing could ever end the loop without a window.
    os::DebugOutput("failed:Run(no window)\n");
    return 1;
  }
  while (RunOnce()) {
  }
  return m_exitCode;
}

bool CDirectX9Manager::RunOnce() {
  if (m_quit || !m_window) return false;
  os::Window* window = m_window.get();
  os::Message message;
  if (window->NextMessage(message)) {
    m_exitCode = message.value;
    if (message.type == os::MessageType::Quit) {
      m_quit = true;
      return false;
    }
    MsgProc(window, message);
    return true;
  }

  // While stepping is off the clock is not read: the time passes without being caught up.
  if (!m_runWhenMinimized && window->IsMinimized()) {
    os::SleepMs(1);
    return true;
  }
  if (!m_runInBackground && !window->IsForeground() && !window->IsMinimized()) {
    os::SleepMs(1);
    return true;
  }

  const uint32_t now = os::NowMs();
  if (m_last == 0) m_last = now;
  m_accumulator += (now - m_last) * static_cast<uint32_t>(m_fps);
  m_last = now;

  if (m_accumulator > kStepUnits) {
    // One step; whole steps that built up beyond it are dropped.
    m_accumulator %= kStepUnits;
    Update();
    ++m_stepCount;
    if (CheckDevice()) {
      // The window system may apply a mode change late: present to the window's size of now.
      ApplyDrawableSize();
      Render();
      ++m_renderCount;
    }
    const int64_t remaining =
        static_cast<int64_t>(kStepUnits - m_accumulator) -
        static_cast<int64_t>(m_fps) * static_cast<int64_t>(static_cast<uint32_t>(os::NowMs() - m_last));
    if (remaining > 0) os::SleepMs(static_cast<uint32_t>(remaining / m_fps));
  }
  return true;
}

void CDirectX9Manager::CreateImageManager(CImageManager** out) {
  m_imageManager = new CImageManager();
  if (out) *out = m_imageManager;
}

void CDirectX9Manager::CreateFontManager(CFontManager** out) {
  m_fontManager = new CFontManager();
  if (out) *out = m_fontManager;
}

void CDirectX9Manager::CreateModelManager(CModelManager** out) {
  m_modelManager = new CModelManager();
  if (out) *out = m_modelManager;
}

void CDirectX9Manager::CreateEffectManager(CEffectManager** out) {
  m_effectManager = new CEffectManager();
  if (out) *out = m_effectManager;
}

}  // namespace Vantor
