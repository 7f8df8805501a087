/*
 * Finds, by walking the task list, the parts of the image where the game's screen-space layers
 * need work. Each function makes an AreaBuilder from a camera's view-projection, adds the box of
 * each object that counts for its layer, and returns the sum with Take. The tests on type, glare
 * and flash have to follow the draws in GamePasses.cpp, because the blurs would miss content drawn
 * outside the boxes. When an object of a drawn type fails its cast, its bounds are unknown, so the
 * whole image is taken.
 */
#include "scenes/game/GameLayerAreas.h"

#include <optional>

#include "engine/task/CTaskManager.h"
#include "framework/util/CMeshFont.h"
#include "scenes/common/SceneCamera.h"
#include "scenes/game/GamePasses.h"
#include "scenes/game/bar/CGame_Bar.h"
#include "scenes/game/board/CGame_EmptySphere.h"
#include "scenes/game/board/CGame_PatternedSphere.h"
#include "scenes/game/panel/CGame_PlayerInfo.h"

namespace GameScene {

LayerArea GlareArea(const CDrawContext* dc) {
  AreaBuilder area(SceneCamera(*dc).ViewProjection());
  // Looked up once before the walk, as all the spheres share them; a model without a box leaves
  // its optional empty, and its objects then add nothing.
  const std::optional<BoxCorners> sphere = ModelBox(dc->modelManager, "sphere");
  const std::optional<BoxCorners> patterned = ModelBox(dc->modelManager, "patterned_sphere");
  const std::optional<BoxCorners> plate = ModelBox(dc->modelManager, "info_plate");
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
          // The flash and the glare use different models, so a bead with both levels nonzero can
          // add two boxes.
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
          if (const std::optional<BoxCorners> box = ModelBox(dc->modelManager, b->GetModelName().c_str()))
            area.Add(*box, b->World());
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
  // The bars' camera, which the effect elements draw with too.
  const SceneCamera camera(*dc);
  const CDrawContext effects = camera.Into(*dc);
  AreaBuilder area(camera.ViewProjection());
  ForEachTask(dc, [&](Vantor::Task::ITask* task) {
    const int type = task->GetTypeId();
    if (type == kTypeIdPlayerInfo) {
      if (auto* panel = dynamic_cast<CGame_PlayerInfo*>(task)) area.Add(panel->Bounds(dc->meshFont));
      else area.Whole();
    } else if (type == kTypeIdGameBar) {
      auto* bar = dynamic_cast<CGame_Bar*>(task);
      // The return ends only this task's visit; the walk goes on to the next task.
      if (bar == nullptr) return area.Whole();
      if (dc->meshFont == nullptr) return;  // no caption is drawn
      // The caption centred on its anchor, a line high, its measured width wide; a quarter of
      // its height more on either side holds the extruded sides seen in perspective.
      const double h = bar->GetCaptionHeight();
      // Dividing the measured width by kLineHeight and multiplying by h turns it into world units.
      // With h = 28 and a caption three line heights wide, half is 0.5 x 3 x 28 + 0.25 x 28 = 49.
      const double half = 0.5 * dc->meshFont->Measure(bar->GetCaption().c_str()) * h /
                              CMeshFontGlyphTable::kLineHeight + 0.25 * h;
      const gfx::Vec3 c = bar->GetCaptionCentre();
      area.Add({gfx::Vec3{static_cast<float>(c.x - half), static_cast<float>(c.y - h), static_cast<float>(c.z - h)},
                gfx::Vec3{static_cast<float>(c.x + half), static_cast<float>(c.y + h), static_cast<float>(c.z + h)}});
    } else {
      area.AddEffectElement(task, effects);
    }
  });
  return area.Take();
}

LayerArea BlurReadArea(const CDrawContext* dc) {
  AreaBuilder area(SceneCamera(*dc).ViewProjection());
  ForEachTask(dc, [&](Vantor::Task::ITask* task) {
    if (task->GetTypeId() != kTypeIdGameBar) return;
    auto* bar = dynamic_cast<CGame_Bar*>(task);
    if (bar == nullptr) return area.Whole();
    // Unlike in GlareArea, a bar counts here whatever its glare power.
    if (const std::optional<BoxCorners> box = ModelBox(dc->modelManager, bar->GetModelName().c_str()))
      area.Add(*box, bar->World());
  });
  return area.Take();
}

}  // namespace GameScene
