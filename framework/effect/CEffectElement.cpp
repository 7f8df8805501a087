/*
 * Runs the life of the effect elements and works out the shapes, colours and sizes they show. Each
 * concrete Update goes to StepLife, which moves the animators, counts frame and handles the end.
 * Progress turns frame into the time since the delay, and the fill methods, ScaleAt and AlphaAt
 * ease between start and end values for such a time. The Reach methods repeat the size formulas of
 * the fill methods, so a change to one must be made in the other.
 */
#include "framework/effect/CEffectElement.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "framework/util/Ease.h"

namespace Effect {

// Shared ---------------------------------------------------------------------------------------

Color LerpColor(Color start, Color end, double e) {
  constexpr float kByteToUnit = 0.003921568859368563f;  // 1 / 255
  const float ef = static_cast<float>(e);
  Color out = 0;
  // The four bytes, alpha included, are blended alike, so their order within the colour does not
  // matter.
  for (int shift = 0; shift <= 24; shift += 8) {
    const float cs = static_cast<float>((start >> shift) & 0xFFu) * kByteToUnit;
    const float ce = static_cast<float>((end >> shift) & 0xFFu) * kByteToUnit;
    const float c = cs + ef * (ce - cs);
    Color byte;
    // The limits are tested before the cast because converting a negative, too large or NaN float
    // to an integer is undefined. NaN fails both comparisons and is caught by c == c being false,
    // giving 0. Blending 0 to 255 at 0.5 gives 127.5 + 0.5, so 128.
    if (c >= 1.0f) byte = 255;
    else if (c <= 0.0f || !(c == c)) byte = 0;
    else byte = static_cast<Color>(c * 255.0f + 0.5f);
    out |= byte << shift;
  }
  return out;
}

double EaseValue(double start, double end, int easeType, int t, int duration) {
  // The result is not clamped: a curve that leaves 0..1 carries the value past start or end. From
  // 2 to 6, an ease of 0.25 gives 3.
  return (end - start) * Effect::Ease(easeType, t, duration) + start;
}

// Delay, duration and killAtEnd come as separate arguments because they are fields of the concrete
// create infos, not of the base one. Either animator may come out null.
IEffectElement::IEffectElement(const Vector3& offset, const IEffectElementCreateInfo& info, int delay, int duration,
                               int killAtEnd)
    : Vantor::Task::ITask(info),
      offset(offset),
      animatorA(CreateEffectAnimator(info.animatorTypeA, info.animatorA)),
      animatorB(CreateEffectAnimator(info.animatorTypeB, info.animatorB)),
      drawFlags(info.drawFlags),
      delay(delay),
      duration(duration),
      killAtEnd(killAtEnd) {}

// Releases A before B; plain member destruction would go the other way round.
IEffectElement::~IEffectElement() {
  animatorA.reset();
  animatorB.reset();
}

// Moves the animators only. Counting and ending belong to StepLife, which the concrete classes
// call from their own Update.
void IEffectElement::Update(void* /*ctx*/) {
  if (animatorA) animatorA->Update(1.0);
  if (animatorB) animatorB->Update(1.0);
}

void IEffectElement::StepLife(bool holdOnKill) {
  // The qualified name is essential: a virtual call would land in the concrete Update, which calls
  // StepLife again without end. At frame == delay no move has been made yet, so progress 0 shows
  // the animators' starting state.
  if (delay <= frame) IEffectElement::Update(nullptr);
  // Wide arithmetic: delay and duration come from scripts and may be extreme.
  const long long end = static_cast<long long>(delay) + duration;
  // With delay 10 and duration 5, the update that brings next to 15 is the first one over. An
  // element that is not killed is set back to 15 on later updates, so its progress stays 5 while
  // its animators keep moving.
  long long next = static_cast<long long>(frame) + 1;
  const bool over = next - delay >= duration;
  if (over && (killAtEnd == 0 || holdOnKill)) next = end;
  // A killed element without holdOnKill keeps its counted frame, so a further update takes its
  // progress past duration.
  if (over && killAtEnd != 0) Kill();
  // The sum of delay and duration may not fit an int, so the value is limited before it is
  // narrowed.
  frame = static_cast<int>(std::clamp<long long>(next, INT_MIN, INT_MAX));
}

int IEffectElement::Progress() const {
  // Negative while the delay is running: frame 0 with delay 10 gives -10.
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(frame) - delay, INT_MIN, INT_MAX));
}

