#include "scenes/game/GameLayerAreas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/graphics/CModel.h"
#include "engine/graphics/CModelManager.h"
#include "engine/task/CTaskManager.h"
#include "framework/app/ViewConstants.h"
#include "framework/base/CGameContext.h"
#include "framework/effect/CEffectElement.h"
#include "framework/util/CMeshFont.h"
#include "platform/gfx/Mesh.h"
#include "scenes/game/GamePasses.h"
#include "scenes/game/bar/CGame_Bar.h"
#include "scenes/game/board/CGame_EmptySphere.h"
#include "scenes/game/board/CGame_PatternedSphere.h"
#include "scenes/game/panel/CGame_PlayerInfo.h"

namespace GameScene {

namespace {

using Corners = std::array<gfx::Vec3, 2>;  // lowest and highest corner of a box

// The passes' camera (the near plane does not move anything on screen).
gfx::Matrix ViewProjection(const CDrawContext* dc) {
  const float aspect = dc->gameContext != nullptr ? dc->gameContext->aspectRatio : 4.0f / 3.0f;
  return gfx::LookAtLH({0, 0, kViewCameraZ}, {0, 0, 0}, {0, 1, 0}) *
         gfx::PerspectiveFovLH(kViewFovY, aspect, kViewNearZ, kViewFarZ);
}

std::optional<Corners> ModelBox(const CDrawContext* dc, const char* name) {
  if (dc->modelManager == nullptr) return std::nullopt;
  Vantor::CModel* model = dc->modelManager->GetModel(name);
  if (model == nullptr || model->GetMesh() == nullptr || model->GetMesh()->Positions().empty()) return std::nullopt;
  Corners c{model->GetMesh()->Positions()[0], model->GetMesh()->Positions()[0]};
  for (const gfx::Vec3& p : model->GetMesh()->Positions()) {
    c[0] = {std::min(c[0].x, p.x), std::min(c[0].y, p.y), std::min(c[0].z, p.z)};
    c[1] = {std::max(c[1].x, p.x), std::max(c[1].y, p.y), std::max(c[1].z, p.z)};
  }
  return c;
}

class AreaBuilder {
public:
  explicit AreaBuilder(const CDrawContext* dc) : viewProjection_(ViewProjection(dc)) {}

  // The screen box of a box of object space placed by `world`.
  void Add(const Corners& box, const gfx::Matrix& world) {
    if (area_.whole) return;
    const gfx::Matrix m = world * viewProjection_;
    ScreenBox s{1e9, 1e9, -1e9, -1e9};
    for (int i = 0; i < 8; ++i) {
      const gfx::Vec3 p{box[i & 1].x, box[(i >> 1) & 1].y, box[(i >> 2) & 1].z};
      const gfx::Vec4 clip = gfx::Transform(p, m);
      if (!(clip.w > 1e-3f)) {  // behind the eye: no box on screen holds it
        area_.whole = true;
        return;
      }
      const double u = (clip.x / clip.w + 1.0) / 2.0, v = (1.0 - clip.y / clip.w) / 2.0;
      s.u0 = std::min(s.u0, u);
      s.u1 = std::max(s.u1, u);
      s.v0 = std::min(s.v0, v);
      s.v1 = std::max(s.v1, v);
    }
    if (s.u1 <= 0 || s.v1 <= 0 || s.u0 >= 1 || s.v0 >= 1) return;  // off screen
    area_.boxes.push_back(s);
  }
  void Add(const Corners& box) { Add(box, gfx::Matrix::Identity()); }
  void Whole() { area_.whole = true; }
  LayerArea Take() { return std::move(area_); }

private:
  gfx::Matrix viewProjection_;
  LayerArea area_;
};

template <class F>
void ForEachTask(const CDrawContext* dc, F fn) {
  if (dc->taskManager == nullptr) return;
  for (int i = 0; i < dc->taskManager->GetTaskCount(); ++i)
    if (Vantor::Task::ITask* task = dc->taskManager->GetTask(i)) fn(task);
}

}  // namespace

std::vector<ImageBox> LayerArea::InPixels(int width, int height, int margin) const {
  std::vector<ImageBox> out;
  if (width <= 0 || height <= 0) return out;
  if (whole) {
    out.push_back({0, 0, width, height});
    return out;
  }
  for (const ScreenBox& s : boxes) {
    ImageBox b{static_cast<int>(std::floor(s.u0 * width)) - margin, static_cast<int>(std::floor(s.v0 * height)) - margin,
               static_cast<int>(std::ceil(s.u1 * width)) + margin, static_cast<int>(std::ceil(s.v1 * height)) + margin};
    b = {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, width), std::min(b.y1, height)};
    if (b.x0 < b.x1 && b.y0 < b.y1) out.push_back(b);
  }
  // Join boxes that overlap or touch until none do (a pixel is then drawn once).
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < out.size() && !joined; ++i)
      for (size_t j = i + 1; j < out.size() && !joined; ++j) {
        const ImageBox& a = out[i];
        const ImageBox& b = out[j];
        if (a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1) {
          out[i] = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
          out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
        }
      }
  }
  return out;
}

