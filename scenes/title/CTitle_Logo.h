#pragma once
// A logo model of the title ("logo") that comes into view over a number of frames through the
// dissolve pattern "logo_tessel", drawn by the title's passes three ways: its face (Draw), its
// glare mask (DrawMask) and its blue glow (DrawGlow), all through the effect "TitleLogo".
#include "engine/task/ITask.h"
#include "platform/gfx/Math.h"

class AreaBuilder;
class CDrawContext;

namespace Title {

class CTitle_LogoCreateInfo : public Vantor::Task::ITaskCreateInfo {
public:
  ~CTitle_LogoCreateInfo() override = default;

  gfx::Vec3 position{0.0f, 0.0f, 0.0f};  // world units
  gfx::Vec3 scale{1.0f, 1.0f, 1.0f};
  int delay = 0;   // frames before the logo is shown
  int length = 0;  // frames the appearance takes; 0 or less shows it at once
};

class CTitle_Logo : public Vantor::Task::ITask {
public:
  static constexpr int kTypeId = 8;
  static constexpr int kMaxFrame = 10000;

  explicit CTitle_Logo(const CTitle_LogoCreateInfo& createInfo);

  // The appear ratio from the frame count before this update's step, then one frame on.
  void Update(void* ctx) override;
  void Draw(void* ctx) override;
  int GetKind() override { return 0; }
  int GetTypeId() override { return kTypeId; }

  // Pass 1 of the effect: the logo's shape for the glare image.
  void DrawMask(void* ctx);
  // Pass 0 in the glow colour, for the glow image.
  void DrawGlow(void* ctx);

  // Where each of the three drawings stays: nothing before the logo is shown or without its model.
  void AddBoxes(const CDrawContext* ctx, AreaBuilder& area) const;

  double GetAppearRatio() const { return appearRatio_; }
  int GetFrame() const { return frame_; }
  const gfx::Vec3& GetPosition() const { return position_; }
  const gfx::Vec3& GetScale() const { return scale_; }

private:
  // Scaling by the scale, then translation by the position.
  gfx::Matrix World() const;
  // colour null: "g_Color" is left as it is.
  void DrawPass(const CDrawContext* ctx, unsigned pass, const gfx::Vec4* colour);

  gfx::Vec3 position_;
  gfx::Vec3 scale_;
  double appearRatio_ = 0.0;
  int frame_ = 0;
  int delay_;
  int length_;
};

}  // namespace Title
