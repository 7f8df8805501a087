#pragma once
// A game picture without the game scene: a headless device of a chosen size and sampling, the
// managers with the game's resources registered ("Main" as the application makes it), an
// environment record, the scene's task list, and stand-in objects that draw plain quads for
// every role the passes call, writing each call into a journal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModel.h"
#include "engine/graphics/CModelManager.h"
#include "engine/sound/CSoundManager.h"
#include "engine/task/CTaskManager.h"
#include "framework/app/ViewConstants.h"
#include "framework/base/CDrawContext.h"
#include "framework/base/CGameContext.h"
#include "framework/base/CUpdateContext.h"
#include "framework/effect/CEffectElement.h"
#include "framework/util/CMeshFont.h"
#include "platform/gfx/Device.h"
#include "scenes/game/GamePasses.h"
#include "scenes/game/GameResources.h"
#include "scenes/game/IGame_PassDrawable.h"
#include "GlContext.h"
#include "Pixels.h"

namespace gametest {

// An axis-aligned rectangle of the plane z = 0 drawn with the fixed pipeline in the context's
// camera; alpha blending on, so that a translucent colour shows.
inline void DrawRect(const CDrawContext* ctx, float x0, float y0, float x1, float y1, gfx::Colour colour) {
  gfx::Device* d = ctx->device;
  d->SetTransform(gfx::TransformKind::World, gfx::Matrix::Identity());
  d->SetTransform(gfx::TransformKind::View, *ctx->view);
  d->SetTransform(gfx::TransformKind::Projection, *ctx->projection);
  d->SetTexture(0, nullptr);
  d->SetRenderState(gfx::RenderState::CullMode, gfx::CullNone);
  d->SetRenderState(gfx::RenderState::AlphaBlendEnable, 1);
  d->SetRenderState(gfx::RenderState::BlendOp, gfx::BlendOpAdd);
  d->SetRenderState(gfx::RenderState::SrcBlend, gfx::BlendSrcAlpha);
  d->SetRenderState(gfx::RenderState::DestBlend, gfx::BlendInvSrcAlpha);
  d->SetStageState(0, gfx::StageState::ColourOp, gfx::OpSelectArg2);
  d->SetStageState(0, gfx::StageState::ColourArg2, gfx::ArgDiffuse);
  d->SetStageState(0, gfx::StageState::AlphaOp, gfx::OpSelectArg2);
  d->SetStageState(0, gfx::StageState::AlphaArg2, gfx::ArgDiffuse);
  const gfx::VertexPositionColour q[4] = {{x0, y1, 0, colour}, {x1, y1, 0, colour}, {x0, y0, 0, colour},
                                          {x1, y0, 0, colour}};
  d->DrawFromMemory(gfx::PrimitiveType::TriangleStrip, 2, q, gfx::VertexFormat::PositionColour);
}

struct Rect {
  float x0, y0, x1, y1;
};

// A scene object of a given type id: Draw shows `colour` over `area`; the glare, flash, shadow
// and caption roles draw white over their own areas (an empty area draws nothing).
class StandIn : public Vantor::Task::ITask, public IGame_PassDrawable {
public:
  StandIn(int typeId, std::string name, std::vector<std::string>* journal)
      : ITask(Vantor::Task::ITaskCreateInfo{}), typeId_(typeId), name_(std::move(name)), journal_(journal) {}
  void Update(void*) override {}
  void Draw(void* ctx) override { Role("Draw", static_cast<const CDrawContext*>(ctx), area, colour); }
  int GetTypeId() override { return typeId_; }
  void DrawGlare(const CDrawContext* ctx) override { Role("Glare", ctx, glare, 0xFFFFFFFF); }
  void DrawFlash(const CDrawContext* ctx) override { Role("Flash", ctx, flash, 0xFFFFFFFF); }
  void DrawShadow(const CDrawContext* ctx) override { Role("Shadow", ctx, shadow, 0xFFFFFFFF); }
  void DrawCaption(const CDrawContext* ctx) override { Role("Caption", ctx, caption, captionColour); }