Vector3 IEffectElement::Placement() const {
  // The offset is added on each call and never fed to the animator, so changing it shifts the
  // whole path at once.
  return animatorA ? offset + animatorA->position : offset;
}

Vector3 IEffectElement::AnglesB() const { return animatorB ? animatorB->position : Vector3(); }

// Circle ---------------------------------------------------------------------------------------

CEffectElement_Circle::CEffectElement_Circle(const CEffectElement_CircleCreateInfo& info)
    : CEffectElement_Circle(Vector3(), info) {}

// The buffer gets its 34 entries here once; FillVertices writes by index and does not resize it.
CEffectElement_Circle::CEffectElement_Circle(const Vector3& position, const CEffectElement_CircleCreateInfo& info)
    : IEffectElement(position, info, info.delay, info.duration, info.killAtEnd),
      centerColorStart(info.centerColorStart),
      centerColorEnd(info.centerColorEnd),
      edgeColorStart(info.edgeColorStart),
      edgeColorEnd(info.edgeColorEnd),
      radiusStart(info.radiusStart),
      radiusEnd(info.radiusEnd),
      easeType(info.easeType),
      blendMode(info.blendMode),
      orientation(info.orientation),
      vertices_(34) {}

void CEffectElement_Circle::Update(void* /*ctx*/) { StepLife(false); }

const std::vector<ColorVertex>& CEffectElement_Circle::FillVertices(int t) {
  // One ease value drives both colours and the radius, so they change in step.
  const double e = Effect::Ease(easeType, t, duration);
  const Color center = LerpColor(centerColorStart, centerColorEnd, e);
  const Color edge = LerpColor(edgeColorStart, edgeColorEnd, e);
  const double r = (radiusEnd - radiusStart) * e + radiusStart;
  // The returned buffer is the element's own and the next call overwrites it.
  vertices_[0] = {0.0f, 0.0f, 0.0f, center};
  for (int i = 0; i <= 32; ++i) {
    // A full turn in 32 steps toward negative angles; the last point closes on the first.
    const float a = static_cast<float>(i) * -6.2831854820251465f * 0.03125f;
    // Index 0 is the centre, hence the shift by one. At i = 8 the angle is a quarter turn
    // backwards, which puts the point at about (0, -r).
    vertices_[static_cast<size_t>(i) + 1] = {static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)),
                                             0.0f, edge};
  }
  return vertices_;
}

// Ring -----------------------------------------------------------------------------------------

CEffectElement_Ring::CEffectElement_Ring(const CEffectElement_RingCreateInfo& info)
    : CEffectElement_Ring(Vector3(), info) {}

// The buffer is sized from the clamped member, which is declared before it and so already set: a
// request for 0 segments gives 1 and 4 vertices, 5000 gives 1024 and 2050 vertices. Raising
// segments later would make FillBand write past the end.
CEffectElement_Ring::CEffectElement_Ring(const Vector3& position, const CEffectElement_RingCreateInfo& info)
    : IEffectElement(position, info, info.delay, info.duration, info.killAtEnd),
      innerColorStart(info.innerColorStart),
      innerColorEnd(info.innerColorEnd),
      middleColorStart(info.middleColorStart),
      middleColorEnd(info.middleColorEnd),
      outerColorStart(info.outerColorStart),
      outerColorEnd(info.outerColorEnd),
      colorEaseType(info.colorEaseType),
      radiusStart(info.radiusStart),
      radiusEnd(info.radiusEnd),
      radiusEaseType(info.radiusEaseType),
      widthStart(info.widthStart),
      widthEnd(info.widthEnd),
      widthEaseType(info.widthEaseType),
      segments(std::clamp(info.segments, 1, kMaxRingSegments)),
      bands(info.bands),
      innerShare(info.innerShare),
      blendMode(info.blendMode),
      orientation(info.orientation),
      vertices_(static_cast<size_t>(2 * segments + 2)) {}

