#pragma once
// The title's resources: registered with the managers when the scene starts, removed when it
// ends, and looked up by name wherever they are drawn (TitleNames.h).
#include <memory>

#include "framework/base/CUpdateContext.h"

class CCloudScene;

namespace Title {

// Images and render targets, models, effects and the sound, in that order.
void LoadResources(const CUpdateContext* ctx);
// Models, images, effects, then the sound; then the cloud background's resources, and the
// background itself is deleted.
void ReleaseResources(const CUpdateContext* ctx, std::unique_ptr<CCloudScene>& cloud);
// A new cloud background in the context's task list with the title's state file
// (AD_CloudScene_SceneFile_Title, written with the defaults when missing), run ahead by the
// title's start-skip count of task-list updates so that it starts in motion.
void InitCloudScene(const CUpdateContext* ctx, std::unique_ptr<CCloudScene>& cloud);

}  // namespace Title
