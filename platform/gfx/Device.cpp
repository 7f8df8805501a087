#include "platform/gfx/Device.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>

#include "platform/os/DebugOutput.h"

namespace gfx {

std::unique_ptr<Device> Device::Create(const PresentParams& params) {
  const GLubyte* version = glGetString(GL_VERSION);
  if (version == nullptr) {
    os::DebugOutput("failed:Create Device(no OpenGL context)\n");
    return nullptr;
  }
  std::unique_ptr<Device> device(new Device());
  GLint samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &samples);
  device->maxSamples_ = samples;
  device->params_ = params;
  if (device->params_.multiSample > samples) device->params_.multiSample = samples;
  return device;
}

Device::~Device() = default;

bool Device::Reset(const PresentParams& params) {
  params_ = params;
  if (params_.multiSample > maxSamples_) params_.multiSample = maxSamples_;
  notReset_ = false;
  lostPolls_ = 0;
  return true;
}

void Device::Present() {
  if (swap_) swap_();
}

void Device::SetDrawableSize(int width, int height) {
  drawableWidth_ = width;
  drawableHeight_ = height;
}

void Device::SetSwapCallback(std::function<void()> swap) { swap_ = std::move(swap); }

DeviceState Device::TestState() {
  if (lostPolls_ > 0) {
    --lostPolls_;
    if (lostPolls_ == 0) notReset_ = true;
    return DeviceState::Lost;
  }
  return notReset_ ? DeviceState::NotReset : DeviceState::Ok;
}

void Device::SimulateLoss(int lostPolls) {
  lostPolls_ = lostPolls;
  notReset_ = lostPolls <= 0;
}

int Device::MaxMultiSample() const { return maxSamples_; }

const PresentParams& Device::Params() const { return params_; }

void Device::Clear(float r, float g, float b) {
  glViewport(0, 0, drawableWidth_, drawableHeight_);
  glClearColor(r, g, b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace gfx
