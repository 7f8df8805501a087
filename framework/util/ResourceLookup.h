#pragma once
// Lookups of named resources for drawing code. Each returns what the manager holds under the
// name, or null; a name that is missing writes one line to the log the first time it is asked
// for (per kind and name, until ForgetMissingResources), so a file that failed to load shows
// once in "log.txt" rather than once per frame. The managers' own debug lines are unchanged.
// Main thread only.
#include <string>

namespace Vantor {
class CEffect;
class CImage;
class CImageManager;
class CModel;
class CModelManager;
class CEffectManager;
}  // namespace Vantor

// An image counts as missing also when it has no texture (a file that did not load).
Vantor::CImage* FindImageOrReport(Vantor::CImageManager* manager, const std::string& name);
Vantor::CModel* FindModelOrReport(Vantor::CModelManager* manager, const std::string& name);
// An effect counts as missing also when its file gave no programs.
Vantor::CEffect* FindEffectOrReport(Vantor::CEffectManager* manager, const std::string& name);

// Names reported so far are forgotten: a scene calls this when it starts, so that each run of
// it reports what it misses.
void ForgetMissingResources();
