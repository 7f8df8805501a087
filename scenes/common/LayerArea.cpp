/*
 * Finds where a layer's content lies and expresses it as pixel boxes for the blur and shadow
 * passes. AreaBuilder projects object-space boxes of models, texts and effect elements to
 * normalised screen boxes, Take hands over the gathered area, and InPixels or BlurredBoxes turn it
 * into separate pixel boxes that OntoTarget can carry to another image. Estimates err on the large
 * side: edges round outwards, and an extent that cannot be bounded makes the area whole.
 */
#include "scenes/common/LayerArea.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/graphics/CImage.h"
#include "engine/graphics/CModel.h"
#include "engine/graphics/CModelManager.h"
#include "framework/base/CDrawContext.h"
#include "framework/effect/CEffectElement.h"
#include "framework/util/CMeshFont.h"
#include "platform/gfx/Mesh.h"

std::vector<ImageBox> LayerArea::InPixels(int width, int height, int marginX, int marginY) const {
  std::vector<ImageBox> out;
  if (width <= 0 || height <= 0) return out;
  if (whole) {
    out.push_back({0, 0, width, height});
    return out;
  }
  for (const ScreenBox& s : boxes) {
    // For a width of 640, u0 = 0.25, u1 = 0.5003 and marginX = 11, this gives x0 = 160 - 11 = 149
    // and x1 = 321 + 11 = 332, so columns 149 to 331.
    ImageBox b{static_cast<int>(std::floor(s.u0 * width)) - marginX,
               static_cast<int>(std::floor(s.v0 * height)) - marginY,
               static_cast<int>(std::ceil(s.u1 * width)) + marginX,
               static_cast<int>(std::ceil(s.v1 * height)) + marginY};
    // A box wholly outside the image comes out of the clipping empty or inverted, and the test
    // below drops it.
    b = {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, width), std::min(b.y1, height)};
    if (b.x0 < b.x1 && b.y0 < b.y1) out.push_back(b);
  }
  // Join boxes that overlap or touch until none do (a pixel is then drawn once).
  for (bool joined = true; joined;) {
    // The search starts over after each join because the grown box may now reach one it was
    // already compared with. Each join removes a box, so the loop ends.
    joined = false;
    for (size_t i = 0; i < out.size() && !joined; ++i)
      for (size_t j = i + 1; j < out.size() && !joined; ++j) {
        const ImageBox& a = out[i];
        const ImageBox& b = out[j];
        // The <= also joins boxes that merely share an edge: [0, 10) and [10, 20) become [0, 20).
        if (a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1) {
          out[i] = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
          // The erase leaves a and b stale; setting joined ends both loops before they are read
          // again.
          out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
        }
      }
  }
  return out;
}

BlurBoxes BlurredBoxes(const LayerArea& area, int width, int height, int reachX, int reachY) {
  // The pass along x spreads nothing vertically, so its boxes get one row above and below for
  // rounding. With reachX 10 and reachY 20 the margins are 11 by 1 and 11 by 21.
  return {area.InPixels(width, height, reachX + 1, 1), area.InPixels(width, height, reachX + 1, reachY + 1)};
}

std::optional<BoxCorners> ModelBox(Vantor::CModelManager* models, const char* name) {
  if (models == nullptr) return std::nullopt;
  Vantor::CModel* model = models->GetModel(name);
  if (model == nullptr || model->GetMesh() == nullptr || model->GetMesh()->Positions().empty()) return std::nullopt;
  return BoxCorners{model->GetMesh()->BoxMin(), model->GetMesh()->BoxMax()};
}

