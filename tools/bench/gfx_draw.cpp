// Cost of the layer's draws on the headless context: quads from memory through the fixed
// pipeline, and image-into-image copies with their target save and restore.
#include <benchmark/benchmark.h>

#include "platform/gfx/Gl.h"

#include <chrono>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/CImage.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/Device.h"
#include "tests/support/GlContext.h"

namespace {

struct Bench {
  testsupport::GlContext gl;
  std::unique_ptr<gfx::Device> device = gfx::Device::Create({640, 480, 0});
};

// Images and fonts draw on the bench's device while this lives.
struct ImageDevice {
  explicit ImageDevice(gfx::Device* device) {
    Vantor::CImage::SetDevice(device);
    Vantor::CFont::SetDevice(device);
  }
  ~ImageDevice() {
    Vantor::CImage::SetDevice(nullptr);
    Vantor::CFont::SetDevice(nullptr);
  }
  ImageDevice(const ImageDevice&) = delete;
  ImageDevice& operator=(const ImageDevice&) = delete;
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
  const ImageDevice images(b.device.get());
  {
    Vantor::CImage source(256, 256, "src", false);
    Vantor::CImage target(256, 256, "dst", false);
    for (auto _ : state) {
      target.DrawImage(0, 256, 0, 256, &source, 0, 256, 0, 256, 2, 0, 1.0f);
      glFinish();
    }
  }
}
BENCHMARK(BM_DrawImageCopy);

// The fill rate of the fixed pipeline: one image laid over a whole 1280 x 720 plane, texel for
// pixel, as every scene lays "Main" on the back buffer. source_float:1 reads a 16-bit float
// image. Counter ms_per_copy (finished on the renderer); run with LP_NUM_THREADS=1 and 8.
void BM_FullScreenLay(benchmark::State& state) {
  Bench b;
  if (!b.device) {
    state.SkipWithError("no device");
    return;
  }
  const ImageDevice images(b.device.get());
  {
    Vantor::CImage source(1280, 720, "src", state.range(0) == 1);
    Vantor::CImage target(1280, 720, "dst", false);
    constexpr int kCopies = 10;
    double ms = 0.0;
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < kCopies; ++i) {
        target.DrawImage(0, 1280, 0, 720, &source, 0, 1280, 0, 720, 2, 4, 1.0f);
        glFinish();
      }
      ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["ms_per_copy"] = ms / (static_cast<double>(state.iterations()) * kCopies);
  }
}
BENCHMARK(BM_FullScreenLay)->ArgName("source_float")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Runs `draw` (given the draw's number) kBatch times per iteration and times the calling thread
// only: the GL queue is drained after the timing. Counter us_per_draw.
template <class Draw>
void TimeDraws(benchmark::State& state, Draw draw) {
  constexpr int kBatch = 1000;
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatch; ++i) draw(i);
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    seconds += t;
    state.SetIterationTime(t);
    glFinish();  // the rasteriser's share stays out of the calling thread's time
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["us_per_draw"] = seconds * 1e6 / (static_cast<double>(state.iterations()) * kBatch);
}

// The calling thread's cost of one small draw (a 4-vertex fan into a 64x64 corner, so the
// rasteriser threads have next to nothing to do); the GL queue is drained outside the timing.
void BM_SmallDrawFromMemory(benchmark::State& state) {
  Bench b;
  if (!b.device) {
    state.SkipWithError("no device");
    return;
  }
  b.device->SetRenderState(gfx::RenderState::ZEnable, 0);
  b.device->SetRenderState(gfx::RenderState::AlphaBlendEnable, 1);
  b.device->SetRenderState(gfx::RenderState::SrcBlend, gfx::BlendSrcAlpha);
  b.device->SetRenderState(gfx::RenderState::DestBlend, gfx::BlendInvSrcAlpha);
  gfx::Viewport v{0, 0, 64, 64, 0, 1};
  b.device->SetViewport(v);
  gfx::VertexPositionColourTex q[4] = {{1, -1, 0, 0x80FFFFFF, 1, 1}, {-1, -1, 0, 0x80FFFFFF, 0, 1},
                                       {-1, 1, 0, 0x80FFFFFF, 0, 0}, {1, 1, 0, 0x80FFFFFF, 1, 0}};
  TimeDraws(state, [&](int i) {
    q[0].x = 1.0f - (i & 7) * 0.01f;  // new vertices every draw, as the puffs have
    b.device->SetTransform(gfx::TransformKind::World, gfx::Translation(0, (i & 3) * 0.01f, 0));
    b.device->DrawFromMemory(gfx::PrimitiveType::TriangleFan, 2, q, gfx::VertexFormat::PositionColourTex);
  });
}
BENCHMARK(BM_SmallDrawFromMemory)->UseManualTime();

