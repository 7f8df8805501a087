#pragma once
// The red or yellow bead of an occupied cell: glass with a coloured swirl on both halves; its
// far half is first drawn from the inside into "cube_back", which the front pass shows through
// the glass. It turns by the rotation its controller sets, flashes when put, flipped or
// winning, and glares while it appears or at the start pose.
#include "scenes/game/board/IGame_Sphere.h"

class CGame_PatternedSphereCreateInfo : public IGame_SphereCreateInfo {
public:
  gfx::Vec3 position;
  gfx::Vec3 scale;
  int colour = 0;  // 0 red, 1 yellow
  int kind = 0;    // 0 resting, 1 appearing, 2 start pose, 3 put or flipped, 4 winner's chip
};

class CGame_PatternedSphere : public IGame_Sphere {
public:
  static constexpr int kTypeId = 113;

  explicit CGame_PatternedSphere(const CGame_PatternedSphereCreateInfo& info);
  void Update(void* ctx) override;
  // The back pass into "cube_back", then the front pass, through "GameMain_PatternedSphere"
  // over model "patterned_sphere". Leaves depth test and depth writes off.
  void Draw(void* ctx) override;
  int GetKind() override { return 1; }
  int GetTypeId() override { return kTypeId; }
  bool HitTest(Vantor::CImage* image, const Vantor::Vec2d* cursor, const CUpdateContext* ctx) override;
  void SetPosition(float x, float y, float z) override { position_ = {x, y, z}; }

  void SetRotation(const gfx::Matrix& rotation) { rotation_ = rotation; }
  // Kinds 0 to 4 restart the frame count with their duration; other kinds change only the kind.
  void SetKind(int kind);
  // As Draw, with the glare pass (3) in front.
  void DrawGlare(const CDrawContext* ctx) override;
  // The additive flash of a put, flipped or winning chip (model "sphere", pass 2). Leaves
  // additive blending on.
  void DrawFlash(const CDrawContext* ctx) override;

  // The glare power of the current frame (twice the empty sphere's), none when it glares not.
  std::optional<float> GlarePower() const;
  // The flash grey level g of the current frame, none when it flashes not.
  std::optional<float> FlashLevel() const;

  int GetColour() const { return colour_; }
  int GetSphereKind() const { return kind_; }
  int GetFrame() const { return frame_; }
  int GetDuration() const { return duration_; }
  const gfx::Vec3& GetPosition() const { return position_; }
  const gfx::Vec3& GetScale() const { return scale_; }
  const gfx::Matrix& GetRotation() const { return rotation_; }
  const gfx::Vec4& PatternColour() const;
  gfx::Matrix World() const;  // R x S x T
  // The transform that centres the projected sphere in "cube_back" and scales it to three
  // quarters of the picture (applied after the projection).
  gfx::Matrix FitMatrix(const gfx::Matrix& view, const gfx::Matrix& projection) const;

private:
  void DrawPasses(const CDrawContext* ctx, unsigned frontPass, float power);

  gfx::Vec3 position_;
  gfx::Vec3 scale_;
  gfx::Matrix rotation_;
  int colour_ = 0;
  int kind_ = 0;
  int frame_ = 0;
  int duration_ = 0;
  bool firstUpdatePending_ = true;
};