LayerArea GlareArea(const CDrawContext* dc) {
  AreaBuilder area(dc);
  const std::optional<Corners> sphere = ModelBox(dc, "sphere");
  const std::optional<Corners> patterned = ModelBox(dc, "patterned_sphere");
  const std::optional<Corners> plate = ModelBox(dc, "info_plate");
  ForEachTask(dc, [&](Vantor::Task::ITask* task) {
    switch (task->GetTypeId()) {
      case kTypeIdEmptySphere:
        if (auto* e = dynamic_cast<CGame_EmptySphere*>(task)) {
          if (e->GlarePower() && sphere) area.Add(*sphere, e->World());
        } else {
          area.Whole();
        }
        break;
      case kTypeIdPatternedSphere:
        if (auto* p = dynamic_cast<CGame_PatternedSphere*>(task)) {
          if (p->FlashLevel() && sphere) area.Add(*sphere, p->World());
          if (p->GlarePower() && patterned) area.Add(*patterned, p->World());
        } else {
          area.Whole();
        }
        break;
      case kTypeIdPlayerInfoPlate:
        if (auto* p = dynamic_cast<CGame_PlayerInfo_Plate*>(task)) {
          if (plate) area.Add(*plate, p->World());
        } else {
          area.Whole();
        }
        break;
      case kTypeIdGameBar:
        if (auto* b = dynamic_cast<CGame_Bar*>(task)) {
          if (!b->GlarePower()) break;
          if (const std::optional<Corners> box = ModelBox(dc, b->GetModelName().c_str())) area.Add(*box, b->World());
        } else {
          area.Whole();
        }
        break;
      default:
        break;
    }
  });
  return area.Take();
}

LayerArea ShadowArea(const CDrawContext* dc) {
  AreaBuilder area(dc);
  ForEachTask(dc, [&](Vantor::Task::ITask* task) {
    const int type = task->GetTypeId();
    if (type == kTypeIdPlayerInfo) {
      if (auto* panel = dynamic_cast<CGame_PlayerInfo*>(task)) area.Add(panel->Bounds(dc->meshFont));
      else area.Whole();
    } else if (type == kTypeIdGameBar) {
      auto* bar = dynamic_cast<CGame_Bar*>(task);
      if (bar == nullptr) return area.Whole();
      if (dc->meshFont == nullptr) return;  // no caption is drawn
      // The caption centred on its anchor, a line high, its measured width wide; a quarter of
      // its height more on either side holds the extruded sides seen in perspective.
      const double h = bar->GetCaptionHeight();
      const double half = 0.5 * dc->meshFont->Measure(bar->GetCaption().c_str()) * h /
                              CMeshFontGlyphTable::kLineHeight + 0.25 * h;
      const gfx::Vec3 c = bar->GetCaptionCentre();
      area.Add({gfx::Vec3{static_cast<float>(c.x - half), static_cast<float>(c.y - h), static_cast<float>(c.z - h)},
                gfx::Vec3{static_cast<float>(c.x + half), static_cast<float>(c.y + h), static_cast<float>(c.z + h)}});
    } else if (type >= Effect::kTypeIdCircle && type <= Effect::kTypeIdModel) {
      auto* element = dynamic_cast<Effect::IEffectElement*>(task);
      if (element != nullptr && (element->drawFlags & 1) != 0) area.Whole();
    }
  });
  return area.Take();
}

LayerArea BlurReadArea(const CDrawContext* dc) {
  AreaBuilder area(dc);
  ForEachTask(dc, [&](Vantor::Task::ITask* task) {
    if (task->GetTypeId() != kTypeIdGameBar) return;
    auto* bar = dynamic_cast<CGame_Bar*>(task);
    if (bar == nullptr) return area.Whole();
    if (const std::optional<Corners> box = ModelBox(dc, bar->GetModelName().c_str())) area.Add(*box, bar->World());
  });
  return area.Take();
}

}  // namespace GameScene
