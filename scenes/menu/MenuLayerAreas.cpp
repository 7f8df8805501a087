/*
 * Works out which parts of a layer the menu's tasks touch by passing their boxes through the
 * frame's view and projection into an AreaBuilder. The blurs cover only the returned area, so the
 * conditions here must admit everything the matching draw puts down; a change to what a bar or
 * plate draws has to be followed here.
 */
#include "scenes/menu/MenuLayerAreas.h"

#include <optional>

#include "engine/task/CTaskManager.h"
#include "scenes/menu/CMenu_Bar.h"
#include "scenes/menu/CMenu_Plate.h"

namespace Menu {

namespace {

// The bar's model placed as it is drawn; a bar whose model is missing draws nothing.
void AddBarModel(const CDrawContext* dc, const CMenu_Bar& bar, AreaBuilder& area) {
  if (const std::optional<BoxCorners> box = ModelBox(dc->modelManager, bar.GetModelName().c_str()))
    area.Add(*box, bar.World());
}

}  // namespace

LayerArea GlareArea(const CDrawContext* dc, const gfx::Matrix& viewProjection) {
  AreaBuilder area(viewProjection);
  ForEachTask(dc, [&](Vantor::Task::ITask* task) {
    if (task->GetTypeId() != CMenu_Bar::kTypeId) return;
    auto* bar = dynamic_cast<CMenu_Bar*>(task);
    // With the type id of a bar but a failed cast the extent is unknown, so the whole layer is
    // taken: too large an area costs time, too small a one loses content.
    if (bar == nullptr) return area.Whole();
    if (bar->IsVisible() && bar->GetState() != 1 && bar->GlarePower() > 0.0f) AddBarModel(dc, *bar, area);
  });
  return area.Take();
}

LayerArea ShadowArea(const CDrawContext* dc, const gfx::Matrix& viewProjection, const CDrawContext& effects) {
  AreaBuilder area(viewProjection);
  ForEachTask(dc, [&](Vantor::Task::ITask* task) {
    const int type = task->GetTypeId();
    if (type == CMenu_Bar::kTypeId) {
      if (auto* bar = dynamic_cast<CMenu_Bar*>(task)) bar->AddCaptionAndPictureBoxes(dc->meshFont, area);
      else area.Whole();
    } else if (type == CMenu_Plate::kTypeId) {
      if (auto* plate = dynamic_cast<CMenu_Plate*>(task)) plate->AddRecordsBoxes(dc->meshFont, area);
      else area.Whole();
    } else {
      // Effect elements are drawn with the fixed scene camera, so they are measured with that
      // context and not with viewProjection.
      area.AddEffectElement(task, effects);
    }
  });
  return area.Take();
}

LayerArea BlurReadArea(const CDrawContext* dc, const gfx::Matrix& viewProjection) {
  AreaBuilder area(viewProjection);
  ForEachTask(dc, [&](Vantor::Task::ITask* task) {
    if (task->GetTypeId() != CMenu_Bar::kTypeId) return;
    auto* bar = dynamic_cast<CMenu_Bar*>(task);
    if (bar == nullptr) return area.Whole();
    // Glare power and state do not matter here, unlike in GlareArea: a visible bar counts whether
    // selected or not.
    if (bar->IsVisible()) AddBarModel(dc, *bar, area);
  });
  return area.Take();
}

}  // namespace Menu
