// Cost of the layer's draws on the headless context: quads from memory through the fixed
// pipeline, and image-into-image copies with their target save and restore.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <vector>

#include "engine/graphics/CImage.h"
#include "platform/gfx/Device.h"
#include "tests/support/GlContext.h"

namespace {

struct Bench {
  testsupport::GlContext gl;
  std::unique_ptr<gfx::Device> device = gfx::Device::Create({640, 480, 0});
};

void BM_QuadsFromMemory(benchmark::State& state) {
  Bench b;
  if (!b.device) {
    state.SkipWithError("no device");
    return;
  }
  b.device->SetRenderState(gfx::RenderState::ZEnable, 0);
  gfx::VertexPositionColourTex q[4] = {{-0.5f, 0.5f, 0, 0xFFFFFFFF, 0, 0}, {0.5f, 0.5f, 0, 0xFFFFFFFF, 1, 0},
                                       {-0.5f, -0.5f, 0, 0xFFFFFFFF, 0, 1}, {0.5f, -0.5f, 0, 0xFFFFFFFF, 1, 1}};
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i)
      b.device->DrawFromMemory(gfx::PrimitiveType::TriangleStrip, 2, q, gfx::VertexFormat::PositionColourTex);
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_QuadsFromMemory);

void BM_DrawImageCopy(benchmark::State& state) {
  Bench b;
  if (!b.device) {
    state.SkipWithError("no device");
    return;
  }
  Vantor::CImage::SetDevice(b.device.get());
  Vantor::CFont::SetDevice(b.device.get());
  {
    Vantor::CImage source(256, 256, "src", false);
    Vantor::CImage target(256, 256, "dst", false);
    for (auto _ : state) {
      target.DrawImage(0, 256, 0, 256, &source, 0, 256, 0, 256, 2, 0, 1.0f);
      glFinish();
    }
  }
  Vantor::CImage::SetDevice(nullptr);
  Vantor::CFont::SetDevice(nullptr);
}
BENCHMARK(BM_DrawImageCopy);

}  // namespace
