#pragma once
// Where a screen-space layer (a glare, shadow or glow image) holds content, found from the
// objects that draw into it: each object's box in its own space, placed by its world matrix and
// seen through the camera, gives a box on the screen. The blur passes of BlurAndShadow.h then
// work over those boxes (grown by what the blurs after them reach) instead of the whole image:
// outside them the layer is empty, so the picture stays the same. An object whose extent is not
// known makes the area the whole image.
#include <array>
#include <optional>
#include <vector>

#include "engine/ManagersFwd.h"
#include "engine/task/CTaskManager.h"
#include "framework/base/CDrawContext.h"
#include "platform/gfx/Math.h"
#include "scenes/common/BlurAndShadow.h"

class CMeshFont;
namespace Vantor {
class CImage;
namespace Task {
class ITask;
}
}

// Boxes in the screen's normalised coordinates: u to the right, v down, 0..1 over the screen.
struct ScreenBox {
  double u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

struct LayerArea {
  bool whole = false;
  std::vector<ScreenBox> boxes;

  // The boxes in pixels of an image of the given size, each grown by `marginX` pixels to either
  // side and `marginY` above and below and clipped to the image, overlapping or touching ones
  // joined; the whole image when `whole`.
  std::vector<ImageBox> InPixels(int width, int height, int marginX, int marginY) const;
  std::vector<ImageBox> InPixels(int width, int height, int margin) const {
    return InPixels(width, height, margin, margin);
  }
};

// Where a layer is worked over by a blur along x, then one along y (and what reads their
// result), which spread its content `reachX` and `reachY` pixels: the pass along x over
// `alongX` (the content grown along x only, where that pass leaves anything), the rest over
// `both`. A pixel more on every side holds the rounding of the content's edges.
struct BlurBoxes {
  std::vector<ImageBox> alongX, both;
};
BlurBoxes BlurredBoxes(const LayerArea& area, int width, int height, int reachX, int reachY);

// The lowest and the highest corner of a box.
using BoxCorners = std::array<gfx::Vec3, 2>;

// The box of a model's vertices in its own space; none when the model or its mesh is missing.
std::optional<BoxCorners> ModelBox(Vantor::CModelManager* models, const char* name);

// Gathers a layer's area seen through one camera (view x projection).
class AreaBuilder {
public:
  explicit AreaBuilder(const gfx::Matrix& viewProjection) : viewProjection_(viewProjection) {}

  // The screen box of a box of object space placed by `world`. A box reaching behind the eye
  // makes the area whole; one off the screen adds nothing.
  void Add(const BoxCorners& box, const gfx::Matrix& world) { AddThrough(box, world * viewProjection_); }
  void Add(const BoxCorners& box) { Add(box, gfx::Matrix::Identity()); }
  // A mesh-font text as CMeshFont::Draw places it; without a font, or glyphs, it adds nothing.
  void AddText(const CMeshFont* font, const char* text, const gfx::Matrix& world, double height, int align);
  // An effect element that draws into the glow or shadow layer (bit 0 of its flags), as drawn
  // with `drawnWith` (its camera may differ from the builder's): the cube around its placement
  // that its reach spans. One that cannot tell its reach makes the area whole; other tasks, and
  // elements not shown yet, add nothing.
  void AddEffectElement(Vantor::Task::ITask* task, const CDrawContext& drawnWith);
  void Whole() { area_.whole = true; }
  LayerArea Take() { return std::move(area_); }

private:
  // The box through the whole transform to clip space.
  void AddThrough(const BoxCorners& box, const gfx::Matrix& worldViewProjection);

  gfx::Matrix viewProjection_;
  LayerArea area_;
};

// How far one blur pass reaches, in texels of its source: the taps read up to nine texels away.
constexpr int kBlurReach = 10;

// Boxes of a layer image (pixels of `from`) as pixels of `to` under the layer laid over the
// whole of `to` shifted by (-dx, +dy) in clip space, grown outwards to whole pixels.
std::vector<ImageBox> OntoTarget(const std::vector<ImageBox>& boxes, const Vantor::CImage* from,
                                 const Vantor::CImage* to, float dx, float dy);

// fn(task) for every task of the context's list, in list order; nothing without a list. The
// areas walk the same list the passes draw.
template <class F>
void ForEachTask(const CDrawContext* dc, F&& fn) {
  if (dc != nullptr && dc->taskManager != nullptr) dc->taskManager->ForEach(fn);
}
