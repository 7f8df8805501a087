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
  const std::vector<DisplayFormat>& GetFormats() const { return formats_; }
  const std::vector<unsigned>& GetModeCounts() const { return modeCounts_; }
  const std::vector<DisplayModeList>& GetDisplayModeLists() const { return modeLists_; }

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
  int GetExitCode() const { return exitCode_; }
  // Steps run so far (each one Update) and frames drawn (each one Render), for tests that
  // drive the loop pass by pass.
  unsigned GetStepCount() const { return stepCount_; }
  unsigned GetRenderCount() const { return renderCount_; }

  // Each makes an empty manager and keeps it for the reset paths; the caller owns it and calls
  // ForgetManagers before deleting it.
  std::unique_ptr<CImageManager> CreateImageManager();
  std::unique_ptr<CFontManager> CreateFontManager();
  std::unique_ptr<CModelManager> CreateModelManager();
  std::unique_ptr<CEffectManager> CreateEffectManager();
  void ForgetManagers();

  // The full-screen mode for a size: formats in order, each list in order; with vsync first a
  // mode at Fps or 2 x Fps hertz, then any mode of the size. Null when none has the size.
  static const os::DisplayMode* ChooseFullscreenMode(const std::vector<DisplayModeList>& lists,
                                                     int width, int height, bool vsync, int fps,
                                                     size_t* formatIndex = nullptr);
  // The samples of a multisampling request: 2..16 when the device offers that many, else 0.
  static int ChooseMultiSample(int requested, int maxSamples);

  os::Window* GetWindow() const { return window_.get(); }
  gfx::Device* GetDevice() const { return device_.get(); }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  bool IsWindowed() const { return windowed_; }
  int GetFps() const { return fps_; }
  bool GetVsync() const { return vsync_; }
  int GetMultiSample() const { return multiSample_; }
  const gfx::PresentParams& GetPresentParams() const { return presentParams_; }

protected:
  void CleanUpManagers();
  void RestoreManagers();

  std::unique_ptr<os::Window> window_;
  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<gfx::Device> device_;
  std::vector<std::string> adapters_;
  std::vector<DisplayFormat> formats_;
  std::vector<unsigned> modeCounts_;
  std::vector<DisplayModeList> modeLists_;
  gfx::PresentParams presentParams_;
  bool windowed_ = false;
  bool runInBackground_ = false;
  bool runWhenMinimized_ = false;
  bool vsync_ = false;
  int multiSample_ = 1;
  int fps_ = 60;

private:
  // Not owned: the managers the reset paths clean up and restore.
  CImageManager* imagesForReset_ = nullptr;
  CFontManager* fontsForReset_ = nullptr;
  CModelManager* modelsForReset_ = nullptr;
  CEffectManager* effectsForReset_ = nullptr;

  bool CreateOrResetDevice(const gfx::PresentParams& params);
  // A window larger than its display, or a back buffer larger than the largest texture, is
  // clamped to what fits (with a debug line).
  void FitToDisplay(int& width, int& height) const;
  void ApplyDrawableSize();

  // Main loop state.
  bool quit_ = false;
  int exitCode_ = 0;
  uint32_t last_ = 0;
  uint32_t accumulator_ = 0;
  unsigned stepCount_ = 0;
  unsigned renderCount_ = 0;
};

// The manager most recently constructed (one per process).
CDirectX9Manager* GetManager();

}  // namespace Vantor
