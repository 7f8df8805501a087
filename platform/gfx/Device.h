#pragma once
// Placeholder of the graphics device until the device of platform/gfx lands: the interface the
// window code is written against. The real device replaces this file and Device.cpp.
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

  // Clears the back buffer (placeholder drawing for the window's own tests).
  void Clear(float r, float g, float b);

private:
  Device() = default;
  PresentParams params_;
  std::function<void()> swap_;
  int lostPolls_ = 0;
  bool notReset_ = false;
  int maxSamples_ = 0;
  int drawableWidth_ = 0, drawableHeight_ = 0;
};

}  // namespace gfx
