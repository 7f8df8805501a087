/*
 * Builds one effect from a file, or an empty one when the mode is neither 0 nor 1 or the path has
 * 260 or more characters. SetDevice has to come first: an effect constructed while the device is
 * null keeps effect_ null for its whole life.
 */
#include "engine/graphics/CEffect.h"

#include "platform/gfx/Device.h"
#include "platform/os/DebugOutput.h"

namespace Vantor {
namespace {

gfx::Device* g_device = nullptr;
constexpr std::size_t kMaxPathLength = 260;

}  // namespace

void CEffect::SetDevice(gfx::Device* device) { g_device = device; }

CEffect::CEffect(const std::string& path, const std::string& name, int mode) : name_(name), mode_(mode) {
  if (path.size() >= kMaxPathLength) os::DebugOutputF("failed:path too long(%s)\n", path.c_str());
  if (g_device != nullptr) {
    if ((mode == 0 || mode == 1) && path.size() < kMaxPathLength) {
      std::string errors;
      effect_ = gfx::Effect::Load(*g_device, path, name, &errors);
      if (!effect_->Valid() && !errors.empty()) os::DebugOutput(errors + "\n");
    } else {
      effect_ = gfx::Effect::Empty(*g_device, name);
    }
  }
  // Printed on every path through the constructor; IsLoaded tells whether the file gave a valid
  // effect.
  os::DebugOutputF("succeed:Create CEffect(%s)\n", name_.c_str());
}

CEffect::~CEffect() { effect_.reset(); }

void CEffect::OnLostDevice() {}
void CEffect::OnResetDevice() {}

}  // namespace Vantor
