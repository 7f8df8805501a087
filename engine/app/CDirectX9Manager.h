#pragma once
// The window, the display-mode lists, the graphics device and the fixed-rate main loop.
// The device is reset (with the resource managers cleaned up before and restored after) when
// the mode changes or after a loss.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ManagersFwd.h"
#include "platform/gfx/Device.h"
#include "platform/os/Window.h"

namespace Vantor {

// The five listed display formats, by their classic numbers (printed in the enumeration lines),
// in the order in which they are searched: 32-bit first.
enum class DisplayFormat : int {
  X8R8G8B8 = 22,
  A8R8G8B8 = 21,
  X1R5G5B5 = 24,
  A1R5G5B5 = 25,
  R5G6B5 = 23,
};
uint32_t ToSdlPixelFormat(DisplayFormat format);

using DisplayModeList = std::vector<os::DisplayMode>;

class CDirectX9Manager {
public:
  CDirectX9Manager();
  ~CDirectX9Manager();
  CDirectX9Manager(const CDirectX9Manager&) = delete;
  CDirectX9Manager& operator=(const CDirectX9Manager&) = delete;

  virtual long MsgProc(os::Window* window, const os::Message& message);
  virtual void Update() {}
  virtual void Render() {}
  virtual long OnCommand(os::Window* window, const os::Message& message);

  // The display modes of display 0, one list per format of GetFormats(). Always true: without
  // video the lists stay empty.
  bool EnumerateAdapters();
  const std::vector<DisplayFormat>& GetFormats() const { return m_formats; }
  const std::vector<unsigned>& GetModeCounts() const { return m_modeCounts; }
  const std::vector<DisplayModeList>& GetDisplayModeLists() const { return m_modeLists; }

  // The hidden window; stores the run settings. False when no window could be made.
  bool CreateMainWindow(int width, int height, bool windowed, bool runInBackground,
                        bool runWhenMinimized, bool vsync, const std::string& title, int fps,
                        int multiSample, const std::string& iconPath);
  // Window (client area of the size) or full screen (a listed mode of the size), and the
  // device. False when no mode of the size is listed (nothing changes then), or when there is
  // no window or no device could be made.
  bool SetDisplayMode(int width, int height, bool windowed);
  // True when the frame may be drawn; resets a device that needs it.
  bool CheckDevice();
  // Switches between window and full screen at the current size.
  void SetWindowMode(bool windowed);
  // Releases the device and the window.
  void Release();

  // The main loop: returns the exit code of the quit message.
  int Run();
  // One pass of Run: one message handled, or (with none waiting) at most one step. False once
  // the quit message has been taken.
  bool RunOnce();
  int GetExitCode() const { return m_exitCode; }
  // Steps run so far (each one Update) and frames drawn (each one Render), for tests that
  // drive the loop pass by pass.
  unsigned GetStepCount() const { return m_stepCount; }
  unsigned GetRenderCount() const { return m_renderCount; }

  void CreateImageManager(CImageManager** out);
  void CreateFontManager(CFontManager** out);
  void CreateModelManager(CModelManager** out);
  void CreateEffectManager(CEffectManager** out);

  // The full-screen mode for a size: formats in order, each list in order; with vsync first a
  // mode at Fps or 2 x Fps hertz, then any mode of the size. Null when none has the size.
  static const os::DisplayMode* ChooseFullscreenMode(const std::vector<DisplayModeList>& lists,
                                                     int width, int height, bool vsync, int fps,
                                                     size_t* formatIndex = nullptr);
  // The samples of a multisampling request: 2..16 when the device offers that many, else 0.
  static int ChooseMultiSample(int requested, int maxSamples);

  os::Window* GetWindow() const { return m_window.get(); }
  gfx::Device* GetDevice() const { return m_device.get(); }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  bool IsWindowed() const { return m_windowed; }
  int GetFps() const { return m_fps; }
  bool GetVsync() const { return m_vsync; }
  int GetMultiSample() const { return m_multiSample; }
  const gfx::PresentParams& GetPresentParams() const { return m_presentParams; }

protected:
  void CleanUpManagers();
  void RestoreManagers();

  std::unique_ptr<os::Window> m_window;
  int m_width = 0;
  int m_height = 0;
  std::unique_ptr<gfx::Device> m_device;
  std::vector<std::string> m_adapters;
  std::vector<DisplayFormat> m_formats;
  std::vector<unsigned> m_modeCounts;
  std::vector<DisplayModeList> m_modeLists;
  gfx::PresentParams m_presentParams;
  bool m_windowed = false;
  bool m_runInBackground = false;
  bool m_runWhenMinimized = false;
  bool m_vsync = false;
  int m_multiSample = 1;
  CImageManager* m_imageManager = nullptr;
  CFontManager* m_fontManager = nullptr;
  CModelManager* m_modelManager = nullptr;
  CEffectManager* m_effectManager = nullptr;
  int m_fps = 60;

private:
  bool CreateOrResetDevice(const gfx::PresentParams& params);
  void ApplyDrawableSize();

  // Main loop state.
  bool m_quit = false;
  int m_exitCode = 0;
  uint32_t m_last = 0;
  uint32_t m_accumulator = 0;
  unsigned m_stepCount = 0;
  unsigned m_renderCount = 0;
};

// The manager most recently constructed (one per process).
CDirectX9Manager* GetManager();

}  // namespace Vantor
