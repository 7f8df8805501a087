#include "scenes/common/BlurAndShadow.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/CImage.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Effect.h"
#include "scenes/common/BackBuffer.h"

namespace {

constexpr int kFilterLinear = 2;
constexpr int kBlendAlpha = 0;

// The target made the render target and cleared to `colour`: as the render target when a pass
// draws into it, as a texture when nothing will be drawn (the renderer then has no reason to
// finish the previous target's work for it).
void TargetCleared(gfx::Device* device, Vantor::CImage* target, gfx::Colour colour = 0, bool drawn = true) {
  if (drawn) {
    ClearedAsTarget(*device, target, colour);
    return;
  }
  device->SetRenderTarget(target->GetSurface());
  target->Clear(colour);
}

// The source as a quad over the whole target: clip-space corners, top left first, clockwise.
void DrawWholeTarget(Vantor::CImage* target, Vantor::CImage* source) {
  target->Draw(-1, 1, 0, 1, 1, 0, 1, -1, 0, -1, -1, 0, source, 0, source->GetWidth(), 0, source->GetHeight(),
               kFilterLinear, kBlendAlpha, 1.0f);
}

// The pieces of a whole-target quad of the source that cover the boxes (pixels of the target
// `onto`, the quad shifted by (-dx, +dy) in clip space): each piece is a source rectangle in
// whole source pixels, placed where the whole quad puts it, so its pixels are the whole quad's.
void DrawPieces(const std::vector<ImageBox>& boxes, Vantor::CImage* onto, Vantor::CImage* source, float dx, float dy,
                int blendMode) {
  const int wt = onto->GetWidth(), ht = onto->GetHeight();
  const int ws = source->GetWidth(), hs = source->GetHeight();
  if (wt <= 0 || ht <= 0 || ws <= 0 || hs <= 0) return;
  // Target pixel x lies at source u = x / wt + dx / 2 (the shift moves the picture left).
  for (const ImageBox& b : boxes) {
    const int l = std::max(0, static_cast<int>(std::floor((b.x0 / double(wt) + dx / 2.0) * ws)));
    const int r = std::min(ws, static_cast<int>(std::ceil((b.x1 / double(wt) + dx / 2.0) * ws)));
    const int t = std::max(0, static_cast<int>(std::floor((b.y0 / double(ht) + dy / 2.0) * hs)));
    const int bt = std::min(hs, static_cast<int>(std::ceil((b.y1 / double(ht) + dy / 2.0) * hs)));
    if (l >= r || t >= bt) continue;
    const float x0 = -1.0f - dx + 2.0f * static_cast<float>(l) / static_cast<float>(ws);
    const float x1 = -1.0f - dx + 2.0f * static_cast<float>(r) / static_cast<float>(ws);
    const float y0 = 1.0f + dy - 2.0f * static_cast<float>(t) / static_cast<float>(hs);
    const float y1 = 1.0f + dy - 2.0f * static_cast<float>(bt) / static_cast<float>(hs);
    onto->Draw(x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0, source, l, r, t, bt, kFilterLinear, blendMode, 1.0f);
  }
}

// Taps are read up to the fifth; of those, the ones whose weight together stays under half an
// 8-bit level are left out.
constexpr int kMostTaps = 5;
constexpr double kUnseen = 1.0 / 512;

constexpr int kFewTaps = 3, kMostPairs = 8, kFewPairs = 4;

int TapsRead(const std::array<float, 8>& w) {
  double kept = 0.0;
  for (int i = 0; i < kMostTaps; ++i) kept += w[i];
  if (kept <= 0.0) return kMostTaps;
  int taps = kMostTaps;
  double tail = 0.0;  // both sides, as a share of the kept taps' whole
  while (taps > 1 && tail + w[taps - 1] / kept < kUnseen) tail += w[--taps] / kept;
  return taps;
}

// The effect's pass for a blur along `axis` (0: x, 1: y): the kind that reads as many taps or
// pairs as the blur needs, or the next larger (the extra ones weigh nothing).
unsigned EffectPass(unsigned axis, int rounds, int dispersion) {
  if (rounds > 1) return (CombinedGaussianTaps(dispersion, rounds).pairs <= kFewPairs ? 6 : 2) + axis;
  return (TapsRead(GaussianWeights(dispersion)) <= kFewTaps ? 4 : 0) + axis;
}

// The parameters of one blur pass, as DrawGaussianPass sets them (rounds > 1: the combined taps
// of passes 2, 3, 6 and 7).
void SetGaussianParameters(gfx::Effect* effect, bool lockAlpha, float alpha, bool lockColor, const gfx::Vec4* colour,
                           Vantor::CImage* source, int dispersion, int rounds = 1) {
  if (rounds > 1) {
    const GaussianTaps taps = CombinedGaussianTaps(dispersion, rounds);
    effect->SetFloat("g_centre", taps.centre);
    effect->SetFloatArray("g_pairOffset", taps.offset.data(), kMostPairs);
    effect->SetFloatArray("g_pairWeight", taps.weight.data(), kMostPairs);
  }
  std::array<float, 8> weights = GaussianWeights(dispersion);
  for (int i = TapsRead(weights); i < 8; ++i) weights[i] = 0.0f;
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

GaussianTaps CombinedGaussianTaps(int dispersion, int rounds) {
  rounds = std::clamp(rounds, 1, 3);
  // One pass as the effect reads it: tap i of either side is the mean of the texels 2i and
  // 2i + 1 away, the kept taps scaled to one half a side.
  const std::array<float, 8> w = GaussianWeights(dispersion);
  const int read = TapsRead(w);
  float kept = 0.0f;
  for (int i = 0; i < read; ++i) kept += w[i];
  const double scale = kept > 0.0f ? 0.5 / kept : 0.0;
  const int kReach = 2 * read - 1;  // texels a pass reaches on either side
  std::vector<double> one(2 * kReach + 1, 0.0);
  for (int i = 0; i < read; ++i)
    for (int n : {2 * i, 2 * i + 1}) {
      one[kReach + n] += 0.5 * w[i] * scale;
      one[kReach - n] += 0.5 * w[i] * scale;
    }
  // The rounds' kernel: the pass convolved with itself.
  std::vector<double> kernel = one;
  for (int r = 1; r < rounds; ++r) {
    std::vector<double> next(kernel.size() + one.size() - 1, 0.0);
    for (size_t a = 0; a < kernel.size(); ++a)
      for (size_t b = 0; b < one.size(); ++b) next[a + b] += kernel[a] * one[b];
    kernel = std::move(next);
  }
  const int reach = static_cast<int>(kernel.size() / 2);
  GaussianTaps taps;
  taps.centre = static_cast<float>(kernel[reach]);
  std::vector<double> offset, weight;
  for (int n = 1; n <= reach; n += 2) {
    const double a = kernel[reach + n], b = n + 1 <= reach ? kernel[reach + n + 1] : 0.0;
    if (a + b <= 0.0) continue;
    offset.push_back(n + b / (a + b));
    weight.push_back(a + b);
  }
  // The outer pairs that together stay under half an 8-bit level are left out (and any past
  // the eighth), the rest scaled back up to the whole.
  double tail = 0.0;
  while (weight.size() > 1 &&
         (weight.size() > static_cast<size_t>(kMostPairs) || tail + 2.0 * weight.back() < kUnseen)) {
    tail += 2.0 * weight.back();
    weight.pop_back();
  }
  taps.pairs = static_cast<int>(weight.size());
  for (int i = 0; i < taps.pairs; ++i) {
    taps.offset[i] = static_cast<float>(offset[i]);
    taps.weight[i] = static_cast<float>(weight[i]);
  }
  const double keep = 1.0 / (1.0 - tail);
  taps.centre = static_cast<float>(taps.centre * keep);
  for (int i = 0; i < taps.pairs; ++i) taps.weight[i] = static_cast<float>(taps.weight[i] * keep);
  return taps;
}

void DrawGaussianPass(gfx::Device* device, gfx::Effect* effect, unsigned pass, bool lockAlpha, float alpha,
                      bool lockColor, const gfx::Vec4* colour, Vantor::CImage* target, Vantor::CImage* source,
                      int dispersion) {
  if (device == nullptr || effect == nullptr || target == nullptr || source == nullptr) return;
  TargetCleared(device, target);
  effect->SetTechnique("TShader");
  effect->Begin(nullptr, 0);
  effect->BeginPass(EffectPass(pass, 1, dispersion));
  SetGaussianParameters(effect, lockAlpha, alpha, lockColor, colour, source, dispersion);
  DrawWholeTarget(target, source);
  effect->EndPass();
  effect->End();
}

void DrawGaussianRounds(gfx::Device* device, gfx::Effect* effect, unsigned pass, int rounds, bool lockAlpha,
                        float alpha, bool lockColor, const gfx::Vec4* colour, Vantor::CImage* target,
                        Vantor::CImage* source, int dispersion) {
  if (target == nullptr) return;
  DrawGaussianRoundsOver({{0, 0, target->GetWidth(), target->GetHeight()}}, 0, device, effect, pass, rounds, lockAlpha,
                         alpha, lockColor, colour, target, source, dispersion);
}

void DrawGaussianPassOver(const std::vector<ImageBox>& boxes, gfx::Colour outside, gfx::Device* device,
                          gfx::Effect* effect, unsigned pass, bool lockAlpha, float alpha, bool lockColor,
                          const gfx::Vec4* colour, Vantor::CImage* target, Vantor::CImage* source, int dispersion) {
  DrawGaussianRoundsOver(boxes, outside, device, effect, pass, 1, lockAlpha, alpha, lockColor, colour, target, source,
                         dispersion);
}

void DrawGaussianRoundsOver(const std::vector<ImageBox>& boxes, gfx::Colour outside, gfx::Device* device,
                            gfx::Effect* effect, unsigned pass, int rounds, bool lockAlpha, float alpha,
                            bool lockColor, const gfx::Vec4* colour, Vantor::CImage* target,
                            Vantor::CImage* source, int dispersion) {
  if (device == nullptr || effect == nullptr || target == nullptr || source == nullptr) return;
  TargetCleared(device, target, outside, !boxes.empty());
  if (boxes.empty()) return;
  effect->SetTechnique("TShader");
  effect->Begin(nullptr, 0);
  effect->BeginPass(EffectPass(pass, rounds, dispersion));
  SetGaussianParameters(effect, lockAlpha, alpha, lockColor, colour, source, dispersion, rounds);
  DrawPieces(boxes, target, source, 0.0f, 0.0f, kBlendAlpha);
  effect->EndPass();
  effect->End();
}

void DrawShadowMaskOver(const std::vector<ImageBox>& boxes, gfx::Device* device, gfx::Effect* effect,
                        const gfx::Vec4& shadowColour, Vantor::CImage* target, Vantor::CImage* source) {
  if (device == nullptr || effect == nullptr || target == nullptr || source == nullptr) return;
  TargetCleared(device, target, 0, !boxes.empty());
  if (boxes.empty()) return;
  effect->SetTechnique("TShader");
  effect->Begin(nullptr, 0);
  effect->BeginPass(0);
  effect->SetTexture("g_texture", source->GetTexture());
  effect->SetVector("g_shadowColor", shadowColour);
  effect->CommitChanges();
  DrawPieces(boxes, target, source, 0.0f, 0.0f, kBlendAlpha);
  effect->EndPass();
  effect->End();
}

Vantor::CImage* DrawShadowOver(const std::vector<ImageBox>& boxes, gfx::Colour outside, gfx::Device* device,
                               gfx::Effect* blur, gfx::Effect* shadow, int rounds, const gfx::Vec4& shadowColour,
                               Vantor::CImage* blurred, Vantor::CImage* spare, int dispersion) {
  if (device == nullptr || blur == nullptr || shadow == nullptr || blurred == nullptr || spare == nullptr) return nullptr;
  const GaussianTaps taps = CombinedGaussianTaps(dispersion, rounds);
  const unsigned atOnce = taps.pairs <= kFewPairs ? 1 : 2;
  unsigned passes = 0;
  shadow->SetTechnique("TShader");
  if (!shadow->Begin(&passes, 0)) return nullptr;
  if (passes <= atOnce) {
    // A shadow effect with the mask alone: the rounds, then the mask back into `blurred`.
    shadow->End();
    DrawGaussianRoundsOver(boxes, outside, device, blur, 1, rounds, false, 1.0f, false, nullptr, spare, blurred,
                           dispersion);
    DrawShadowMaskOver(boxes, device, shadow, shadowColour, blurred, spare);
    return blurred;
  }
  TargetCleared(device, spare, 0, !boxes.empty());
  if (!boxes.empty()) {
    shadow->BeginPass(atOnce);
    shadow->SetTexture("g_texture", blurred->GetTexture());
    shadow->SetVector("g_shadowColor", shadowColour);
    shadow->SetFloat("g_MapHeight", static_cast<float>(blurred->GetHeight()));
    shadow->SetFloat("g_centre", taps.centre);
    shadow->SetFloatArray("g_pairOffset", taps.offset.data(), kMostPairs);
    shadow->SetFloatArray("g_pairWeight", taps.weight.data(), kMostPairs);
    shadow->CommitChanges();
    DrawPieces(boxes, spare, blurred, 0.0f, 0.0f, kBlendAlpha);
    shadow->EndPass();
  }
  shadow->End();
  return spare;
}

void DrawSourceOver(const std::vector<ImageBox>& boxes, Vantor::CImage* onto, Vantor::CImage* source, float dx,
                    float dy, int blendMode) {
  if (onto == nullptr || source == nullptr) return;
  DrawPieces(boxes, onto, source, dx, dy, blendMode);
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
