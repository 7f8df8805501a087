#pragma once
// The glass bead of a free cell: it refracts the picture behind it ("Main") and adds a glare
// while it appears (kind 1) or at the start pose (kind 2).
#include "scenes/game/board/IGame_Sphere.h"

class CGame_EmptySphereCreateInfo : public IGame_SphereCreateInfo {
public:
  gfx::Vec3 position;
  gfx::Vec3 scale;
  int kind = 0;  // 0 resting, 1 appearing, 2 start pose
};

class CGame_EmptySphere : public IGame_Sphere {
public:
  static constexpr int kTypeId = 112;

  explicit CGame_EmptySphere(const CGame_EmptySphereCreateInfo& info);
  // The first update applies the kind's duration; every update counts the frame up to it.
  void Update(void* ctx) override;
  // Model "sphere" through "GameMain_EmptySphere" pass 0.
  void Draw(void* ctx) override;
  int GetKind() override { return 1; }
  int GetTypeId() override { return kTypeId; }
  bool HitTest(Vantor::CImage* image, const Vantor::Vec2d* cursor, const CUpdateContext* ctx) override;
  void SetPosition(float x, float y, float z) override { position_ = {x, y, z}; }

  // The glare contribution: model "sphere" through "GameMain_EmptySphere_Glare" with GlarePower.
  void DrawGlare(const CDrawContext* ctx) override;
  // The glare power of the current frame; none for kinds without a glare (0, and any kind
  // without a duration, which has no frame count to fade by).
  std::optional<float> GlarePower() const;

  int GetSphereKind() const { return kind_; }
  int GetFrame() const { return frame_; }
  int GetDuration() const { return duration_; }
  const gfx::Vec3& GetPosition() const { return position_; }
  const gfx::Vec3& GetScale() const { return scale_; }
  gfx::Matrix World() const;  // S x T

private:
  void DrawPass(const CDrawContext* ctx, const char* effectName, const std::optional<float>& power);

  gfx::Vec3 position_;
  gfx::Vec3 scale_;
  int kind_ = 0;
  int frame_ = 0;
  int duration_ = 0;
  bool firstUpdatePending_ = true;
};
