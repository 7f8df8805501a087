// The cloud background drawn for real (headless GL) from the game's data folder.
#include <gtest/gtest.h>

#include "framework/clouds/CloudFixture.h"
#include "framework/clouds/SceneStateFile.h"
#include "platform/gfx/ImageFile.h"
#include "support/Golden.h"
#include "support/Pixels.h"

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
  EXPECT_TRUE(testsupport::MatchesGolden(frame, "framework/golden/cloud_background.png"));
}

}  // namespace