const char kPuffEffect[] =
    "texture SrcTex 0\ntexture SrcTex2 1\n"
    "common\nuniform mat4 mWVP;\nuniform mat4 mWV;\nuniform float g_FogNear;\nuniform float g_FogFar;\n"
    "uniform vec4 g_FogCol;\nuniform float g_Variant;\nend\n"
    "technique TShader\npass 0\nstate ColourWriteEnable 7\nstate CullMode None\nsampler 0 Linear Clamp\n"
    "sampler 1 Linear Clamp\n"
    "vertex\nout vec2 vTex;\nout vec4 vColour;\nout float vFog;\nflat out float vVariant;\n"
    "void main() { gl_Position = mWVP * vec4(inPosition, 1.0); float d = (mWV * vec4(inPosition, 1.0)).z;\n"
    "vFog = clamp((g_FogFar - d) / (g_FogFar - g_FogNear + 1e-3), 0.0, 1.0); vTex = inTexCoord0; vColour = inColour;\n"
    "vVariant = g_Variant; }\n"
    "end\nfragment\nuniform sampler2D SrcTex;\nuniform sampler2D SrcTex2;\nin vec2 vTex;\nin vec4 vColour;\nin float vFog;\n"
    "flat in float vVariant;\n"
    "void main() { vec4 t = vVariant > 0.5 ? texture(SrcTex2, vTex) : texture(SrcTex, vTex); outColour = vec4(mix(g_FogCol.rgb, t.rgb * vColour.rgb, vFog), t.a); }\n"
    "end\n";

// One small draw through an effect as a cloud puff makes it: technique, begin, pass, two matrices,
// two floats, a vector and a texture set by name, commit, draw, end. two_textures:1 alternates
// between two textures from draw to draw, as puffs of the two kinds do (the renderer's state
// changes with the texture, which costs it far more than the uniforms). two_textures:2 keeps
// both bound on two units and alternates a uniform of the vertex stage that picks one, as the
// cloud puffs do (a value only the vertex stage reads changes nothing of the pixels' state).
void BM_SmallEffectDraw(benchmark::State& state) {
  const bool alternate = state.range(0) == 1;
  const bool twoUnits = state.range(0) == 2;
  Bench b;
  if (!b.device) {
    state.SkipWithError("no device");
    return;
  }
  std::string errors;
  auto effect = gfx::Effect::FromText(*b.device, kPuffEffect, "puff", "bench", &errors);
  auto texture = b.device->CreateTexture(64, 64, gfx::Format::Rgba8);
  auto texture2 = b.device->CreateTexture(64, 64, gfx::Format::Rgba8);
  if (!effect || !effect->Valid() || !texture || !texture2) {
    state.SkipWithError(("effect: " + errors).c_str());
    return;
  }
  b.device->SetViewport(gfx::Viewport{0, 0, 64, 64, 0, 1});
  gfx::VertexPositionColourTex q[4] = {{1, -1, 0, 0x80FFFFFF, 1, 1}, {-1, -1, 0, 0x80FFFFFF, 0, 1},
                                       {-1, 1, 0, 0x80FFFFFF, 0, 0}, {1, 1, 0, 0x80FFFFFF, 1, 0}};
  TimeDraws(state, [&](int i) {
    const gfx::Matrix world = gfx::Translation(0, (i & 3) * 0.01f, 0);
    b.device->SetRenderState(gfx::RenderState::ZEnable, 1);
    b.device->SetRenderState(gfx::RenderState::ZWriteEnable, 0);
    b.device->SetRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    b.device->SetRenderState(gfx::RenderState::SrcBlend, gfx::BlendSrcAlpha);
    b.device->SetRenderState(gfx::RenderState::DestBlend, gfx::BlendInvSrcAlpha);
    b.device->SetTransform(gfx::TransformKind::World, world);
    gfx::Texture* t = (alternate || twoUnits) && (i & 1) ? texture2.get() : texture.get();
    b.device->SetTexture(0, t);
    effect->SetTechnique("TShader");
    unsigned passes = 0;
    effect->Begin(&passes, 0);
    effect->BeginPass(0);
    effect->SetMatrix("mWVP", world);
    effect->SetMatrix("mWV", world);
    effect->SetFloat("g_FogNear", 25);
    effect->SetFloat("g_FogFar", 10);
    effect->SetVector("g_FogCol", {0.15f, 0.47f, 0.92f, 1});
    effect->SetTexture("SrcTex", twoUnits ? texture.get() : t);
    effect->SetTexture("SrcTex2", texture2.get());
    effect->SetFloat("g_Variant", twoUnits && (i & 1) ? 1.0f : 0.0f);
    effect->CommitChanges();
    b.device->DrawFromMemory(gfx::PrimitiveType::TriangleFan, 2, q, gfx::VertexFormat::PositionColourTex);
    effect->EndPass();
    effect->End();
  });
}
BENCHMARK(BM_SmallEffectDraw)->ArgName("two_textures")->Arg(0)->Arg(1)->Arg(2)->UseManualTime();