void CEffectElement_Ring::Update(void* /*ctx*/) { StepLife(false); }

// Both bands are written to the same buffer, so one has to be used before the other is filled.
const std::vector<ColorVertex>& CEffectElement_Ring::FillBand(int t, Band band) {
  // Colour, radius and width each have their own curve, but all run over the same duration.
  const double e1 = Effect::Ease(colorEaseType, t, duration);
  const Color inner = LerpColor(innerColorStart, innerColorEnd, e1);
  const Color middle = LerpColor(middleColorStart, middleColorEnd, e1);
  const Color outer = LerpColor(outerColorStart, outerColorEnd, e1);
  const double radius = EaseValue(radiusStart, radiusEnd, radiusEaseType, t, duration);
  const double width = EaseValue(widthStart, widthEnd, widthEaseType, t, duration);
  // The inner edge never passes the centre.
  const double widthIn = std::min(innerShare * width, radius);
  // Only the inner part is limited. With radius 2, width 8 and innerShare 0.5, the inner width is
  // cut from 4 to 2 while the outer stays 4.
  const double widthOut = (1.0 - innerShare) * width;

  // Both bands meet at radius with the middle colour, so there is no step between them. With
  // radius 10, width 4 and innerShare 0.25, the outer band spans 13 to 10 and the inner one 10 to
  // 9.
  const double r0 = band == Band::Outer ? radius + widthOut : radius;
  const double r1 = band == Band::Outer ? radius : radius - widthIn;
  const Color c0 = band == Band::Outer ? outer : middle;
  const Color c1 = band == Band::Outer ? middle : inner;
  // The extra step repeats the first angle a full turn later and closes the strip.
  for (int i = 0; i <= segments; ++i) {
    // Multiplying by the double first keeps the division by segments from being an integer one.
    // The lower clamp on segments rules out a zero divisor.
    const double a = i * 6.2831854820251465 / segments;
    const double c = std::cos(a), s = std::sin(a);
    // Even entries lie on the band's outer edge and odd ones on its inner edge, the zigzag order a
    // triangle strip needs.
    vertices_[static_cast<size_t>(2 * i)] = {static_cast<float>(r0 * c), static_cast<float>(r0 * s), 0.0f, c0};
    vertices_[static_cast<size_t>(2 * i + 1)] = {static_cast<float>(r1 * c), static_cast<float>(r1 * s), 0.0f, c1};
  }
  return vertices_;
}

// Sprite ---------------------------------------------------------------------------------------

CEffectElement_Sprite::CEffectElement_Sprite(const CEffectElement_SpriteCreateInfo& info)
    : CEffectElement_Sprite(Vector3(), info) {}

CEffectElement_Sprite::CEffectElement_Sprite(const Vector3& position, const CEffectElement_SpriteCreateInfo& info)
    : IEffectElement(position, info, info.delay, info.duration, info.killAtEnd),
      textureName(info.textureName),
      widthStart(info.widthStart),
      widthEnd(info.widthEnd),
      widthEaseType(info.widthEaseType),
      heightStart(info.heightStart),
      heightEnd(info.heightEnd),
      heightEaseType(info.heightEaseType),
      alphaStart(info.alphaStart),
      alphaEnd(info.alphaEnd),
      alphaEaseType(info.alphaEaseType),
      blendMode(info.blendMode),
      orientation(info.orientation),
      vertices_(4) {}

// Unlike the other elements, the sprite holds its frame at delay + duration even when killed, so
// its progress does not run past the end.
void CEffectElement_Sprite::Update(void* /*ctx*/) { StepLife(true); }

