// The cloud background drawn for real (headless GL) from the game's data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "framework/clouds/CloudFixture.h"
#include "framework/base/Log.h"
#include "framework/clouds/CCloudParticle.h"
#include "framework/clouds/CWater.h"
#include "framework/clouds/SceneStateFile.h"
#include "platform/gfx/ImageFile.h"
#include "support/Golden.h"
#include "support/Pixels.h"
#include "support/TempDir.h"

namespace {

using testsupport::Rgba;

class CloudSceneDraw : public testsupport::CloudFixture {};

TEST_F(CloudSceneDraw, TheTitleBackgroundAfterFiveHundredTicks) {
  Start(640, 480);
  cloud->Create(&update);
  cloud->SetParameters(LoadSceneState(".\\others\\title_3.dat"));
  Ticks(500);
  Draw();
  Draw();
  const auto rgba = device->ReadPixels(*target->GetSurface());
  gfx::ImageData frame{640, 480, rgba};
  EXPECT_TRUE(testsupport::MatchesGolden(frame, "framework/golden/cloud_background.png",
      {testsupport::NotAt(0, 0, 0, 0, 0), testsupport::NotAt(320, 240, 0, 0, 0), testsupport::NotAt(639, 479, 0, 0, 0)}));
  // What the picture must show whatever the details: an opaque blue sky at the top, opaque blue
  // water at the bottom, and light clouds in between (the sky is far darker in red).
  testsupport::PixelView pixels(*device, *target->GetSurface());
  for (int y : {10, 470}) {
    const Rgba c = pixels.At(320, y);
    EXPECT_EQ(c.a, 255) << y;
    EXPECT_GT(c.b, c.g) << y;
    EXPECT_GT(c.g, c.r) << y;
  }
  int white = 0;
  for (int y = 150; y < 300; ++y)
    for (int x = 0; x < 640; ++x) {
      const Rgba c = pixels.At(x, y);
      white += c.r > 160 && c.g > 160 && c.b > 160;
    }
  EXPECT_GT(white, 1500) << "cloud pixels";
}

// A device reset empties every plane; the puffs, which the scene draws from a plane it fills
// itself, still show afterwards.
TEST_F(CloudSceneDraw, ThePuffsShowAgainAfterADeviceReset) {
  Start(320, 240);
  cloud->Create(&update);
  cloud->SetParameters(LoadSceneState(".\\others\\title_3.dat"));
  Ticks(500);
  const auto cloudPixels = [&] {
    Draw();
    testsupport::PixelView pixels(*device, *target->GetSurface());
    int white = 0;
    for (int y = 75; y < 150; ++y)
      for (int x = 0; x < 320; ++x) {
        const Rgba c = pixels.At(x, y);
        white += c.r > 160 && c.g > 160 && c.b > 160;
      }
    return white;
  };
  const int before = cloudPixels();
  ASSERT_GT(before, 300) << "cloud pixels";
  // What the program does around a reset: the managers let go of their images, the device is
  // reset, the managers make them again.
  images->CleanUpAll();
  models->CleanUpAll();
  effects->LostAll();
  ASSERT_TRUE(device->Reset({320, 240, 0}));
  images->RestoreAll();
  models->RestoreAll();
  effects->ResetAll();
  target = images->GetImage("target");
  EXPECT_GT(cloudPixels(), before / 2);
}

// Puffs that cannot leave a pixel are not drawn at all; one that reaches into the view from
// beyond its edge still is, in both passes.
TEST_F(CloudSceneDraw, APuffReachingIntoTheViewIsDrawnAndOneOutsideItOrInTheFogIsNot) {
  auto frameWith = [&](std::vector<std::array<float, 4>> puffs, std::uint64_t* draws, bool mainFog = false) {
    Start(64, 64, 32);
    cloud->Create(&update);
    CScene03State state;  // main-pass fog by default: complete from depth 10 towards the camera
    if (!mainFog) {
      state.Set(0, 1000);  // no fog over the puffs in either pass
      state.Set(1, 0);
    }
    state.Set(26, 1000);
    state.Set(27, 0);
    state.Set(6, 0);
    state.Set(25, 0);
    const double camera[9] = {0, 1, -12, 0, 1, 10, 0, 1, 0};
    for (int i = 0; i < 9; ++i) state.Set(34 + i, camera[i]);
    cloud->SetParameters(state);
    for (const auto& puff : puffs) {
      CCloudParticleCreateInfo info;
      for (int k = 0; k < 3; ++k) info.position[k] = puff[k];
      info.velocity[0] = info.velocity[1] = puff[3];
      info.velocity[2] = 0;
      info.variant = 0;
      tasks->AddTask(new CCloudParticle(info));
    }
    Draw();  // the water's warm-up
    device->ResetStatistics();
    Draw();
    *draws = device->Statistics().drawCalls;
    auto rgba = device->ReadPixels(*target->GetSurface());
    TearDown();
    return rgba;
  };
  // At z = -2 (depth 10) the view reaches 10 tan(pi/8) = 4.14 to each side.
  std::uint64_t none = 0, edge = 0, behind = 0;
  const auto empty = frameWith({}, &none);
  const auto reaching = frameWith({{4.14f + 0.5f, 1, -2, 2.0f}}, &edge);  // over a third of it inside
  const auto hidden = frameWith({{0, 1, -20, 0.5f}}, &behind);  // behind the eye, below the map's reach
  EXPECT_EQ(edge, none + 2) << "drawn in the environment map and in the view";
  EXPECT_NE(reaching, empty);
  EXPECT_EQ(behind, none);
  EXPECT_EQ(hidden, empty);
  // At depth 8, inside the main pass's fog, a puff is only drawn into the environment map.
  std::uint64_t noneFogged = 0, fogged = 0, justOut = 0;
  frameWith({}, &noneFogged, true);
  frameWith({{0, 1, -4, 0.5f}}, &fogged, true);
  frameWith({{0, 1, -1, 0.5f}}, &justOut, true);  // depth 11: a fifteenth of the way out
  EXPECT_EQ(fogged, noneFogged + 1);
  EXPECT_EQ(justOut, noneFogged + 2);
}

}  // namespace

