#pragma once
// The game scene's drawing passes. The scene's render calls them in this order, each with the
// scene's draw context (its task list and mesh font put in) and the images it works on:
//
//   0 DrawBeadBackHalves  every bead's far half into its cell of "cube_back", for the glare of
//                     pass 3 and the front of pass 5 (first: it reads nothing the other passes
//                     draw, so the renderer works on it while this thread goes on)
//   1 DrawCloudScene  the cloud background's own images, "Main" cleared and the background
//                     drawn into it
//   2 BlurMain        "Main" blurred into "blur_0" (the bars' background)
//   3 DrawLayers      the panels' and captions' silhouettes and the flagged effect elements
//                     into "shadow_0", the beads', plates' and bars' glare into "glare_0"
//   4 BlurLayers      the glare blurred, the shadow blurred and tinted
//   5 DrawObjects     the back buffer cleared and "Main" copied onto it; into it the spheres,
//                     plates and panels (panels mark the stencil), the game bars (captions
//                     mark it), then the effect elements (flagged ones mark the stencil)
//   6 ComposeLayers   the glare added, then the shadow laid, where the stencil is unmarked
//
// The software renderer finishes the queued work of a render target whenever another one takes
// its place, so the passes visit each image once, as far as what they read allows: the layers
// and their blurs read nothing of the back buffer, so it is visited once, from its clear to the
// layers laid over it.
// DrawGamePicture does the whole frame as the scene's render does before its hint overlay: the
// clears, then the seven passes. Objects are found by task type id in the context's task list,
// in list order; their extra image roles are called through GamePassRoles.h. A missing effect or image
// skips the draws that need it (one log line per name), never the frame.
#include <vector>

#include "framework/base/CDrawContext.h"
#include "platform/gfx/Types.h"
#include "scenes/common/BlurAndShadow.h"
#include "scenes/common/LayerArea.h"

namespace Vantor {
class CImage;
}

namespace GameScene {

// Task type ids the passes draw.
constexpr int kTypeIdEmptySphere = 112;
constexpr int kTypeIdPatternedSphere = 113;
constexpr int kTypeIdPlayerInfo = 116;
constexpr int kTypeIdPlayerInfoPlate = 117;
constexpr int kTypeIdGameBar = 118;

// The colour the scene clears the back buffer to, and "Main" to, before the passes.
constexpr gfx::Colour kBackBufferClear = 0xFF800000;
constexpr gfx::Colour kMainClear = 0xFF004000;

// Shadow tint and the dispersions of the blurs.
constexpr float kShadowTint[4] = {13 / 255.0f, 101 / 255.0f, 215 / 255.0f, 1.0f};
constexpr int kMainDispersion = 4;
constexpr int kGlareDispersion = 4;
constexpr int kShadowDispersion = 2;

void DrawBeadBackHalves(const CDrawContext* dc);
// False when "Main" is missing or cannot be cleared.
bool DrawCloudScene(const CDrawContext* dc, CCloudScene* cloudScene, Vantor::CImage* main);
void BlurMain(const CDrawContext* dc, Vantor::CImage* blur0, Vantor::CImage* blur1, Vantor::CImage* main);
// A missing image skips what would be drawn into it.
void DrawLayers(const CDrawContext* dc, Vantor::CImage* shadow0, Vantor::CImage* glare0);
// False, with nothing drawn into the back buffer, when it is missing or cannot be cleared; a
// null `main` leaves the back buffer only cleared.
bool DrawObjects(const CDrawContext* dc, Vantor::CImage* backBuffer, Vantor::CImage* main);
// Where the glare and the shadow lie in "glare_0" and "shadow_0" (their pixels), grown by what
// their blurs spread them: found once a frame, for passes 4 and 6.
struct LayerBoxes {
  BlurBoxes glare, shadow;
};
LayerBoxes FindLayerBoxes(const CDrawContext* dc, const Vantor::CImage* glare0, const Vantor::CImage* shadow0);
// Returns the image that holds the tinted shadow ("shadow_0" or "shadow_1"; null: no shadow),
// which ComposeLayers lays.
Vantor::CImage* BlurLayers(const CDrawContext* dc, const LayerBoxes& layers, Vantor::CImage* glare0,
                           Vantor::CImage* glare1, Vantor::CImage* shadow0, Vantor::CImage* shadow1);
void ComposeLayers(const CDrawContext* dc, const LayerBoxes& layers, Vantor::CImage* backBuffer,
                   Vantor::CImage* glare0, Vantor::CImage* glare1, Vantor::CImage* shadow);

// The frame: "blur_0", "shadow_0" and "glare_0" start from 0 ("shadow_0" cleared by pass 3 as it
// first draws into it, the others before the passes), "shadow_1" and "glare_1" are written
// whole by the blurs, and the beads clear their cells of "cube_back" as they fill them; then
// passes 0 to 6 with the images by name (image 0 is the back buffer, which pass 5 clears; pass
// 1 clears "Main"). dc carries the scene's task list and mesh font. False, with nothing drawn
// after the failed clear, when a device clear fails or the back buffer or "Main" is missing.
bool DrawGamePicture(const CDrawContext* dc, CCloudScene* cloudScene);

}  // namespace GameScene
