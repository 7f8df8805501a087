#pragma once
// The full-screen passes the title, menu and game scenes share: one direction of a separable
// Gaussian blur from one image into another, and the mask pass that turns a blurred silhouette
// image into a tinted shadow (or glow) image. Both draw the source as a quad covering the whole
// target through the given effect (technique "TShader") and hold no state of their own.
//
// The effects are data: "materials\Gaussian.obj" and the shadow effects such as
// "materials\Menu_Shadow.obj" (pass 0, "g_texture", "g_shadowColor"). A blur's `pass` is its
// axis (0: x, 1: y); the blur picks the effect's pass of that axis that reads the taps the
// dispersion needs. A null device, effect, target or source draws nothing.
#include <array>
#include <vector>

#include "platform/gfx/Math.h"
#include "platform/gfx/Types.h"

namespace gfx {
class Device;
class Effect;
}
namespace Vantor {
class CImage;
}

// The eight tap weights of a blur of the given dispersion: w[i] = exp(-0.5 (2i + 1)^2 / d^2),
// scaled so that they sum to one half (each weight serves one tap on either side).
std::array<float, 8> GaussianWeights(int dispersion);

// `rounds` blur passes of one dispersion along one axis (between images of one size) as the
// taps of one pass: the centre texel's weight, and up to eight pairs of neighbouring texels on
// either side, each pair read by one linear fetch `offset[i]` texels away and weighed
// `weight[i]`. Rounds from 1 to 3; the software renderer finishes an image's work whenever the
// target changes, so one pass with more taps is cheaper than passes one after another.
struct GaussianTaps {
  float centre = 1.0f;
  int pairs = 0;
  std::array<float, 8> offset{}, weight{};
};
GaussianTaps CombinedGaussianTaps(int dispersion, int rounds);

// Clears the target to 0 and draws the source into it through the given pass of the blur
// effect. With lockAlpha the output alpha is `alpha`, with lockColor the output colour is
// *colour (its red, green and blue); otherwise both come from the blurred source.
void DrawGaussianPass(gfx::Device* device, gfx::Effect* effect, unsigned pass, bool lockAlpha, float alpha,
                      bool lockColor, const gfx::Vec4* colour, Vantor::CImage* target, Vantor::CImage* source,
                      int dispersion);

// As DrawGaussianPass, with `rounds` passes along the axis of `pass` done at once (see
// DrawGaussianRoundsOver below for what the images must be).
void DrawGaussianRounds(gfx::Device* device, gfx::Effect* effect, unsigned pass, int rounds, bool lockAlpha,
                        float alpha, bool lockColor, const gfx::Vec4* colour, Vantor::CImage* target,
                        Vantor::CImage* source, int dispersion);

// Clears the target to 0 and draws the source into it through pass 0 of the shadow effect, which
// colours it with shadowColour (red, green, blue, alpha, each 0..1).
void DrawShadowMask(gfx::Device* device, gfx::Effect* effect, const gfx::Vec4& shadowColour, Vantor::CImage* target,
                    Vantor::CImage* source);

// A rectangle of an image in its pixels, [x0, x1) x [y0, y1), row 0 at the top.
struct ImageBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The passes above drawn only over the given boxes of the target (they must not overlap); the
// rest of the target is cleared to `outside`, what the whole pass would leave where the source
// holds nothing. Inside the boxes the pixels are those of the whole pass, so a caller that knows
// where a picture's content lies blurs just that part. No boxes: the target is only cleared.
void DrawGaussianPassOver(const std::vector<ImageBox>& boxes, gfx::Colour outside, gfx::Device* device,
                          gfx::Effect* effect, unsigned pass, bool lockAlpha, float alpha, bool lockColor,
                          const gfx::Vec4* colour, Vantor::CImage* target, Vantor::CImage* source, int dispersion);
// As DrawGaussianPassOver, with `rounds` passes along the axis of `pass` (0: x, 1: y) done at
// once through the effect's pass 2 or 3 (one round: the pass itself). Target and source must be
// of one size, and every round but the first must see opaque alpha (a first round that locks
// the alpha at 1 does), so that the rounds are plain convolutions.
void DrawGaussianRoundsOver(const std::vector<ImageBox>& boxes, gfx::Colour outside, gfx::Device* device,
                            gfx::Effect* effect, unsigned pass, int rounds, bool lockAlpha, float alpha,
                            bool lockColor, const gfx::Vec4* colour, Vantor::CImage* target,
                            Vantor::CImage* source, int dispersion);
void DrawShadowMaskOver(const std::vector<ImageBox>& boxes, gfx::Device* device, gfx::Effect* effect,
                        const gfx::Vec4& shadowColour, Vantor::CImage* target, Vantor::CImage* source);
// The last blur rounds along y of a silhouette already blurred along x (`blurred`, opaque, as a
// first round that locks the alpha leaves it), then the shadow effect's mask of the result, over
// the boxes: what DrawGaussianRoundsOver into `spare` and DrawShadowMaskOver back into `blurred`
// draw. A shadow effect with a pass that does both (pass 1 for up to four pairs of taps, pass 2
// for eight) does them as one pass into `spare`, the rest of it cleared to transparent black:
// a change of render target fewer, the picture the same but for the rounding between the two
// passes. Returns the image that holds the shadow (null: nothing drawn, an argument missing).
Vantor::CImage* DrawShadowOver(const std::vector<ImageBox>& boxes, gfx::Colour outside, gfx::Device* device,
                               gfx::Effect* blur, gfx::Effect* shadow, int rounds, const gfx::Vec4& shadowColour,
                               Vantor::CImage* blurred, Vantor::CImage* spare, int dispersion);
// Draws the part of `source` that lies under each box of `onto` (source pixels scaled to the
// target's size, the whole source shifted by (-dx, +dy) in clip space), as a full-target quad of
// the source would draw it: filter linear, the given blend mode, alpha 1.
void DrawSourceOver(const std::vector<ImageBox>& boxes, Vantor::CImage* onto, Vantor::CImage* source, float dx,
                    float dy, int blendMode);
