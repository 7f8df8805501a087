/*
 * Exercises the timed life of effect elements and the geometry they hand to drawing. An element is
 * built from a create info holding a delay, a duration, an end rule and two animator descriptions;
 * repeated Update calls carry it through the delay, its progress and its end, while Placement adds
 * the first animator to a fixed offset. The vertex and easing tests skip that clock and pass a
 * progress value straight in, so their expected numbers follow from the start and end values
 * alone. The last tests push delay and duration to the ends of the int range and to zero.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "framework/effect/CEffectElement.h"

using namespace Effect;

namespace {

const Vector3 kZero;

// Create infos hold only pointers to these descriptions, so declare an Animators before the
// elements that use it and it will outlive them. Its still member goes with animator type 1 and
// flying with type 0; flying gains 1 in x per update.
struct Animators {
  CEffectAnimator_StillCreateInfo still{Vector3(1, 2, 0), kZero};
  CEffectAnimator_DynamicsCreateInfo flying{kZero, kZero, Vector3(1, 0, 0), kZero, kZero, kZero};
};

// Fills the timing and puts the same description and type into both animator slots, leaving every
// other field at the default of Info. With no animator given the pointers stay null, which suits
// tests that only look at timing or vertices.
template <typename Info>
Info Timed(int delay, int duration, int killAtEnd, const IEffectAnimatorCreateInfo* a = nullptr, int typeA = 1) {
  Info info;
  info.delay = delay;
  info.duration = duration;
  info.killAtEnd = killAtEnd;
  info.animatorTypeA = typeA;
  info.animatorA = a;
  info.animatorTypeB = typeA;
  info.animatorB = a;
  return info;
}

TEST(EffectElement, KilledByItsLastUpdate) {
  // With no delay and a duration of 30, updates 1 to 29 must leave it alive and update 30 must
  // kill it, so an off-by-one at either side fails.
  CEffectElement_Circle c(Timed<CEffectElement_CircleCreateInfo>(0, 30, 1));
  for (int i = 1; i < 30; ++i) {
    c.Update(nullptr);
    ASSERT_FALSE(c.IsKilled()) << i;
  }
  c.Update(nullptr);
  EXPECT_TRUE(c.IsKilled());
}

TEST(EffectElement, WithoutKillItHoldsItsLastProgressWhileItsAnimatorsMove) {
  Animators an;
  CEffectElement_Ring r(Timed<CEffectElement_RingCreateInfo>(0, 30, 0, &an.flying, 0));
  for (int i = 0; i < 30; ++i) r.Update(nullptr);
  EXPECT_EQ(r.Progress(), 30);
  // Taken when progress has just reached its limit. Five more updates at 1 per update must add
  // exactly 5 to x while progress stays at 30, so the animators run on a clock that the duration
  // does not stop.
  const float x = r.Placement().x;
  for (int i = 0; i < 5; ++i) r.Update(nullptr);
  EXPECT_FALSE(r.IsKilled());
  EXPECT_EQ(r.Progress(), 30);
  EXPECT_FLOAT_EQ(r.Placement().x, x + 5);
}

TEST(EffectElement, CourseOfADelayedElement) {
  Animators an;
  // Circle and sprite share one timing but not one first frame: the circle appears after update 3
  // with progress 0, the sprite only after update 4 with progress 1. Both are killed by update 8,
  // which is delay plus duration.
  const int D = 3;
  CEffectElement_Circle c(Timed<CEffectElement_CircleCreateInfo>(D, 5, 1, &an.flying, 0));
  CEffectElement_Sprite s(Timed<CEffectElement_SpriteCreateInfo>(D, 5, 1, &an.flying, 0));
  for (int i = 1; i <= D; ++i) {
    EXPECT_FALSE(c.IsVisible());
    EXPECT_FALSE(s.IsVisible());
    c.Update(nullptr);
    s.Update(nullptr);
  }
  // After update D the circle shows progress 0 with its animators not yet moved.
  EXPECT_TRUE(c.IsVisible());
  EXPECT_EQ(c.Progress(), 0);
  EXPECT_EQ(c.Placement().x, 0.0f);
  EXPECT_FALSE(s.IsVisible());
  // This is update 4, the first one that moves the animators, so x goes from 0 to 1.
  c.Update(nullptr);
  s.Update(nullptr);
  EXPECT_TRUE(s.IsVisible());
  EXPECT_EQ(s.Progress(), 1);
  EXPECT_EQ(c.Placement().x, 1.0f);
  // Covers updates 5 to 8. The check stands before each update, so the circle is proved alive
  // after update 7 and killed only by the eighth.
  for (int i = D + 2; i <= D + 5; ++i) {
    EXPECT_FALSE(c.IsKilled());
    c.Update(nullptr);
    s.Update(nullptr);
  }
  EXPECT_TRUE(c.IsKilled());
  EXPECT_TRUE(s.IsKilled());
  EXPECT_EQ(s.Progress(), 5);
}

TEST(EffectElement, PlacementIsOffsetPlusAnimatorA) {
  Animators an;
  CEffectElement_Sprite s(Vector3(3, 0, 0), Timed<CEffectElement_SpriteCreateInfo>(0, 5, 0, &an.still));
  // x is 3 + 1 = 4 and y is 0 + 2 = 2. The offset belongs to the placement only: AnglesB comes
  // from the second animator, built from the same description, and its x stays 1.
  const Vector3 p = s.Placement();
  EXPECT_EQ(p.x, 4.0f);
  EXPECT_EQ(p.y, 2.0f);
  EXPECT_EQ(s.AnglesB().x, 1.0f);
  EXPECT_EQ(s.GetTypeId(), 102);
  EXPECT_EQ(s.GetKind(), 2);
  // An animator type outside 0..3 leaves that animator out.
  CEffectElement_Sprite none(Vector3(3, 0, 0), Timed<CEffectElement_SpriteCreateInfo>(0, 5, 0, &an.still, 9));
  EXPECT_EQ(none.animatorA, nullptr);
  // Without animator A the placement falls back to the bare offset instead of reading through the
  // null pointer.
  EXPECT_EQ(none.Placement().x, 3.0f);
}

TEST(EffectElement, TypeIds) {
  EXPECT_EQ(CEffectElement_Circle(CEffectElement_CircleCreateInfo()).GetTypeId(), 100);
  EXPECT_EQ(CEffectElement_Ring(CEffectElement_RingCreateInfo()).GetTypeId(), 101);
  EXPECT_EQ(CEffectElement_Model(CEffectElement_ModelCreateInfo()).GetTypeId(), 104);
  EXPECT_EQ(CEffectElement_Model(CEffectElement_ModelCreateInfo()).GetKind(), 2);
}

TEST(EffectElement, CircleVertices) {
  CEffectElement_CircleCreateInfo info = Timed<CEffectElement_CircleCreateInfo>(0, 10, 0);
  info.radiusStart = 0;
  info.radiusEnd = 2;
  info.centerColorStart = 0xFF000000;
  info.centerColorEnd = 0xFFFFFFFF;
  info.edgeColorStart = info.edgeColorEnd = 0x80102030;
  CEffectElement_Circle c(info);
  const auto& v = c.FillVertices(5);
  // One centre vertex plus 33 on the edge: 32 steps around the circle, with the first edge point
  // repeated at the end to close the fan. At progress 5 of 10 the radius is halfway from 0 to 2,
  // so the edge lies at 1.
  ASSERT_EQ(v.size(), 34u);
  EXPECT_EQ(v[0].x, 0.0f);
  EXPECT_EQ(v[0].colour, 0xFF808080u);  // half way: 0.5 of each channel gives 128
  EXPECT_NEAR(v[1].x, 1.0f, 1e-6);
  EXPECT_NEAR(v[1].y, 0.0f, 1e-6);
  // Index 9 is 8 steps of 32 past index 1, a quarter turn. Its y is -1, so the circle runs towards
  // negative angles, the opposite way to the ring.
  EXPECT_NEAR(v[9].x, 0.0f, 1e-6);
  EXPECT_NEAR(v[9].y, -1.0f, 1e-6);
  EXPECT_NEAR(v[33].x, v[1].x, 1e-6);
  EXPECT_NEAR(v[33].y, v[1].y, 1e-6);
  EXPECT_EQ(v[17].colour, 0x80102030u);
}

TEST(EffectElement, ColorInterpolation) {
  EXPECT_EQ(LerpColor(0x00000000, 0xFFFFFFFF, 0.5), 0x80808080u);
  EXPECT_EQ(LerpColor(0x12345678, 0x9ABCDEF0, 0.0), 0x12345678u);
  EXPECT_EQ(LerpColor(0x12345678, 0x9ABCDEF0, 1.0), 0x9ABCDEF0u);
  // Each channel is blended on its own and rounded to nearest: alpha 63.75 becomes 64 (0x40), red
  // 191.25 becomes 191 (0xBF), green 63.75 becomes 0x40.
  EXPECT_EQ(LerpColor(0x00FF0000, 0xFF00FF00, 0.25), 0x40BF4000u);
}

TEST(EffectElement, RingBands) {
  CEffectElement_RingCreateInfo info = Timed<CEffectElement_RingCreateInfo>(0, 10, 0);
  info.radiusStart = info.radiusEnd = 1;
  info.widthStart = info.widthEnd = 0.5;
  info.innerShare = 0.2;
  info.segments = 16;
  info.bands = 3;
  info.outerColorStart = info.outerColorEnd = 0x01000000;
  info.middleColorStart = info.middleColorEnd = 0x02000000;
  info.innerColorStart = info.innerColorEnd = 0x03000000;
  CEffectElement_Ring r(info);
  auto radius = [](const ColorVertex& v) { return std::hypot(v.x, v.y); };
  const auto& outer = r.FillBand(0, CEffectElement_Ring::Band::Outer);
  // Two vertices for each of 16 + 1 angles, the last angle repeating the first. Even indices lie
  // on the band's outer edge and odd ones on its inner edge.
  ASSERT_EQ(outer.size(), 34u);
  // innerShare splits the width around the radius: 0.2 of 0.5 goes inwards and the rest outwards,
  // giving edges at 1 - 0.1 = 0.9 and 1 + 0.4 = 1.4. The two bands meet at radius 1 in the middle
  // colour.
  EXPECT_NEAR(radius(outer[0]), 1.4, 1e-6);
  EXPECT_NEAR(radius(outer[1]), 1.0, 1e-6);
  EXPECT_EQ(outer[0].colour, 0x01000000u);
  EXPECT_EQ(outer[1].colour, 0x02000000u);
  EXPECT_NEAR(outer[2].y, 1.4 * std::sin(6.2831854820251465 / 16), 1e-6) << "positive angles";
  EXPECT_NEAR(outer[32].x, outer[0].x, 1e-6);
  const auto& inner = r.FillBand(0, CEffectElement_Ring::Band::Inner);
  EXPECT_NEAR(radius(inner[0]), 1.0, 1e-6);
  EXPECT_NEAR(radius(inner[1]), 0.9, 1e-6);
  EXPECT_EQ(inner[0].colour, 0x02000000u);
  EXPECT_EQ(inner[1].colour, 0x03000000u);

  info.innerShare = 1;
  info.widthStart = info.widthEnd = 3;
  // The whole width of 3 now points inwards from radius 1, which would put the inner edge at -2.
  // It has to stop at 0, or the band would fold through the centre.
  CEffectElement_Ring cut(info);
  EXPECT_NEAR(radius(cut.FillBand(0, CEffectElement_Ring::Band::Inner)[1]), 0.0, 1e-6);
}

TEST(EffectElement, RingSegmentsAreKeptInRange) {
  CEffectElement_RingCreateInfo info;
  info.radiusStart = info.radiusEnd = 1;
  for (int segments : {0, -5}) {
    info.segments = segments;
    CEffectElement_Ring r(info);
    EXPECT_EQ(r.segments, 1);
    EXPECT_EQ(r.FillBand(0, CEffectElement_Ring::Band::Outer).size(), 4u);
  }
  // The upper limit matters for the vertex count too: 2 * (1 << 30) + 2 no longer fits in an int.
  info.segments = 1 << 30;
  CEffectElement_Ring big(info);
  EXPECT_EQ(big.segments, kMaxRingSegments);
  EXPECT_EQ(big.FillBand(0, CEffectElement_Ring::Band::Inner).size(), static_cast<size_t>(2 * kMaxRingSegments + 2));
}

TEST(EffectElement, SpriteVertices) {
  CEffectElement_SpriteCreateInfo info = Timed<CEffectElement_SpriteCreateInfo>(0, 10, 0);
  info.widthStart = 2;
  info.widthEnd = 4;
  info.heightStart = info.heightEnd = 1;
  info.alphaStart = info.alphaEnd = 0.5;
  CEffectElement_Sprite s(info);
  // Halfway between widths 2 and 4 the width is 3, so x runs from -1.5 to 1.5. The corners come in
  // triangle strip order, upper pair first, with v growing as y falls.
  const auto& v = s.FillVertices(5);
  ASSERT_EQ(v.size(), 4u);
  const float expect[4][4] = {{-1.5f, 0.5f, 0, 0}, {1.5f, 0.5f, 1, 0}, {-1.5f, -0.5f, 0, 1}, {1.5f, -0.5f, 1, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(v[i].x, expect[i][0]) << i;
    EXPECT_FLOAT_EQ(v[i].y, expect[i][1]) << i;
    EXPECT_EQ(v[i].u, expect[i][2]) << i;
    EXPECT_EQ(v[i].v, expect[i][3]) << i;
    EXPECT_EQ(v[i].colour, 0x7FFFFFFFu) << i;  // 0.5 * 255 = 127.5, integer part 127
  }
}

TEST(EffectElement, SpriteAlphaStaysWithinAByte) {
  // Alpha is limited before it becomes a byte. Unlimited, 1.5 * 255 would give 382, whose low
  // eight bits are 0x7E, and an over-bright sprite would turn half transparent.
  struct Case { double alpha; Color color; };
  for (const Case c : {Case{1.5, 0xFFFFFFFF}, Case{-0.5, 0x00FFFFFF}, Case{1.0, 0xFFFFFFFF}, Case{0.0, 0x00FFFFFF}}) {
    CEffectElement_SpriteCreateInfo info = Timed<CEffectElement_SpriteCreateInfo>(0, 10, 0);
    info.alphaStart = info.alphaEnd = c.alpha;
    CEffectElement_Sprite s(info);
    EXPECT_EQ(s.FillVertices(0)[0].colour, c.color) << c.alpha;
  }
}

TEST(EffectElement, ModelEasesScaleAndAlpha) {
  CEffectElement_ModelCreateInfo info = Timed<CEffectElement_ModelCreateInfo>(0, 10, 0);
  info.scaleStart = 1;
  info.scaleEnd = 3;
  info.alphaStart = 1;
  info.alphaEnd = 0;
  CEffectElement_Model m(info);
  EXPECT_FLOAT_EQ(m.ScaleAt(5), 2.0f);
  EXPECT_FLOAT_EQ(m.AlphaAt(5), 0.5f);
  EXPECT_FLOAT_EQ(m.ScaleAt(10), 3.0f);
}

TEST(EffectElement, ExtremeTimesFromScriptsStayInRange) {
  // Time minus a delay of INT_MIN exceeds the int range at once, so progress must be limited to
  // the duration without wrapping.
  CEffectElement_Sprite early(Timed<CEffectElement_SpriteCreateInfo>(INT_MIN, INT_MAX, 0));
  for (int i = 0; i < 3; ++i) early.Update(nullptr);
  EXPECT_TRUE(early.IsVisible());
  EXPECT_EQ(early.Progress(), INT_MAX);
  // INT_MAX + INT_MAX wrapped to 32 bits is -2, an end time already past. The element must instead
  // stay hidden and alive.
  CEffectElement_Circle late(Timed<CEffectElement_CircleCreateInfo>(INT_MAX, INT_MAX, 1));
  for (int i = 0; i < 3; ++i) late.Update(nullptr);
  EXPECT_FALSE(late.IsVisible());
  EXPECT_FALSE(late.IsKilled());
  CEffectElement_Ring negative(Timed<CEffectElement_RingCreateInfo>(0, -5, 1));
  negative.Update(nullptr);
  EXPECT_TRUE(negative.IsKilled());
}

TEST(EffectElement, ZeroDurationShowsTheEndState) {
  CEffectElement_CircleCreateInfo info = Timed<CEffectElement_CircleCreateInfo>(0, 0, 0);
  info.radiusStart = 1;
  info.radiusEnd = 5;
  CEffectElement_Circle c(info);
  // Progress over duration would be 0 / 0 here. The expected radius of 5 shows that a zero
  // duration counts as finished, not as the start or as NaN.
  c.Update(nullptr);
  EXPECT_EQ(c.Progress(), 0);
  EXPECT_NEAR(c.FillVertices(c.Progress())[1].x, 5.0f, 1e-6);
}

}  // namespace
