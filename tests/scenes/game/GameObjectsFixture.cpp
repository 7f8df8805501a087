/*
 * Paints a frame of the game scene for tests by calling the objects' draw methods directly.
 * PaintSky fills the image Main; ComposeFrame only reads it, so the sky has to be painted first to
 * appear. ComposeFrame copies Main to the back buffer, draws the scene objects over it in a fixed
 * order, collects their glare in a separate image and lays that over the finished picture.
 */
#include "scenes/game/GameObjectsFixture.h"

#include "scenes/game/board/CGame_EmptySphere.h"
#include "scenes/game/bar/CGame_Bar.h"
#include "scenes/game/board/CGame_PatternedSphere.h"
#include "scenes/game/panel/CGame_PlayerInfo.h"

namespace gametest {

void GameObjectsTest::PaintSky() {
  Vantor::CImage* main = images_->GetImage("Main");
  const int bands = 24;
  for (int i = 0; i < bands; ++i) {
    // Dividing by bands - 1 lets the last band reach t = 1: the colour runs from (70, 130, 215) at
    // the top to (190, 220, 250) at the bottom.
    const float t = float(i) / float(bands - 1);
    const gfx::Colour c = gfx::MakeColour(255, unsigned(70 + 120 * t), unsigned(130 + 90 * t), unsigned(215 + 35 * t));
    // Each band reaches one pixel into the next, so fractional edges leave no gap. At a height of
    // 480, band 0 covers 0 to 21 and band 1 starts at 20.
    main->FillRect(0, float(width_), float(height_) * i / bands, float(height_) * (i + 1) / bands + 1, c, 0);
  }
  // Cloud puffs from the game's own cloud images.
  Vantor::CImage* puffs[2] = {images_->GetImage("cloud_parts_01"), images_->GetImage("cloud_parts_02")};
  struct Puff { int image; float x, y, w, h; };
  for (const Puff& p : {Puff{0, 0.02f, 0.08f, 0.34f, 0.30f}, Puff{1, 0.55f, 0.02f, 0.42f, 0.30f},
                        Puff{0, 0.70f, 0.50f, 0.32f, 0.28f}, Puff{1, 0.10f, 0.62f, 0.40f, 0.32f},
                        Puff{0, 0.38f, 0.36f, 0.26f, 0.22f}}) {
    Vantor::CImage* puff = puffs[p.image];
    if (puff == nullptr) continue;
    // Puffs are placed in fractions of the frame and scale with it: at a width of 640 the first
    // spans x from 12.8 to 230.4.
    main->DrawImage(p.x * width_, (p.x + p.w) * width_, p.y * height_, (p.y + p.h) * height_, puff, 0,
                    puff->GetWidth(), 0, puff->GetHeight(), 2, 0, 0.85f);
  }
}

void GameObjectsTest::ComposeFrame() {
  Vantor::CImage* back = BackBuffer();
  Vantor::CImage* main = images_->GetImage("Main");
  Vantor::CImage* glare = images_->GetImage("glare_0");
  device_->SetRenderTarget(device_->GetBackBuffer());
  device_->Clear(gfx::ClearTarget | gfx::ClearDepth | gfx::ClearStencil, 0xFF000000, 1.0f, 0);
  back->DrawImage(0, float(width_), 0, float(height_), main, 0, main->GetWidth(), 0, main->GetHeight(), 2, 0, 1.0f);
  glare->Clear(0);
  // Filled from Main alone, so it holds the sky without any of the objects drawn below.
  Vantor::CImage* blur = images_->GetImage("blur_0");
  blur->DrawImage(0, float(blur->GetWidth()), 0, float(blur->GetHeight()), main, 0, main->GetWidth(), 0,
                  main->GetHeight(), 2, 4, 1.0f);

  device_->SetTransform(gfx::TransformKind::View, view_);
  device_->SetTransform(gfx::TransformKind::Projection, projection_);
  device_->SetRenderState(gfx::RenderState::ZEnable, 1);
  device_->SetRenderState(gfx::RenderState::ZWriteEnable, 1);
  for (int i = 0; i < tasks_->GetTaskCount(); ++i) {
    Vantor::Task::ITask* t = tasks_->GetTask(i);
    if (auto* e = dynamic_cast<CGame_EmptySphere*>(t)) e->Draw(&draw_);
    if (auto* p = dynamic_cast<CGame_PatternedSphere*>(t)) {
      p->Draw(&draw_);
      p->DrawFlash(&draw_);
    }
    if (auto* plate = dynamic_cast<CGame_PlayerInfo_Plate*>(t)) plate->Draw(&draw_);
  }
  // A second walk over the tasks, so panels come after all spheres and plates whatever their order
  // in the manager.
  for (int i = 0; i < tasks_->GetTaskCount(); ++i)
    if (auto* panel = dynamic_cast<CGame_PlayerInfo*>(tasks_->GetTask(i))) panel->Draw(&draw_);
  // Keeps any stencil test left on by the draws above from cutting into the bars and captions.
  device_->SetRenderState(gfx::RenderState::StencilEnable, 0);
  for (int i = 0; i < tasks_->GetTaskCount(); ++i)
    if (auto* bar = dynamic_cast<CGame_Bar*>(tasks_->GetTask(i))) {
      bar->Draw(&draw_);
      bar->DrawCaption(&draw_);
    }

  device_->SetRenderTarget(glare->GetSurface());
  for (int i = 0; i < tasks_->GetTaskCount(); ++i) {
    Vantor::Task::ITask* t = tasks_->GetTask(i);
    if (auto* e = dynamic_cast<CGame_EmptySphere*>(t)) e->DrawGlare(&draw_);
    if (auto* p = dynamic_cast<CGame_PatternedSphere*>(t)) {
      p->DrawFlash(&draw_);
      p->DrawGlare(&draw_);
    }
    if (auto* plate = dynamic_cast<CGame_PlayerInfo_Plate*>(t)) plate->DrawGlare(&draw_);
    if (auto* bar = dynamic_cast<CGame_Bar*>(t)) bar->DrawGlare(&draw_);
  }
  // A soft glow: the glare halved twice and stretched back over the screen.
  device_->SetRenderTarget(device_->GetBackBuffer());
  device_->SetRenderState(gfx::RenderState::StencilEnable, 0);
  Vantor::CImage* half = images_->GetImage("glare_half");
  Vantor::CImage* quarter = images_->GetImage("glare_quarter");
  // From 256 to 128 to 64 pixels a side: one pixel of the quarter image stands for a 4 by 4 block
  // of glare, which spreads the light when stretched.
  half->DrawImage(0, 128, 0, 128, glare, 0, 256, 0, 256, 2, 4, 1.0f);
  quarter->DrawImage(0, 64, 0, 64, half, 0, 128, 0, 128, 2, 4, 1.0f);
  back->DrawImage(0, float(width_), 0, float(height_), quarter, 0, 64, 0, 64, 2, 1, 1.0f);
}

}  // namespace gametest