namespace {

class WaterDraw : public testsupport::CloudFixture {
protected:
  void StartWater(double dropProbability, int size = 32) {
    Start(64, 64, size);
    cloud->Create(&update);
    CScene03State state;
    state.Set(6, 0);  // no clouds
    state.Set(25, dropProbability);
    cloud->SetParameters(state);
    water = static_cast<CWater*>(tasks->FindTask(CloudTask::kWater));
    ASSERT_NE(water, nullptr);
  }
  std::vector<float> Heights() { return device->ReadPixelsFloat(*water->HeightField(cloud->Frame())->GetSurface()); }
  static float MaxAbsHeight(const std::vector<float>& rgba) {
    float m = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) m = std::max(m, std::fabs(rgba[i]));
    return m;
  }
  CWater* water = nullptr;
};

TEST_F(WaterDraw, TheFirstFrameClearsRunsTheWarmUpAndEveryPassWritesAlphaOne) {
  StartWater(0);
  EXPECT_FALSE(water->IsCleared());
  EXPECT_EQ(cloud->GetWaterWarmUp(), 200);
  Draw();
  EXPECT_TRUE(water->IsCleared());
  EXPECT_EQ(cloud->GetWaterWarmUp(), 0);
  const auto h = Heights();
  for (size_t i = 0; i < h.size(); i += 4) {
    ASSERT_EQ(h[i], 0.0f) << "still water without drops";
    ASSERT_EQ(h[i + 3], 1.0f) << "alpha";
  }
  const auto n = device->ReadPixelsFloat(*water->NormalMap(cloud->Frame())->GetSurface());
  for (size_t i = 0; i < n.size(); i += 4) {
    ASSERT_NEAR(n[i + 1], 1.0f, 1e-3) << "flat water points up";
    ASSERT_EQ(n[i + 3], 1.0f);
  }
}

TEST_F(WaterDraw, ADropMakesOneRingThatSpreadsAndFades) {
  StartWater(1, 64);
  cloud->Draw(&draw, target);  // resolves the frame's resources (and runs the warm-up)
  CDrawContext c = draw;
  c.cloudScene = cloud.get();
  // Still water, one step with a drop, then steps without: "AddWavePos" stays set, and the
  // water must not take it for a new drop at every step.
  images->GetImage("clouds_height")->Clear(0xFF000000);
  images->GetImage("clouds_normal")->Clear(0xFF000000);
  water->Simulate(&c);
  CScene03State calm = *cloud->GetParameters();
  calm.Set(25, 0);
  cloud->SetParameters(calm);
  const float start = MaxAbsHeight(Heights());
  EXPECT_GT(start, 0.1f);
  // The ring spreads: after 20 steps some texel far from every peak of the first step moves.
  for (int i = 0; i < 20; ++i) water->Simulate(&c);
  const auto spread = Heights();
  int moving = 0;
  for (size_t i = 0; i < spread.size(); i += 4) moving += std::fabs(spread[i]) > 1e-3f;
  EXPECT_GT(moving, 200);
  for (int i = 0; i < 600; ++i) water->Simulate(&c);
  EXPECT_LT(MaxAbsHeight(Heights()), start * 0.05f) << "the waves fade";
}

