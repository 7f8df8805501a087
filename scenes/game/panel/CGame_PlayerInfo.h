#pragma once
// A colour's panel beside the board (task type 116): its flower badge, its chip count in large
// digits and the player's name below; and the plate behind it (task type 117), which turns to
// face the viewer when that colour is to move and away otherwise.
#include <array>
#include <memory>
#include <string>

#include "engine/task/ITask.h"
#include "platform/gfx/Math.h"
#include "scenes/game/IGame_PassDrawable.h"

class CDrawContext;
class CGame_Rotator_FlipPlate;
class CMeshFont;

class CGame_PlayerInfoCreateInfo : public Vantor::Task::ITaskCreateInfo {
public:
  gfx::Vec3 position;          // the anchor: the count's base line, centred
  gfx::Vec3 scale{1, 1, 1};    // not used by the drawing
  std::string name;
  int side = 0;   // 0 red, 1 yellow
  int count = 0;  // chips shown
};

class CGame_PlayerInfo : public Vantor::Task::ITask, public IGame_PassDrawable {
public:
  static constexpr int kTypeId = 116;

  explicit CGame_PlayerInfo(const CGame_PlayerInfoCreateInfo& info);
  void Finalize(void*) override {}
  void Update(void*) override {}
  // The panel, marking the stencil: the badge where it is opaque enough, then the texts. Leaves
  // stenciling on with the function and operation the caller set.
  void Draw(void* ctx) override;
  int GetKind() override { return 0; }
  int GetTypeId() override { return kTypeId; }

  // The same picture without touching the alpha test, colour writes or stencil (a shadow
  // silhouette).
  void DrawShadow(const CDrawContext* ctx) override;

  void SetCount(int count) { count_ = count; }
  int GetCount() const { return count_; }
  // The count as drawn: two digits at least.
  std::string CountText() const;
  const std::string& GetName() const { return name_; }
  int GetSide() const { return side_; }
  const gfx::Vec3& GetPosition() const { return position_; }
  // A box of world space that holds all the panel draws (badge and texts; the texts measured
  // with `font`, which may be null): lowest and highest corner.
  std::array<gfx::Vec3, 2> Bounds(const CMeshFont* font) const;
  // The badge image of the side ("hibiscus_illust_border2", "sunflower_illust_border2"); null
  // for any other side, whose panel shows no badge.
  static const char* BorderImageName(int side);

private:
  void DrawBorder(const CDrawContext* ctx);
  void DrawTexts(const CDrawContext* ctx);
  void PrepareDevice(const CDrawContext* ctx);

  gfx::Vec3 position_;
  gfx::Vec3 scale_;
  std::string name_;
  int side_;
  int count_;
};

class CGame_PlayerInfo_PlateCreateInfo : public Vantor::Task::ITaskCreateInfo {
public:
  int mode = 3;  // the starting turn (CGame_Rotator_FlipPlate): 3 turned away
  gfx::Vec3 position;
  gfx::Vec3 scale{1, 1, 1};
};

class CGame_PlayerInfo_Plate : public Vantor::Task::ITask, public IGame_PassDrawable {
public:
  static constexpr int kTypeId = 117;
  static constexpr int kGlareFrames = 10;

  explicit CGame_PlayerInfo_Plate(const CGame_PlayerInfo_PlateCreateInfo& info);
  ~CGame_PlayerInfo_Plate() override;
  void Finalize(void*) override {}
  // Starts the rotator of the current mode when there is none, turns it, counts the frame.
  void Update(void* ctx) override;
  // Model "info_plate" through "PlayerInfo_Plate" pass 0, the picture behind from "Main".
  void Draw(void* ctx) override;
  int GetKind() override { return 0; }
  int GetTypeId() override { return kTypeId; }

  // A new turn: modes 0 to 3 start a new rotator of that mode (0 turns to face the viewer, 1
  // turns away, 3 stays turned away, 2 faces the viewer); any other mode leaves the plate
  // without one, unrotated.
  void SetMode(int mode);
  // Pass 1: a glare fading from 1.0 to 0.1 over the ten updates after each mode change.
  void DrawGlare(const CDrawContext* ctx) override;
  float GlareLevel() const;

  int GetMode() const { return mode_; }
  int GetFrame() const { return frame_; }
  const CGame_Rotator_FlipPlate* GetRotator() const { return rotator_.get(); }
  gfx::Matrix World() const;  // R x S x T

private:
  gfx::Vec3 position_;
  gfx::Vec3 scale_;
  int frame_ = 0;
  int mode_;
  std::unique_ptr<CGame_Rotator_FlipPlate> rotator_;
};