const std::vector<TexturedVertex>& CEffectElement_Sprite::FillVertices(int t) {
  const float w = static_cast<float>(EaseValue(widthStart, widthEnd, widthEaseType, t, duration));
  const float h = static_cast<float>(EaseValue(heightStart, heightEnd, heightEaseType, t, duration));
  // Alpha is cut to a whole byte, not rounded as in LerpColor: 0.5 gives 127.5 and then 127. A NaN
  // fails both tests below and becomes 0.
  const double a = EaseValue(alphaStart, alphaEnd, alphaEaseType, t, duration) * 255.0;
  // The alpha byte is kept to 0..255 so that an alpha beyond 0..1 cannot spill into the colour.
  const Color alpha = a >= 255.0 ? 255u : (a > 0.0 ? static_cast<Color>(a) : 0u);
  const Color white = (alpha << 24) | 0x00FFFFFFu;
  // Strip order is top left, top right, bottom left, bottom right. Texture v grows downward while
  // y grows upward. The rectangle is centred on the origin, so a rotation turns it about its
  // middle.
  vertices_[0] = {-w / 2, h / 2, 0.0f, white, 0.0f, 0.0f};
  vertices_[1] = {w / 2, h / 2, 0.0f, white, 1.0f, 0.0f};
  vertices_[2] = {-w / 2, -h / 2, 0.0f, white, 0.0f, 1.0f};
  vertices_[3] = {w / 2, -h / 2, 0.0f, white, 1.0f, 1.0f};
  return vertices_;
}

// Model ----------------------------------------------------------------------------------------

CEffectElement_Model::CEffectElement_Model(const CEffectElement_ModelCreateInfo& info)
    : CEffectElement_Model(Vector3(), info) {}

CEffectElement_Model::CEffectElement_Model(const Vector3& position, const CEffectElement_ModelCreateInfo& info)
    : IEffectElement(position, info, info.delay, info.duration, info.killAtEnd),
      modelName(info.modelName),
      scaleStart(info.scaleStart),
      scaleEnd(info.scaleEnd),
      scaleEaseType(info.scaleEaseType),
      alphaStart(info.alphaStart),
      alphaEnd(info.alphaEnd),
      alphaEaseType(info.alphaEaseType),
      blendMode(info.blendMode) {}

void CEffectElement_Model::Update(void* /*ctx*/) { StepLife(false); }

float CEffectElement_Model::ScaleAt(int t) const {
  // No lower limit is applied, so a curve that overshoots can return a scale outside the start and
  // end values.
  return static_cast<float>(EaseValue(scaleStart, scaleEnd, scaleEaseType, t, duration));
}

float CEffectElement_Model::AlphaAt(int t) const {
  // The value is returned as eased, without the clamping the sprite applies to its alpha.
  return static_cast<float>(EaseValue(alphaStart, alphaEnd, alphaEaseType, t, duration));
}

// Reach ----------------------------------------------------------------------------------------

std::optional<double> CEffectElement_Circle::Reach(const CDrawContext& /*ctx*/) const {
  const double e = Effect::Ease(easeType, Progress(), duration);
  // A radius may pass below zero; its points then lie opposite, at the same distance, hence the
  // absolute value.
  return std::abs((radiusEnd - radiusStart) * e + radiusStart);
}

std::optional<double> CEffectElement_Ring::Reach(const CDrawContext& /*ctx*/) const {
  const int t = Progress();
  const double radius = EaseValue(radiusStart, radiusEnd, radiusEaseType, t, duration);
  const double width = EaseValue(widthStart, widthEnd, widthEaseType, t, duration);
  // The same limit as in FillBand, so that the edges measured here are the ones drawn.
  const double widthIn = std::min(innerShare * width, radius);
  const double widthOut = (1.0 - innerShare) * width;
  // The bands flags are not read, so the outer edge counts even when only the inner band is
  // chosen. Radius 10 with widths 1 and 3 gives 13.
  return std::max({std::abs(radius + widthOut), std::abs(radius), std::abs(radius - widthIn)});
}

std::optional<double> CEffectElement_Sprite::Reach(const CDrawContext& /*ctx*/) const {
  const int t = Progress();
  const float w = static_cast<float>(EaseValue(widthStart, widthEnd, widthEaseType, t, duration));
  const float h = static_cast<float>(EaseValue(heightStart, heightEnd, heightEaseType, t, duration));
  // Half the diagonal is the distance from the centre to a corner, which no rotation changes: 6 by
  // 8 gives 5. The sizes go through float as in FillVertices, and their sign makes no difference.
  return 0.5 * std::hypot(static_cast<double>(w), static_cast<double>(h));
}

}  // namespace Effect
