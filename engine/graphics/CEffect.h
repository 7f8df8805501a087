#pragma once
// An effect loaded from an effect file ("materials\Gaussian.obj"), through which models and
// full-screen passes are drawn (technique "TShader", parameters set by name).
#include <memory>
#include <string>

#include "platform/gfx/Effect.h"

namespace gfx {
class Device;
}

namespace Vantor {

class CEffect {
public:
  static void SetDevice(gfx::Device* device);

  // Mode 0 and 1 load the file; any other mode loads nothing.
  CEffect(const std::string& path, const std::string& name, int mode);
  ~CEffect();
  CEffect(const CEffect&) = delete;
  CEffect& operator=(const CEffect&) = delete;

  // The effect. It is there also when the file could not be loaded (or the mode is
  // unknown): then it has no programs (IsLoaded is false) and every draw through it is
  // skipped with one log line.
  gfx::Effect* GetEffect() const { return effect_.get(); }
  bool IsLoaded() const { return effect_ && effect_->Valid(); }
  const std::string& GetName() const { return name_; }
  int GetMode() const { return mode_; }

  // Nothing is lost on a reset here; kept for the reset sequence.
  void OnLostDevice();
  void OnResetDevice();

private:
  std::unique_ptr<gfx::Effect> effect_;
  std::string name_;
  int mode_ = 0;
};

}  // namespace Vantor