// The renderer's own cost of the same small draw, in plain GL without the layer: the program of
// kPuffEffect bound once, the quad in a static buffer, and per draw only glDrawArrays
// (uniforms:0) or the two matrices changed first, as every effect draw above changes them
// (uniforms:1); uniforms:2 also writes the quad into a persistently mapped 4 MB ring each draw
// and draws it from there, as the layer streams a draw from memory. What the layer's draws can
// come down to; counter us_per_draw.
void BM_PlainGlSmallDraw(benchmark::State& state) {
  Bench b;
  if (!b.device) {
    state.SkipWithError("no device");
    return;
  }
  const char* vs =
      "#version 330 core\nlayout(location = 0) in vec3 p;\nlayout(location = 1) in vec4 c;\n"
      "layout(location = 2) in vec2 t;\nuniform mat4 mWVP;\nuniform mat4 mWV;\nuniform float g_FogNear;\n"
      "uniform float g_FogFar;\nout vec2 vTex;\nout vec4 vColour;\nout float vFog;\n"
      "void main() { gl_Position = mWVP * vec4(p, 1.0); float d = (mWV * vec4(p, 1.0)).z;\n"
      "vFog = clamp((g_FogFar - d) / (g_FogFar - g_FogNear + 1e-3), 0.0, 1.0); vTex = t; vColour = c; }\n";
  const char* fs =
      "#version 330 core\nuniform sampler2D SrcTex;\nuniform vec4 g_FogCol;\nin vec2 vTex;\nin vec4 vColour;\n"
      "in float vFog;\nout vec4 o;\nvoid main() { vec4 t = texture(SrcTex, vTex);\n"
      "o = vec4(mix(g_FogCol.rgb, t.rgb * vColour.rgb, vFog), t.a); }\n";
  const GLuint program = glCreateProgram();
  for (const auto& [type, text] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
  }
  glLinkProgram(program);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    glDeleteProgram(program);
    state.SkipWithError("program");
    return;
  }
  auto texture = b.device->CreateTexture(64, 64, gfx::Format::Rgba8);
  auto target = b.device->CreateTexture(1280, 720, gfx::Format::Rgba8);
  GLuint framebuffer = 0, vertexArray = 0, buffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->GlName(), 0);
  glUseProgram(program);
  const GLint wvp = glGetUniformLocation(program, "mWVP"), wv = glGetUniformLocation(program, "mWV");
  glUniform1f(glGetUniformLocation(program, "g_FogNear"), 25);
  glUniform1f(glGetUniformLocation(program, "g_FogFar"), 10);
  glUniform4f(glGetUniformLocation(program, "g_FogCol"), 0.15f, 0.47f, 0.92f, 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture->GlName());
  const gfx::VertexPositionColourTex q[4] = {{1, -1, 0, 0x80FFFFFF, 1, 1}, {-1, -1, 0, 0x80FFFFFF, 0, 1},
                                             {-1, 1, 0, 0x80FFFFFF, 0, 0}, {1, 1, 0, 0x80FFFFFF, 1, 0}};
  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof q, q, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof q[0], reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof q[0], reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof q[0], reinterpret_cast<void*>(16));
  glViewport(0, 0, 64, 64);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const bool uniforms = state.range(0) >= 1;
  const bool streamed = state.range(0) == 2;
  constexpr std::size_t kRing = 4 << 20;
  GLuint ring = 0;
  std::uint8_t* mapped = nullptr;
  if (streamed) {
    const GLbitfield flags = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
    glGenBuffers(1, &ring);
    glBindBuffer(GL_ARRAY_BUFFER, ring);
    glBufferStorage(GL_ARRAY_BUFFER, kRing, nullptr, flags);
    mapped = static_cast<std::uint8_t*>(glMapBufferRange(GL_ARRAY_BUFFER, 0, kRing, flags));
    if (mapped == nullptr) {
      state.SkipWithError("no persistent mapping");
      return;
    }
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof q[0], reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof q[0], reinterpret_cast<void*>(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof q[0], reinterpret_cast<void*>(16));
  }
  std::size_t at = 0;
  TimeDraws(state, [&](int i) {
    if (uniforms) {
      const gfx::Matrix world = gfx::Translation(0, (i & 3) * 0.01f, 0);
      glUniformMatrix4fv(wvp, 1, GL_FALSE, world.Data());
      glUniformMatrix4fv(wv, 1, GL_FALSE, world.Data());
    }
    if (!streamed) {
      glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
      return;
    }
    if (at + sizeof q > kRing) {
      glFinish();  // the whole ring has been read: start it again
      at = 0;
    }
    std::memcpy(mapped + at, q, sizeof q);
    glDrawArrays(GL_TRIANGLE_FAN, static_cast<GLint>(at / sizeof q[0]), 4);
    at += sizeof q;
  });
  if (ring != 0) {
    glUnmapBuffer(GL_ARRAY_BUFFER);
    glDeleteBuffers(1, &ring);
  }
  glBindVertexArray(0);
  glDeleteBuffers(1, &buffer);
  glDeleteVertexArrays(1, &vertexArray);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  glUseProgram(0);
  glDeleteProgram(program);
}
BENCHMARK(BM_PlainGlSmallDraw)->ArgName("uniforms")->Arg(0)->Arg(1)->Arg(2)->UseManualTime();

}  // namespace

