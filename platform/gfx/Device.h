#pragma once
// The graphics device: an OpenGL 3.3 core context seen as the device the engine draws through.
// The back buffer is an off-screen framebuffer that Present resolves and copies to the window.
#include <functional>
#include <memory>

namespace gfx {

struct PresentParams {
  int width = 0, height = 0;   // back-buffer size in pixels
  int multiSample = 0;         // 0 or 1: none; 2..16: samples (clamped to what GL offers)
};

enum class DeviceState { Ok, Lost, NotReset };

class Device {
public:
  // Builds the device on the OpenGL context that is current on this thread (3.3 core or
  // later; glClipControl required). Null, with a debug line, when that fails.
  static std::unique_ptr<Device> Create(const PresentParams& params);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // New back-buffer size / multisampling. The caller cleans up and restores the resource
  // managers around it. False when it failed (the device then reports NotReset).
  bool Reset(const PresentParams& params);
  // Resolves and copies the back buffer to the default framebuffer (scaled to the drawable
  // size last given), then calls the swap callback (the window swaps its buffers there).
  void Present();
  void SetDrawableSize(int width, int height);
  void SetSwapCallback(std::function<void()> swap);
  DeviceState TestState();        // Ok normally
  // Tests: the next `lostPolls` TestState calls answer Lost, later ones NotReset until Reset.
  void SimulateLoss(int lostPolls);
  int MaxMultiSample() const;     // the most samples GL offers for the back buffer
  const PresentParams& Params() const;

private:
  Device();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gfx
