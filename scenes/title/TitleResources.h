#pragma once
// The title's resources: registered with the managers when the scene starts, removed when it
// ends, and looked up by name wherever they are drawn (TitleNames.h).
#include "framework/base/CUpdateContext.h"

namespace Title {

// Images and render targets, models, effects and the sound, in that order.
void LoadResources(const CUpdateContext* ctx);
// Models, images, effects, then the sound.
void ReleaseResources(const CUpdateContext* ctx);
// The background behind the title.
void InitCloudScene(const CUpdateContext* ctx);

}  // namespace Title
