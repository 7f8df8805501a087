#pragma once
// Where the game's screen-space layers hold content. The glare image ("glare_0") receives only
// the glare and flash draws of the board, plates and bars, the shadow image ("shadow_0") only the
// silhouettes of panels, bar captions and flagged effect elements, and "blur_0" is read only
// under the bars. The passes blur and lay these layers over the boxes found here (each grown by
// what the blurs after it reach), not over the whole image: outside them the layers are empty,
// or unread, so the picture stays the same.
//
// The boxes come from the objects in the context's task list, by task type id as the passes
// draw them: the game's own classes give their world bounds; any other object of a drawn type
// (or an effect element casting a shadow) makes the area the whole image.
#include <vector>

#include "framework/base/CDrawContext.h"
#include "scenes/common/LayerArea.h"

namespace GameScene {

// What the board, bar and effect passes put into the glare image, the shadow image, and where
// the bars read "blur_0".
LayerArea GlareArea(const CDrawContext* dc);
LayerArea ShadowArea(const CDrawContext* dc);
LayerArea BlurReadArea(const CDrawContext* dc);

}  // namespace GameScene