// The bounds of the eight projected corners hold the whole projected box, but only while every
// corner is in front of the eye.
void AreaBuilder::AddThrough(const BoxCorners& box, const gfx::Matrix& m) {
  if (area_.whole) return;
  ScreenBox s{1e9, 1e9, -1e9, -1e9};
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the low or high corner for x, y and z: i = 5 takes high x, low y
    // and high z.
    const gfx::Vec3 p{box[i & 1].x, box[(i >> 1) & 1].y, box[(i >> 2) & 1].z};
    const gfx::Vec4 clip = gfx::Transform(p, m);
    // Written as a negation so that a w that is not a number also makes the area whole instead of
    // slipping into the bounds.
    if (!(clip.w > 1e-3f)) {  // behind the eye: no box on screen holds it
      area_.whole = true;
      return;
    }
    // Maps -1..1 to 0..1 and flips y: y / w = 0.5 gives v = 0.25, in the upper half.
    const double u = (clip.x / clip.w + 1.0) / 2.0, v = (1.0 - clip.y / clip.w) / 2.0;
    s.u0 = std::min(s.u0, u);
    s.u1 = std::max(s.u1, u);
    s.v0 = std::min(s.v0, v);
    s.v1 = std::max(s.v1, v);
  }
  if (s.u1 <= 0 || s.v1 <= 0 || s.u0 >= 1 || s.v0 >= 1) return;  // off screen
  area_.boxes.push_back(s);
}

void AreaBuilder::AddText(const CMeshFont* font, const char* text, const gfx::Matrix& world, double height,
                          int align) {
  if (font == nullptr) return;
  const std::optional<CMeshFont::Box> box = font->Bounds(text, align);
  if (!box) return;
  // Brings a line of kLineHeight font units to `height`, before `world` places the text.
  const auto s = static_cast<float>(height / CMeshFontGlyphTable::kLineHeight);
  Add(*box, gfx::Scaling(s, s, s) * world);
}

void AreaBuilder::AddEffectElement(Vantor::Task::ITask* task, const CDrawContext& drawnWith) {
  if (task == nullptr || area_.whole) return;
  const int type = task->GetTypeId();
  if (type < Effect::kTypeIdCircle || type > Effect::kTypeIdModel) return;
  auto* element = dynamic_cast<Effect::IEffectElement*>(task);
  if (element == nullptr || (element->drawFlags & 1) == 0 || !element->IsVisible()) return;
  const std::optional<double> reach = element->Reach(drawnWith);
  // An infinite or undefined reach is treated like an unknown one.
  if (!reach || !std::isfinite(*reach)) return Whole();
  const gfx::Vec3 centre = element->Placement();
  const auto r = static_cast<float>(*reach);
  const gfx::Matrix view = drawnWith.view != nullptr ? *drawnWith.view : gfx::Matrix::Identity();
  const gfx::Matrix projection = drawnWith.projection != nullptr ? *drawnWith.projection : gfx::Matrix::Identity();
  // Uses the element's own camera and so bypasses Add, which would apply viewProjection_.
  AddThrough({centre - gfx::Vec3{r, r, r}, centre + gfx::Vec3{r, r, r}}, view * projection);
}

std::vector<ImageBox> OntoTarget(const std::vector<ImageBox>& boxes, const Vantor::CImage* from,
                                 const Vantor::CImage* to, float dx, float dy) {
  std::vector<ImageBox> out;
  const double wf = from->GetWidth(), hf = from->GetHeight(), wt = to->GetWidth(), ht = to->GetHeight();
  for (const ImageBox& b : boxes) {
    // Clip space is two units wide, so a shift of dx is dx / 2 of the image: dx = 0.02 on a target
    // 800 wide moves a box 8 pixels left. Both images must exist, and `from` must not have a zero
    // size.
    ImageBox t{static_cast<int>(std::floor((b.x0 / wf - dx / 2.0) * wt)),
               static_cast<int>(std::floor((b.y0 / hf - dy / 2.0) * ht)),
               static_cast<int>(std::ceil((b.x1 / wf - dx / 2.0) * wt)),
               static_cast<int>(std::ceil((b.y1 / hf - dy / 2.0) * ht))};
    t = {std::max(t.x0, 0), std::max(t.y0, 0), std::min(t.x1, to->GetWidth()), std::min(t.y1, to->GetHeight())};
    if (t.x0 < t.x1 && t.y0 < t.y1) out.push_back(t);
  }
  return out;
}
