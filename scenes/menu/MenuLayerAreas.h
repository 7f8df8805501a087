#pragma once
// Where the menu's screen-space layers hold content, seen through the frame's camera: the glare
// image ("glare_0") receives the glare of the bars under the cursor, the shadow image
// ("shadow_0") the bars' captions and pictures, the records board and the flagged effect
// elements, and "blur_0" is read only under the bars. The passes blur and lay the layers over
// these boxes (grown by what the blurs after them reach), not over the whole image.
#include "framework/base/CDrawContext.h"
#include "platform/gfx/Math.h"
#include "scenes/common/LayerArea.h"

namespace Menu {

LayerArea GlareArea(const CDrawContext* dc, const gfx::Matrix& viewProjection);
// `effects` carries the camera the effect elements are drawn with.
LayerArea ShadowArea(const CDrawContext* dc, const gfx::Matrix& viewProjection, const CDrawContext& effects);
LayerArea BlurReadArea(const CDrawContext* dc, const gfx::Matrix& viewProjection);

}  // namespace Menu
