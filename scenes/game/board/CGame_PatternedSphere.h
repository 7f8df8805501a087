#pragma once
// The red or yellow bead of an occupied cell: glass with a coloured swirl on both halves; its
// far half is first drawn from the inside into its own cell of "cube_back", which the front
// pass shows through the glass. It turns by the rotation its controller sets, flashes when put, flipped or
// winning, and glares while it appears or at the start pose.
#include <cstdint>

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
  // "cube_back" holds one 128 x 128 cell per bead, 8 across and 9 down. The software renderer
  // finishes a target's work whenever the target changes, so the far halves of all beads are
  // drawn in one visit of that image (DrawBackHalves) rather than one visit per bead; the last
  // cell serves a bead whose cell was not filled for its present pose.
  static constexpr int kBackCellSize = 128, kBackColumns = 8, kBackRows = 9;
  static constexpr int kBackWidth = kBackCellSize * kBackColumns, kBackHeight = kBackCellSize * kBackRows;
  static constexpr int kBackCells = kBackColumns * kBackRows - 1;  // cells DrawBackHalves hands out

  explicit CGame_PatternedSphere(const CGame_PatternedSphereCreateInfo& info);
  void Update(void* ctx) override;
  // The back pass into "cube_back" (unless DrawBackHalves drew this pose there), then the
  // front pass, through "GameMain_PatternedSphere" over model "patterned_sphere". Leaves depth
  // test and depth writes off.
  void Draw(void* ctx) override;
  // Draws the far halves of the beads in the order given, each into its own cell of
  // "cube_back" (beads past the cells draw theirs when drawn), for this frame's front and glare
  // passes. Leaves the render target and viewport as they were.
  template <class Beads>
  static void DrawBackHalves(const CDrawContext* ctx, const Beads& beads) {
    BeginBackHalves();
    int cell = 0;
    for (CGame_PatternedSphere* bead : beads)
      if (cell < kBackCells) bead->DrawBackHalf(ctx, cell++);
  }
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
  static void BeginBackHalves();
  void DrawBackHalf(const CDrawContext* ctx, int cell);
  void DrawPasses(const CDrawContext* ctx, unsigned frontPass, float power);

  gfx::Vec3 position_;
  gfx::Vec3 scale_;
  gfx::Matrix rotation_;
  int colour_ = 0;
  int kind_ = 0;
  int frame_ = 0;
  int duration_ = 0;
  bool firstUpdatePending_ = true;
  // What DrawBackHalves last drew for this bead: its cell, in which filling of the cells, and
  // the pose it drew (the far half depends on nothing else but the colour).
  int backCell_ = -1;
  std::uint64_t backGeneration_ = 0;
  gfx::Matrix backWvpm_, backWv_;
  int backColour_ = -1;
};