  Rect area{0, 0, 0, 0}, glare{0, 0, 0, 0}, flash{0, 0, 0, 0}, shadow{0, 0, 0, 0}, caption{0, 0, 0, 0};
  gfx::Colour colour = 0xFFFFFFFF;
  gfx::Colour captionColour = 0xFFFFFFFF;

private:
  void Role(const char* role, const CDrawContext* ctx, const Rect& r, gfx::Colour c) {
    if (journal_ != nullptr) journal_->push_back(std::string(role) + ":" + name_);
    if (r.x1 > r.x0 && r.y1 > r.y0) DrawRect(ctx, r.x0, r.y0, r.x1, r.y1, c);
  }
  int typeId_;
  std::string name_;
  std::vector<std::string>* journal_;
};

// An effect element of a given type id (100 to 104) with drawFlags; Draw shows an opaque left
// half and a translucent (alpha 100) right half of `area`.
class StandInElement : public Effect::IEffectElement {
public:
  StandInElement(int typeId, int drawFlags, Rect area)
      : IEffectElement({0, 0, 0}, Info(drawFlags), 0, 10, 0), typeId_(typeId), area_(area) {}
  void Draw(void* ctx) override {
    const auto* c = static_cast<const CDrawContext*>(ctx);
    const float mid = (area_.x0 + area_.x1) / 2;
    DrawRect(c, area_.x0, area_.y0, mid, area_.y1, 0xFFFFFF00);
    DrawRect(c, mid, area_.y0, area_.x1, area_.y1, 0x64FFFF00);
  }
  int GetTypeId() override { return typeId_; }

private:
  static Effect::IEffectElementCreateInfo Info(int flags) {
    Effect::IEffectElementCreateInfo info;
    info.drawFlags = flags;
    return info;
  }
  int typeId_;
  Rect area_;
};

class GamePicture {
public:
  GamePicture(int width, int height, int samples) {
    if (!gl_.Ok()) return;
    device_ = gfx::Device::Create({width, height, samples});
    if (device_ == nullptr) return;
    Vantor::CImage::SetDevice(device_.get());
    Vantor::CFont::SetDevice(device_.get());
    Vantor::CModel::SetDevice(device_.get());
    Vantor::CEffect::SetDevice(device_.get());
    images_.CreateBackBuffer("back buffer");
    images_.CreatePlane(width, height, "Main", true);
    game_.aspectRatio = static_cast<float>(width) / static_cast<float>(height);
    game_.resolutionWidth = width;
    game_.resolutionHeight = height;
    game_.cloudTextureWidth = 512;
    game_.cloudTextureHeight = 512;
    update_.device = device_.get();
    update_.imageManager = &images_;
    update_.modelManager = &models_;
    update_.effectManager = &effects_;
    update_.soundManager = &sounds_;
    update_.taskManager = &tasks_;
    update_.gameContext = &game_;
    GameScene::LoadResources(&update_);
    meshFont_ = std::make_unique<CMeshFont>(&models_);
    draw_.device = device_.get();
    draw_.imageManager = &images_;
    draw_.modelManager = &models_;
    draw_.effectManager = &effects_;
    draw_.taskManager = &tasks_;
    draw_.gameContext = &game_;
    draw_.meshFont = meshFont_.get();
  }
  ~GamePicture() {
    if (device_ == nullptr) return;
    meshFont_.reset();
    GameScene::ReleaseResources(&update_, nullptr);
    images_.RemoveImage("Main");
    images_.RemoveImage("back buffer");
    Vantor::CImage::SetDevice(nullptr);
    Vantor::CFont::SetDevice(nullptr);
    Vantor::CModel::SetDevice(nullptr);
    Vantor::CEffect::SetDevice(nullptr);
  }
  bool Ok() const { return device_ != nullptr; }

  template <class T, class... A>
  T* Add(A&&... args) {
    auto* t = new T(std::forward<A>(args)...);
    tasks_.AddTask(t);
    return t;
  }
  bool Draw(CCloudScene* cloud = nullptr) { return GameScene::DrawGamePicture(&draw_, cloud); }
  testsupport::PixelView Screen() { return testsupport::PixelView(*device_, *device_->GetBackBuffer()); }
  testsupport::PixelView Image(const char* name) {
    return testsupport::PixelView(*device_, *images_.GetImage(name)->GetSurface());
  }
  // Screen pixel of a point of the plane z = 0.
  std::pair<int, int> ToPixel(float x, float y) const {
    const double h = kViewHalfHeight, w = kViewHalfHeight * game_.aspectRatio;
    return {static_cast<int>((x / w + 1) * game_.resolutionWidth / 2),
            static_cast<int>((1 - y / h) * game_.resolutionHeight / 2)};
  }

  testsupport::GlContext gl_;
  std::unique_ptr<gfx::Device> device_;
  Vantor::CImageManager images_;
  Vantor::CModelManager models_;
  Vantor::CEffectManager effects_;
  Vantor::CSoundManager sounds_;
  std::unique_ptr<CMeshFont> meshFont_;
  CTaskManager tasks_;
  CGameContext game_;
  CUpdateContext update_;
  CDrawContext draw_;
};

}  // namespace gametest
