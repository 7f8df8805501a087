#pragma once
// The game scene's drawing passes. The scene's render calls them in this order, each with the
// scene's draw context (its task list and mesh font put in) and the images it works on:
//
//   1 DrawCloudScene  the cloud background into "Main", then "Main" onto the back buffer
//   2 BlurMain        "Main" blurred into "blur_0" (the bars' background)
//   3 DrawBoardPass   spheres, plates and panels; panels mark the stencil; shadow and glare
//   4 DrawBarPass     game bars; captions mark the stencil; shadow and glare
//   5 DrawEffectPass  effect elements; flagged ones mark the stencil and cast a shadow
//   6 ComposeGlare    the blurred glare added where the stencil is unmarked
//   7 ComposeShadow   the blurred, tinted shadow laid where the stencil is unmarked
//
// DrawGamePicture does the whole frame as the scene's render does before its hint overlay: the
// clears, then the seven passes. Objects are found by task type id in the context's task list,
// in list order; their extra image roles are called through GamePassRoles.h. A missing effect or image
// skips the draws that need it (one log line per name), never the frame.
#include "framework/base/CDrawContext.h"
#include "platform/gfx/Types.h"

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

void DrawCloudScene(const CDrawContext* dc, CCloudScene* cloudScene, Vantor::CImage* main,
                    Vantor::CImage* backBuffer);
void BlurMain(const CDrawContext* dc, Vantor::CImage* blur0, Vantor::CImage* blur1, Vantor::CImage* main);
void DrawBoardPass(const CDrawContext* dc, Vantor::CImage* backBuffer, Vantor::CImage* shadow0,
                   Vantor::CImage* glare0);
void DrawBarPass(const CDrawContext* dc, Vantor::CImage* backBuffer, Vantor::CImage* shadow0, Vantor::CImage* glare0);
void DrawEffectPass(const CDrawContext* dc, Vantor::CImage* backBuffer, Vantor::CImage* shadow0);
void ComposeGlare(const CDrawContext* dc, Vantor::CImage* backBuffer, Vantor::CImage* glare0, Vantor::CImage* glare1);
void ComposeShadow(const CDrawContext* dc, Vantor::CImage* backBuffer, Vantor::CImage* shadow0,
                   Vantor::CImage* shadow1);

// The frame: clears "cube_back", "blur_0", "shadow_0", "shadow_1", "glare_0" and "glare_1" to 0,
// the back buffer (colour, depth, stencil) and "Main" (colour, depth), then passes 1 to 7 with
// the images by name (image 0 is the back buffer). dc carries the scene's task list and mesh
// font. False, with nothing drawn after the clears, when a device clear fails or the back
// buffer or "Main" is missing.
bool DrawGamePicture(const CDrawContext* dc, CCloudScene* cloudScene);

}  // namespace GameScene
