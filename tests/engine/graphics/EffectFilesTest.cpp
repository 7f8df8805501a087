// Every effect file of the game compiles.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gfx/Device.h"
#include "platform/gfx/Effect.h"
#include "support/GlContext.h"

namespace {

// Checks each effect both for compiling and for having the technique TShader. The checks are
// EXPECTs, so one bad file does not hide the ones after it.
TEST(EffectFiles, EveryEffectUnderDataMaterialsCompiles) {
  testsupport::GlContext gl;
  ASSERT_TRUE(gl.Ok()) << gl.Error();
  auto device = gfx::Device::Create({64, 64, 0});
  ASSERT_NE(device, nullptr);
  const std::filesystem::path folder = std::filesystem::path(PELLORY_SOURCE_DIR) / "data" / "materials";
  std::vector<std::filesystem::path> files;
  // directory_iterator throws on a missing folder. Without data/materials the list stays empty and
  // just the fixture below is checked.
  if (std::filesystem::exists(folder))
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().extension() == ".obj") files.push_back(entry.path());
  // Directory order is unspecified; sorting makes failures come out in the same order on every
  // run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::string errors;
    auto effect = gfx::Effect::Load(*device, file.string(), file.stem().string(), &errors);
    EXPECT_TRUE(effect->Valid()) << file << "\n" << errors;
    EXPECT_TRUE(effect->SetTechnique("TShader")) << file << " has no technique TShader";
  }
  // The test's own effect goes through the same check.
  std::string errors;
  auto fixture = gfx::Effect::Load(*device, std::string(PELLORY_SOURCE_DIR) + "/tests/engine/fixtures/lit_two_pass.obj",
                                   "fixture", &errors);
  EXPECT_TRUE(fixture->Valid()) << errors;
}

}  // namespace
