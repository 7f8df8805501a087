/*
 * Start builds what a cloud scene needs and passes it to the update and draw contexts as plain
 * pointers, while the fixture stays the owner. A test then gives the scene its parameters, moves
 * the tasks on with Ticks and renders into the target image with Draw. TearDown takes it all apart
 * and leaves the fixture ready for another Start, so one test can compare frames of several
 * set-ups.
 */
#pragma once
// A headless device with the engine's managers, a task list and a cloud background made from
// the game's data folder, for drawing tests of the background.
#include <gtest/gtest.h>

#include <memory>

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModel.h"
#include "engine/graphics/CModelManager.h"
#include "engine/task/CTaskManager.h"
#include "framework/base/CDrawContext.h"
#include "framework/base/CGameContext.h"
#include "framework/base/CUpdateContext.h"
#include "framework/clouds/CCloudScene.h"
#include "platform/gfx/Device.h"
#include "platform/os/Random.h"
#include "support/GlContext.h"

namespace testsupport {

class CloudFixture : public ::testing::Test {
protected:
  void Start(int width, int height, int cloudTexture = 128) {
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    device = gfx::Device::Create({width, height, 0});
    ASSERT_NE(device, nullptr);
    // The device is set for the whole class and not per object, so it is in place before the
    // managers are made and cleared again in TearDown.
    Vantor::CImage::SetDevice(device.get());
    Vantor::CModel::SetDevice(device.get());
    Vantor::CEffect::SetDevice(device.get());
    images = std::make_unique<Vantor::CImageManager>();
    models = std::make_unique<Vantor::CModelManager>();
    effects = std::make_unique<Vantor::CEffectManager>();
    tasks = std::make_unique<CTaskManager>();
    game.aspectRatio = static_cast<float>(width) / height;
    game.cloudTextureWidth = cloudTexture;
    game.cloudTextureHeight = cloudTexture;
    update.device = device.get();
    update.imageManager = images.get();
    update.modelManager = models.get();
    update.effectManager = effects.get();
    update.taskManager = tasks.get();
    update.gameContext = &game;
    draw.device = device.get();
    draw.imageManager = images.get();
    draw.modelManager = models.get();
    draw.effectManager = effects.get();
    draw.taskManager = tasks.get();
    draw.gameContext = &game;
    images->CreatePlane(width, height, "target", false);
    target = images->GetImage("target");
    // The same seed at each Start makes set-ups draw the same random numbers, without which their
    // frames could not be compared.
    os::SeedRand(1);
    cloud = std::make_unique<CCloudScene>();
  }
  void TearDown() override {
    // Comes first because it is handed the managers through the update context; the device goes
    // last, after what was made with it.
    if (cloud) cloud->ReleaseResources(&update);
    cloud.reset();
    tasks.reset();
    effects.reset();
    models.reset();
    images.reset();
    device.reset();
    Vantor::CImage::SetDevice(nullptr);
    Vantor::CModel::SetDevice(nullptr);
    Vantor::CEffect::SetDevice(nullptr);
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) tasks->Update(&update);
  }
  void Draw() {
    device->Clear(gfx::ClearTarget | gfx::ClearDepth | gfx::ClearStencil, 0xFF000000, 1.0f, 0);
    cloud->Draw(&draw, target);
  }
  int CountOfType(int typeId) {
    int n = 0;
    for (int i = 0; i < tasks->GetTaskCount(); ++i) n += tasks->GetTask(i)->GetTypeId() == typeId ? 1 : 0;
    return n;
  }

  // Declared first so that it is destroyed last and the GL context outlives the device.
  GlContext gl;
  std::unique_ptr<gfx::Device> device;
  std::unique_ptr<Vantor::CImageManager> images;
  std::unique_ptr<Vantor::CModelManager> models;
  std::unique_ptr<Vantor::CEffectManager> effects;
  std::unique_ptr<CTaskManager> tasks;
  CGameContext game;
  CUpdateContext update;
  CDrawContext draw;
  Vantor::CImage* target = nullptr;
  std::unique_ptr<CCloudScene> cloud;
};

}  // namespace testsupport
