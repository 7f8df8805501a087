#pragma once
// A pushable 3-D bar of the game scene (task type 118): the Quit bar and the result bars. It
// shows its model with a caption, glares while the cursor is over it, and runs its own scene
// script when pushed. The scene hit-tests it every tick and calls SetSelected when the
// hovering changes.
#include <optional>
#include <string>

#include "engine/math/Vec2d.h"
#include "engine/task/ITask.h"
#include "platform/gfx/Math.h"
#include "scenes/common/CBarSelection.h"
#include "scenes/game/IGame_PassDrawable.h"

class CDrawContext;
class CUpdateContext;
class ISceneScriptExecuter;
namespace Vantor {
class CImage;
}

class CGame_BarCreateInfo : public Vantor::Task::ITaskCreateInfo {
public:
  gfx::Vec3 position;       // centre in world units
  gfx::Vec3 scale{1, 1, 1};  // of the model, per axis
  std::string modelName;    // in the model manager
  std::string pushScript;   // scene script run on a push; empty: pushes do nothing
  gfx::Vec3 captionOffset;  // from position
  std::string caption;      // bytes of the mesh font's code table
  float captionColor[4] = {1, 1, 1, 1};
  float captionHeight = 1.0f;  // world units
};

class CGame_Bar : public Vantor::Task::ITask, public IGame_PassDrawable, public CBarSelection {
public:
  static constexpr int kTypeId = 118;

  explicit CGame_Bar(const CGame_BarCreateInfo& info);
  void Finalize(void*) override {}
  // Counts the updates since the last change of state, up to kMaxFrame.
  void Update(void*) override { CountUpdate(); }
  // The model through "Game_Bar", the blurred background ("blur_0") showing through.
  void Draw(void* ctx) override;
  int GetKind() override { return 0; }
  int GetTypeId() override { return kTypeId; }

  // Whether the ray under the cursor (pixels of `image`) hits the bar's model.
  bool HitTest(Vantor::CImage* image, const Vantor::Vec2d* cursor, const CUpdateContext* ctx);
  // Runs the push script with the scene's runner; nothing when the script is empty.
  void RunPushScript(ISceneScriptExecuter* executer, const CUpdateContext* ctx);
  // The caption through the draw context's mesh font, centred on position + captionOffset.
  void DrawCaption(const CDrawContext* ctx) override;
  // The glare of a selected or fading bar through "Game_Bar_Glare".
  void DrawGlare(const CDrawContext* ctx) override;
  // The glare power of the current state and frame; none while unselected.
  std::optional<float> GlarePower() const;

  const std::string& GetPushScript() const { return pushScript_; }
  const std::string& GetCaption() const { return caption_; }
  const std::string& GetModelName() const { return modelName_; }
  gfx::Vec3 GetCaptionCentre() const { return position_ + captionOffset_; }
  float GetCaptionHeight() const { return captionHeight_; }
  gfx::Matrix World() const;  // S x T

private:
  gfx::Vec3 position_;
  gfx::Vec3 scale_;
  std::string modelName_;
  std::string pushScript_;
  gfx::Vec3 captionOffset_;
  std::string caption_;
  float captionColor_[4];
  float captionHeight_;
};
