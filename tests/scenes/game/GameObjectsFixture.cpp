#include "scenes/game/GameObjectsFixture.h"

#include "scenes/game/board/CGame_EmptySphere.h"
#include "scenes/game/board/CGame_PatternedSphere.h"

namespace gametest {

void GameObjectsTest::PaintSky() {
  Vantor::CImage* main = images_->GetImage("Main");
  const int bands = 24;
  for (int i = 0; i < bands; ++i) {
    const float t = float(i) / float(bands - 1);
    const gfx::Colour c = gfx::MakeColour(255, unsigned(70 + 120 * t), unsigned(130 + 90 * t), unsigned(215 + 35 * t));
    main->FillRect(0, float(width_), float(height_) * i / bands, float(height_) * (i + 1) / bands + 1, c, 0);
  }
  // Soft puffs: stacked translucent rectangles, wider and fainter outwards.
  struct Puff { float x, y, w, h; };
  for (const Puff& p : {Puff{0.18f, 0.30f, 0.22f, 0.07f}, Puff{0.62f, 0.18f, 0.30f, 0.06f}, Puff{0.80f, 0.62f, 0.2f, 0.05f},
                        Puff{0.35f, 0.78f, 0.26f, 0.06f}}) {
    for (int k = 0; k < 6; ++k) {
      const float grow = 1.0f - k * 0.12f;
      const float cx = p.x * width_, cy = p.y * height_, hw = p.w * width_ * grow / 2, hh = p.h * height_ * grow / 2;
      main->FillRect(cx - hw, cx + hw, cy - hh, cy + hh, gfx::MakeColour(60, 255, 255, 255), 0);
    }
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
  }

  device_->SetRenderTarget(glare->GetSurface());
  for (int i = 0; i < tasks_->GetTaskCount(); ++i) {
    Vantor::Task::ITask* t = tasks_->GetTask(i);
    if (auto* e = dynamic_cast<CGame_EmptySphere*>(t)) e->DrawGlare(&draw_);
    if (auto* p = dynamic_cast<CGame_PatternedSphere*>(t)) {
      p->DrawFlash(&draw_);
      p->DrawGlare(&draw_);
    }
  }
  device_->SetRenderTarget(device_->GetBackBuffer());
  device_->SetRenderState(gfx::RenderState::StencilEnable, 0);
  back->DrawImage(0, float(width_), 0, float(height_), glare, 0, glare->GetWidth(), 0, glare->GetHeight(), 2, 1, 1.0f);
}

}  // namespace gametest
