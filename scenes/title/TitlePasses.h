#pragma once
// The title's drawing, a fixed sequence of passes over the scene's task list (each object is
// drawn by the pass that picks its type id; the list is never drawn as a whole):
//   background  the cloud background into "Main", copied over the back buffer;
//   plates      every plate (type 7), textured with "Main";
//   logos       every logo (type 8), marking the stencil where it is drawn;
//   masks       the logos' glare masks into "glare_0";
//   glows       the logos in the glow colour into "shadow_0";
//   effects     the effect elements (types 100 to 104); those with mark bit 0 set also mark the
//               stencil and feed "shadow_0";
//   compose     "glare_0" blurred and added over the screen; "shadow_0" blurred, coloured blue
//               and laid only where the stencil is still 0 (no logo, no marked element).
// Every pass sets the device states it relies on, and a pass whose target, effect or model is
// missing draws nothing. RenderFrame draws these passes with each image's drawing gathered (the
// masks, the glows and both blurs before anything is drawn into the back buffer, which is then
// visited once), which gives the same picture with fewer changes of render target.
#include <functional>

#include "framework/base/CDrawContext.h"

class CCloudScene;

namespace Vantor {
class CImage;
}

namespace Title {

// The parts of RenderFrame's work, in the order it does them: the background (into "Main"); the
// glare masks; the glows with the marked effects; the blurs and the glow's colour; the clear of
// the back buffer with the background laid over it; the plates; the logos; the effects on the
// screen; the glare and the glow laid over the screen.
enum class FramePass { Clears, Background, Plates, Logos, Effects, Masks, Glows, Blurs, Compose };
// Called after each part (benchmarks time the parts with it).
using PassObserver = std::function<void(FramePass)>;

// The whole frame; a failed clear of the back buffer skips what is still to be drawn into it.
void RenderFrame(const CDrawContext* ctx, CCloudScene* cloud, const PassObserver& afterPass = {});

// The background into `target` ("Main"), and `target` over the whole back buffer; each keeps the
// render target. Without a background (or a target) they draw nothing.
void DrawCloudScene(const CDrawContext* ctx, Vantor::CImage* target, CCloudScene* cloud);
void LayCloudScene(const CDrawContext* ctx, Vantor::CImage* target, CCloudScene* cloud);
void DrawPlates(const CDrawContext* ctx, Vantor::CImage* target);
void DrawLogos(const CDrawContext* ctx, Vantor::CImage* target);
void DrawLogoMasks(const CDrawContext* ctx, Vantor::CImage* target);
void DrawLogoGlows(const CDrawContext* ctx, Vantor::CImage* target);
void DrawEffects(const CDrawContext* ctx, Vantor::CImage* screen, Vantor::CImage* glow);
void ComposeScreen(const CDrawContext* ctx, Vantor::CImage* screen, Vantor::CImage* glare0, Vantor::CImage* glare1,
                   Vantor::CImage* shadow0, Vantor::CImage* shadow1);

}  // namespace Title
