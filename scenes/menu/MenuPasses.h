#pragma once
// The menu's resources and its drawing, a fixed sequence of passes over the scene's task list:
//   background  the cloud background into "Main", copied over the back buffer, then blurred
//               into "blur_0" (which the bars show through their surface);
//   objects     bars and plates with the menu camera; captions, records texts and pictures
//               marking the stencil; the effect elements with the fixed scene camera
//               (MenuStates.h); the same shapes and the marked elements into "shadow_0"; the
//               bars' glare into "glare_0";
//   compose     "glare_0" blurred and added where the stencil is 0; "shadow_0" blurred, coloured
//               blue and laid, shifted, where the stencil is still 0.
// The blurs and the laying work only over where the layers hold content, and the background's
// blur only under the bars (MenuLayerAreas.h).
#include <memory>

#include "framework/base/CDrawContext.h"
#include "framework/base/CUpdateContext.h"
#include "platform/gfx/Math.h"

class CCloudScene;
class CMenu_Camera2;
namespace Vantor {
class CImage;
}

namespace Menu {

void LoadResources(const CUpdateContext* ctx);
void ReleaseResources(const CUpdateContext* ctx, std::unique_ptr<CCloudScene>& cloud);
// The background with the menu's state file, run 900 task-list updates ahead, then the camera.
void InitCloudScene(const CUpdateContext* ctx, std::unique_ptr<CCloudScene>& cloud);

// The view and projection of the menu camera's matrix (eye, look-at and up of the fixed camera
// transformed by it).
struct MenuView {
  gfx::Matrix view;
  gfx::Matrix projection;
};
MenuView ViewFromCamera(const gfx::Matrix& camera, float aspect);
float AspectOf(const CGameContext* gameContext);

// The whole frame with the camera's matrix; a failed clear of the back buffer skips it.
void RenderFrame(const CDrawContext* ctx, CCloudScene* cloud, const gfx::Matrix& camera);

}  // namespace Menu