TEST_F(WaterDraw, TheRenderTargetAfterwardsIsTheOneBefore) {
  StartWater(1);
  Draw();
  CDrawContext c = draw;
  c.cloudScene = cloud.get();
  auto before = images->GetImage("target")->GetSurface();
  device->SetRenderTarget(before);
  water->Draw(&c);
  EXPECT_EQ(device->GetRenderTarget(), before);
  water->Simulate(&c);
  EXPECT_EQ(device->GetRenderTarget(), before);
}

}  // namespace

namespace {

class CloudMends : public testsupport::CloudFixture {
protected:
  void TearDown() override {
    CloudFixture::TearDown();
    ResetLogState();
  }
  void LogOn() {
    ResetLogState();
    SetLogOutput(true);
    SetLogLevelMin(1);
  }
  static int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(CloudMends, ACloudTextureSizeOfZeroOrLessBecomesOnePixel) {
  Start(64, 64);
  game.cloudTextureWidth = 0;
  game.cloudTextureHeight = -3;
  cloud->Create(&update);
  cloud->SetParameters(CScene03State());
  for (const char* name : {"clouds_height", "clouds_normal", "clouds_env"}) {
    Vantor::CImage* image = images->GetImage(name);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 1) << name;
    EXPECT_EQ(image->GetHeight(), 1) << name;
  }
  Ticks(20);
  Draw();
  Draw();
  EXPECT_EQ(cloud->GetWaterWarmUp(), 0);
}

TEST_F(CloudMends, MissingFilesSkipTheirObjectsWithOneLogLinePerName) {
  testsupport::TempDir empty;
  testsupport::ScopedChdir cwd(empty.Path());
  LogOn();
  Start(64, 64, 16);
  cloud->Create(&update);
  cloud->SetParameters(CScene03State());
  Ticks(50);
  for (int i = 0; i < 3; ++i) Draw();
  const std::string log = testsupport::ReadFile(empty.Path() / "log.txt");
  for (const char* name : {"CloudParticle", "Sky", "Water", "cloud_part_01", "cloud_part_02", "sky_sphere"})
    EXPECT_EQ(Occurrences(log, std::string(" ") + name + " "), 1) << name << " in\n" << log;
  EXPECT_EQ(Occurrences(log, "clouds_env"), 0);
  // Nothing could be drawn: the target stays cleared to transparent black.
  testsupport::PixelView pixels(*device, *target->GetSurface());
  EXPECT_EQ(pixels.At(32, 10), (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(pixels.At(32, 60), (Rgba{0, 0, 0, 0}));
}

TEST_F(CloudMends, WithoutTheSkyTheOtherLayersAreStillDrawn) {
  LogOn();
  Start(64, 64, 16);
  cloud->Create(&update);
  cloud->SetParameters(CScene03State());
  effects->RemoveEffect("Sky");
  Ticks(300);
  Draw();
  testsupport::PixelView pixels(*device, *target->GetSurface());
  EXPECT_EQ(pixels.At(32, 2).a, 0) << "no sky at the top";
  EXPECT_EQ(pixels.At(32, 62).a, 255) << "water at the bottom";
  // The environment map holds only what was drawn over its opaque black.
  testsupport::PixelView env(*device, *images->GetImage("clouds_env")->GetSurface());
  EXPECT_EQ(env.At(0, 0), (Rgba{0, 0, 0, 255}));
}

// Both fog distances at 0 (the environment pass's defaults) must not divide by zero: the puffs
// are wholly in the fog, so the frame is the one without puffs.
TEST_F(CloudMends, FogWithNearEqualToFarFogsEverythingBeyondIt) {
  auto frameWith = [&](double emission, double fog) {
    Start(96, 72, 16);
    cloud->Create(&update);
    CScene03State state;
    state.Set(0, fog);
    state.Set(1, fog);
    state.Set(6, emission);
    state.Set(25, 0);
    cloud->SetParameters(state);
    Ticks(300);
    Draw();
    auto rgba = device->ReadPixels(*target->GetSurface());
    TearDown();
    return rgba;
  };
  const auto none = frameWith(0, 0);
  const auto fogged = frameWith(1, 0);
  const auto clear = frameWith(1, 1000);
  EXPECT_EQ(fogged, none);
  EXPECT_NE(clear, none);
}

}  // namespace
