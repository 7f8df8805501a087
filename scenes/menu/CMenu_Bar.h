#pragma once
// A selectable 3-D button of the menu (task type 106): its model shows the blurred background
// ("blur_0") through its surface, it carries up to two mesh-font captions and a picture cut from
// an image, glows while the cursor is over it, and runs its push script when pushed. Bars are
// made hidden by the scripts; a hidden bar is still hit-tested and keeps its selection states.
//
// Placement: the model is drawn with Scaling(scale) x placement; captions and the picture are
// placed with the placement alone, at local positions in world units.
#include <string>

#include "engine/math/Vec2d.h"
#include "engine/task/ITask.h"
#include "platform/gfx/Math.h"
#include "scenes/common/CBarSelection.h"

class AreaBuilder;
class CDrawContext;
class CMeshFont;
class CUpdateContext;
class ISceneScriptExecuter;
namespace Vantor {
class CImage;
}

struct CMenu_BarCaption {
  gfx::Vec3 position{0.0f, 0.0f, 0.0f};  // local
  std::string text;                      // bytes of the mesh font's code table
  float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  int alignment = 0;  // the mesh font's alignment flags
  float height = 0.0f;
};

// The picture's quad or source rectangle: top, bottom, left, right.
struct CMenu_BarRect {
  double top = 0.0;
  double bottom = 0.0;
  double left = 0.0;
  double right = 0.0;
};

class CMenu_BarCreateInfo : public Vantor::Task::ITaskCreateInfo {
public:
  ~CMenu_BarCreateInfo() override = default;

  enum Flags { kCaption1 = 1, kCaption2 = 2, kPicture = 4 };

  bool visible = false;
  gfx::Vec3 scale{1.0f, 1.0f, 1.0f};
  gfx::Matrix placement = gfx::Matrix::Identity();
  std::string model;
  int flags = 0;
  std::string pushScript;
  CMenu_BarCaption caption1;
  CMenu_BarCaption caption2;
  std::string pictureImage;
  gfx::Vec3 picturePosition{0.0f, 0.0f, 0.0f};  // local
  CMenu_BarRect pictureQuad;                     // edges relative to the picture position
  CMenu_BarRect pictureSource;                   // pixels of the image
};

class CMenu_Bar : public Vantor::Task::ITask, public CBarSelection {
public:
  static constexpr int kTypeId = 106;

  explicit CMenu_Bar(const CMenu_BarCreateInfo& info);

  void Finalize(void*) override {}
  // One frame on since the last change of state, held at kMaxFrame.
  void Update(void*) override { CountUpdate(); }
  // The model through "Menu_Bar" (visible bars only).
  void Draw(void* ctx) override;
  int GetKind() override { return 0; }
  int GetTypeId() override { return kTypeId; }

  // Whether the ray under the cursor (pixels of `backBuffer`) meets the model, visible or not.
  // A model that does not exist is never hit.
  bool HitTest(Vantor::CImage* backBuffer, const Vantor::Vec2d& mouse, const CUpdateContext* ctx);
  // The push script through the runner; an empty script, or one whose file does not exist (named
  // once in the log), does nothing.
  void RunPushScript(ISceneScriptExecuter* executer, const CUpdateContext* ctx);

  void DrawCaptions(const CDrawContext* ctx);
  // The picture into the current render target, through the back buffer's quad drawing.
  void DrawPicture(const CDrawContext* ctx);
  void DrawGlare(const CDrawContext* ctx);
  // Where DrawCaptions and DrawPicture draw (visible bars only).
  void AddCaptionAndPictureBoxes(const CMeshFont* font, AreaBuilder& area) const;
  // 0.5 selected; selecting flares from 0.9 to 0.5 over 30 ticks; deselecting fades from 0.5 to
  // 0 over 10 ticks; 0 while unselected.
  float GlarePower() const { return GlareStrength(); }

  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  const std::string& GetPushScript() const { return pushScript_; }
  const CMenu_BarCaption& GetCaption1() const { return caption1_; }
  const gfx::Matrix& GetPlacement() const { return placement_; }
  const std::string& GetModelName() const { return model_; }
  gfx::Matrix World() const;

private:
  bool visible_;
  gfx::Vec3 scale_;
  gfx::Matrix placement_;
  std::string model_;
  int flags_;
  std::string pushScript_;
  CMenu_BarCaption caption1_;
  CMenu_BarCaption caption2_;
  std::string pictureImage_;
  gfx::Vec3 picturePosition_;
  CMenu_BarRect pictureQuad_;
  CMenu_BarRect pictureSource_;
};

namespace Menu {
// The placement's frame with its origin moved to the local point p: Translation(p) x placement.
gfx::Matrix PlaceAt(const gfx::Vec3& p, const gfx::Matrix& placement);
}  // namespace Menu
