#include "scenes/common/BlurAndShadow.h"

#include <cmath>

#include "engine/graphics/CImage.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Effect.h"

namespace {

constexpr int kFilterLinear = 2;
constexpr int kBlendAlpha = 0;

// The target as render target 0, cleared to transparent black. The clear keeps the target set.
void TargetCleared(gfx::Device* device, Vantor::CImage* target) {
  device->SetRenderTarget(target->GetSurface());
  target->Clear(0);
}

// The source as a quad over the whole target: clip-space corners, top left first, clockwise.
void DrawWholeTarget(Vantor::CImage* target, Vantor::CImage* source) {
  target->Draw(-1, 1, 0, 1, 1, 0, 1, -1, 0, -1, -1, 0, source, 0, source->GetWidth(), 0, source->GetHeight(),
               kFilterLinear, kBlendAlpha, 1.0f);
}

}  // namespace

std::array<float, 8> GaussianWeights(int dispersion) {
  const float s = static_cast<float>(dispersion * dispersion);
  std::array<float, 8> w{};
  float total = 0.0f;
  for (int i = 0; i < 8; ++i) {
    const float d = static_cast<float>(2 * i + 1);
    w[i] = std::exp(-0.5f * d * d / s);
    total += 2.0f * w[i];
  }
  for (float& x : w) x /= total;
  return w;
}

void DrawGaussianPass(gfx::Device* device, gfx::Effect* effect, unsigned pass, bool lockAlpha, float alpha,
                      bool lockColor, const gfx::Vec4* colour, Vantor::CImage* target, Vantor::CImage* source,
                      int dispersion) {
  if (device == nullptr || effect == nullptr || target == nullptr || source == nullptr) return;
  TargetCleared(device, target);
  const std::array<float, 8> weights = GaussianWeights(dispersion);

  effect->SetTechnique("TShader");
  effect->Begin(nullptr, 0);
  effect->BeginPass(pass);
  const float width = static_cast<float>(source->GetWidth()), height = static_cast<float>(source->GetHeight());
  effect->SetFloat("g_MapWidth", width);
  effect->SetFloat("g_MapHeight", height);
  effect->SetTexture("g_texture", source->GetTexture());
  effect->SetBool("g_lockAlpha", lockAlpha);
  if (lockAlpha) effect->SetFloat("g_alpha", alpha);
  effect->SetBool("g_lockColor", lockColor);
  if (lockColor && colour != nullptr) effect->SetVector("g_color", *colour);
  effect->SetFloatArray("g_weight", weights.data(), 8);
  effect->SetVector("g_offsetX", {16.0f / width, 0, 0, 0});
  effect->SetVector("g_offsetY", {0, 16.0f / height, 0, 0});
  effect->CommitChanges();
  DrawWholeTarget(target, source);
  effect->EndPass();
  effect->End();
}

void DrawShadowMask(gfx::Device* device, gfx::Effect* effect, const gfx::Vec4& shadowColour, Vantor::CImage* target,
                    Vantor::CImage* source) {
  if (device == nullptr || effect == nullptr || target == nullptr || source == nullptr) return;
  TargetCleared(device, target);
  effect->SetTechnique("TShader");
  effect->Begin(nullptr, 0);
  effect->BeginPass(0);
  effect->SetTexture("g_texture", source->GetTexture());
  effect->SetVector("g_shadowColor", shadowColour);
  effect->CommitChanges();
  DrawWholeTarget(target, source);
  effect->EndPass();
  effect->End();
}
