#pragma once
// The animated background of the title, menu and game scenes: a sky dome, simulated water that
// reflects an environment map, and drifting cloud puffs drawn back to front.
//
// Use by a scene:
//   set-up:  cloud->Create(&ctx); cloud->SetParameters(LoadSceneState(file)); then run the
//            scene's task-list update as many times as it skips, so clouds fill the sky;
//   frame:   cloud->Draw(&drawCtx, target) draws everything into `target`, which the scene
//            then composes (the scene never draws the cloud tasks itself); a scene that clears
//            or draws into its own images first calls cloud->DrawOffscreen(&drawCtx) before
//            them, so that the renderer visits each image once per frame;
//   end:     cloud->ReleaseResources(&ctx), then delete it; its tasks end with the scene's list.
// The emitter, sky and water live in the scene's task list; the resources are registered with
// the engine's managers by name ("CloudParticle", "clouds_env", "sky_sphere", ...).
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/ManagersFwd.h"
#include "framework/base/CDrawContext.h"
#include "framework/base/CUpdateContext.h"
#include "framework/clouds/CScene03State.h"
#include "framework/clouds/CloudParams.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/Types.h"

namespace Vantor {
class CImage;
class CEffect;
class CModel;
namespace Task {
class ITask;
}
}  // namespace Vantor

// The resources of one frame, looked up by name at the start of each Draw (null: missing, and
// the objects that need it are skipped).
struct CCloudFrame {
  gfx::Device* device = nullptr;
  Vantor::CEffect* particleEffect = nullptr;
  Vantor::CEffect* skyEffect = nullptr;
  Vantor::CEffect* waterEffect = nullptr;
  Vantor::CImage* height = nullptr;
  Vantor::CImage* normal = nullptr;
  Vantor::CImage* env = nullptr;
  Vantor::CImage* puff1 = nullptr;
  Vantor::CImage* puff2 = nullptr;
  Vantor::CImage* puffs = nullptr;  // both puff images side by side, which the puffs are drawn from
  Vantor::CModel* skyModel = nullptr;
};

// What every puff of one pass shares: the camera's rotation (the inverse view without its
// translation) and the lit colours of the billboard's four corners.
struct CCloudBillboard {
  gfx::Matrix view;
  double shade[3] = {-1, -1, -1};
  gfx::Matrix rotation;
  gfx::Colour colours[4] = {};
};

// The depth-sort entry of one puff: the heap yields the largest key (the farthest) first.
struct CDepthSortEntry {
  double key = 0;
  Vantor::Task::ITask* task = nullptr;
  bool operator<(const CDepthSortEntry& other) const { return key < other.key; }
};

class CCloudScene {
public:
  static constexpr int kWaterWarmUp = 200;

  CCloudScene();
  ~CCloudScene();
  CCloudScene(const CCloudScene&) = delete;
  CCloudScene& operator=(const CCloudScene&) = delete;

  // Adds the emitter, the sky and the water to the context's task list, then loads the
  // effects, render targets (the cloud texture size of the environment record, at least 1 x 1),
  // images and model.
  void Create(const CUpdateContext* ctx);
  // Keeps a copy of the record; fills the parameter block and the camera from it.
  void SetParameters(const CScene03State& state);
  // The frame's work in the scene's own images: the environment map (sky and puffs seen from
  // below) and the water's simulation step (the first frame's warm-up included). Leaves the
  // render target as it was. Draw does it first unless it ran since the last Draw.
  void DrawOffscreen(const CDrawContext* ctx);
  // DrawOffscreen unless it ran since the last Draw, then sky, water and puffs into `target`
  // (left as render target 0, with the cloud camera's view and projection on the device).
  void Draw(const CDrawContext* ctx, Vantor::CImage* target);
  // Removes the three effects, six images and the model by name; the tasks are not touched.
  void ReleaseResources(const CUpdateContext* ctx);

  // --- Read by the cloud tasks while the scene draws them
  const CCloudParams& Params() const { return *params_; }
  const CCloudFrame& Frame() const { return frame_; }
  // The billboard of a pass with this view (made once per view and shade).
  const CCloudBillboard& BillboardFor(const gfx::Matrix& view);

  const CScene03State* GetParameters() const { return state_.get(); }
  int GetWaterWarmUp() const { return waterWarmUp_; }
  const gfx::Vec3& GetEye() const { return eye_; }
  const gfx::Vec3& GetAt() const { return at_; }
  const gfx::Vec3& GetUp() const { return up_; }
  // The puffs of the last pass in the order drawn (tests).
  const std::vector<Vantor::Task::ITask*>& LastDrawOrder() const { return drawOrder_; }

  // The puffs of `tasks` sorted by depth under `view` and drawn farthest first, all in one draw
  // of the device (each puff's Draw adds it to the batch, which is drawn at the end).
  void DrawParticlesSorted(CTaskManager* tasks, const gfx::Matrix& view, CDrawContext* ctx);
  // A puff's billboard, corners in world space in fan order, and its image (1 the second): in a
  // sorted pass it joins the pass's batch, otherwise it is drawn at once. ctx as for Draw.
  void AddPuff(const CDrawContext* ctx, const gfx::VertexPositionColourTex (&corners)[4], int variant);

private:
  void ResolveFrame(const CDrawContext* ctx);
  void DrawEnvironment(const CDrawContext* ctx);
  void SetParticleMembers(int shade, int fogColour, int fogFar, int fogNear);
  void DrawPuffs(const CDrawContext* ctx);
  void FillPuffPlane();
  template <class T, class Lookup, class Usable>
  T* Find(const std::string& name, Lookup lookup, Usable usable);

  gfx::Vec3 eye_, at_, up_;
  std::unique_ptr<CScene03State> state_;
  std::shared_ptr<CCloudParams> params_;
  int waterWarmUp_ = kWaterWarmUp;
  bool offscreenDrawn_ = false;  // DrawOffscreen ran since the last Draw
  gfx::Matrix view_, projection_, extra_;
  CCloudFrame frame_;
  CCloudBillboard billboard_;
  std::set<std::string> missing_;  // names reported once and no longer looked up
  std::vector<CDepthSortEntry> heap_;
  std::vector<Vantor::Task::ITask*> drawOrder_;
  // The puffs of the pass, two triangles each, back to front.
  std::vector<gfx::VertexPositionColourTex> puffs_;
  bool batchingPuffs_ = false;
  bool puffPlaneFilled_ = false;
  unsigned puffPlaneResets_ = 0;  // the device's reset count when the plane was filled
};
