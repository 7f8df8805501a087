#pragma once
// A headless device with the game scene's resources registered under their names, a task list
// and update and draw contexts with the scenes' common camera, for the board's objects (spheres,
// controllers, panels, plates, bars). ComposeFrame draws a frame of them simply: a sky picture
// in "Main" copied to the back buffer, then the objects' passes in list order, then their glare
// added on top.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModel.h"
#include "engine/graphics/CModelManager.h"
#include "engine/math/Vec2d.h"
#include "engine/task/CTaskManager.h"
#include "framework/app/ViewConstants.h"
#include "framework/base/CDrawContext.h"
#include "framework/base/CUpdateContext.h"
#include "framework/util/CMeshFont.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/ImageFile.h"
#include "scenes/game/board/CGame_PatternedSphere.h"
#include "support/GlContext.h"
#include "support/Pixels.h"

namespace gametest {

class GameObjectsTest : public ::testing::Test {
protected:
  explicit GameObjectsTest(int width = 640, int height = 480) : width_(width), height_(height) {}

  void SetUp() override {
    ASSERT_TRUE(gl_.Ok()) << gl_.Error();
    device_ = gfx::Device::Create({width_, height_, 0});
    ASSERT_NE(device_, nullptr);
    Vantor::CImage::SetDevice(device_.get());
    Vantor::CModel::SetDevice(device_.get());
    Vantor::CEffect::SetDevice(device_.get());
    images_ = std::make_unique<Vantor::CImageManager>();
    models_ = std::make_unique<Vantor::CModelManager>();
    effects_ = std::make_unique<Vantor::CEffectManager>();
    tasks_ = std::make_unique<CTaskManager>();

    images_->CreateBackBuffer("BackBuffer");
    images_->CreatePlane(width_, height_, "Main", false);
    for (const auto& [name, size] : {std::pair{"blur_0", 256}, {"blur_1", 256}, {"glare_0", 256}, {"glare_1", 256},
                                     {"glare_half", 128}, {"glare_quarter", 64}})
      images_->CreatePlane(size, size, name, false);
    images_->CreatePlane(CGame_PatternedSphere::kBackWidth, CGame_PatternedSphere::kBackHeight, "cube_back", false);
    for (const char* name : {"hibiscus_illust_border2", "sunflower_illust_border2", "cloud_parts_01", "cloud_parts_02"})
      images_->CreateFromFile(std::string("images\\") + name + ".png", name);
    for (const auto& [file, name] :
         {std::pair{"Game_Bar", "Game_Bar"}, {"Game_Bar_Caption", "Game_Bar_Caption"},
          {"Game_Bar_Glare", "Game_Bar_Glare"}, {"GameMain_EmptySphere", "GameMain_EmptySphere"},
          {"GameMain_EmptySphere_Glare", "GameMain_EmptySphere_Glare"},
          {"GameMain_PatternedSphere", "GameMain_PatternedSphere"}, {"Game_PlayerInfo_Plate", "PlayerInfo_Plate"},
          {"MeshFont", "MeshFont"}})
      effects_->CreateEffect(std::string("materials\\") + file + ".obj", name, 1);
    for (const auto& [file, name] :
         {std::pair{"menu_button_return", "bar_return"}, {"sphere", "sphere"}, {"sphere_uzu", "patterned_sphere"},
          {"sphere_for_hittest", "sphere_for_hittest"}, {"game_info_plate", "info_plate"}})
      models_->CreateModel(std::string("models\\") + file + ".x", name);

    view_ = gfx::LookAtLH({0, 0, kViewCameraZ}, {0, 0, 0}, {0, 1, 0});
    projection_ = gfx::PerspectiveFovLH(kViewFovY, float(width_) / float(height_), kViewNearZ, kViewFarZ);
    update_.device = device_.get();
    update_.imageManager = images_.get();
    update_.modelManager = models_.get();
    update_.effectManager = effects_.get();
    update_.taskManager = tasks_.get();
    update_.view = &view_;
    update_.projection = &projection_;
    draw_.device = device_.get();
    draw_.imageManager = images_.get();
    draw_.modelManager = models_.get();
    draw_.effectManager = effects_.get();
    draw_.taskManager = tasks_.get();
    draw_.view = &view_;
    draw_.projection = &projection_;
  }

  void TearDown() override {
    tasks_.reset();
    meshFont_.reset();
    effects_.reset();
    models_.reset();
    images_.reset();
    Vantor::CImage::SetDevice(nullptr);
    Vantor::CModel::SetDevice(nullptr);
    Vantor::CEffect::SetDevice(nullptr);
  }

  // The mesh font, made on first use (it loads 82 glyph models).
  CMeshFont* MeshFont() {
    if (!meshFont_) {
      meshFont_ = std::make_unique<CMeshFont>(models_.get());
      draw_.meshFont = meshFont_.get();
    }
    return meshFont_.get();
  }

  void UpdateTasks(int passes = 1) {
    for (int i = 0; i < passes; ++i) tasks_->Update(&update_);
  }

  // The first task of each kind in list order, typed.
  template <class T>
  T* Find() {
    for (int i = 0; i < tasks_->GetTaskCount(); ++i)
      if (auto* t = dynamic_cast<T*>(tasks_->GetTask(i)); t != nullptr && !t->IsKilled()) return t;
    return nullptr;
  }
  template <class T>
  int Count() {
    int n = 0;
    for (int i = 0; i < tasks_->GetTaskCount(); ++i)
      if (dynamic_cast<T*>(tasks_->GetTask(i)) != nullptr && !tasks_->GetTask(i)->IsKilled()) ++n;
    return n;
  }

  // Where a world point lands on the back buffer, in pixels.
  Vantor::Vec2d ToPixels(const gfx::Vec3& p) const {
    const gfx::Vec3 ndc = gfx::TransformCoord(p, view_ * projection_);
    return {(ndc.x + 1.0) / 2.0 * width_, (1.0 - ndc.y) / 2.0 * height_};
  }

  Vantor::CImage* BackBuffer() { return images_->GetImageByIndex(0); }
  testsupport::PixelView Pixels() { return testsupport::PixelView(*device_, *device_->GetBackBuffer()); }
  gfx::ImageData Frame() {
    testsupport::PixelView p = Pixels();
    return gfx::ImageData{p.Width(), p.Height(), p.Data()};
  }

  // A sky picture in "Main": a vertical gradient with a few soft cloud puffs.
  void PaintSky();
  // The frame: "Main" on the back buffer, the objects' passes, their glare added on top.
  void ComposeFrame();

  int width_, height_;
  testsupport::GlContext gl_;
  std::unique_ptr<gfx::Device> device_;
  std::unique_ptr<Vantor::CImageManager> images_;
  std::unique_ptr<Vantor::CModelManager> models_;
  std::unique_ptr<Vantor::CEffectManager> effects_;
  std::unique_ptr<CMeshFont> meshFont_;
  std::unique_ptr<CTaskManager> tasks_;
  gfx::Matrix view_, projection_;
  CUpdateContext update_;
  CDrawContext draw_;
};

}  // namespace gametest