namespace {

// What a round trip to another render target costs the renderer: a small draw into a 128 x 128
// image, then one into the 1280 x 720 plane, 50 times per iteration, finished on the renderer.
// The rasteriser flushes its work whenever the target changes, so this is mostly the price of
// one flush of each target. way:1 clears the small image as a render target instead of drawing
// into it, way:2 clears it with Device::ClearTexture, which leaves the render target alone.
// Counter ms_per_round_trip; run with LP_NUM_THREADS=1 and 8 to compare.
void BM_TargetRoundTrip(benchmark::State& state) {
  Bench b;
  if (!b.device) {
    state.SkipWithError("no device");
    return;
  }
  auto big = b.device->CreateTexture(1280, 720, gfx::Format::Rgba8);
  auto small = b.device->CreateTexture(128, 128, gfx::Format::Rgba8);
  if (!big || !small) {
    state.SkipWithError("no targets");
    return;
  }
  b.device->SetRenderState(gfx::RenderState::ZEnable, 0);
  gfx::VertexPositionColourTex q[4] = {{0.1f, -0.1f, 0, 0x80FFFFFF, 1, 1}, {-0.1f, -0.1f, 0, 0x80FFFFFF, 0, 1},
                                       {-0.1f, 0.1f, 0, 0x80FFFFFF, 0, 0}, {0.1f, 0.1f, 0, 0x80FFFFFF, 1, 0}};
  constexpr int kTrips = 50;
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kTrips; ++i) {
      if (state.range(0) == 2) {
        b.device->ClearTexture(*small, 0);
      } else {
        b.device->SetRenderTarget(small->GetSurface());
        if (state.range(0) == 1)
          b.device->Clear(gfx::ClearTarget, 0, 1.0f, 0);
        else
          b.device->DrawFromMemory(gfx::PrimitiveType::TriangleFan, 2, q, gfx::VertexFormat::PositionColourTex);
      }
      b.device->SetRenderTarget(big->GetSurface());
      b.device->DrawFromMemory(gfx::PrimitiveType::TriangleFan, 2, q, gfx::VertexFormat::PositionColourTex);
    }
    glFinish();
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    seconds += t;
    state.SetIterationTime(t);
  }
  state.counters["ms_per_round_trip"] = seconds * 1e3 / (static_cast<double>(state.iterations()) * kTrips);
}
BENCHMARK(BM_TargetRoundTrip)->ArgName("way")->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
