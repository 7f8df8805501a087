/*
 * Turns an animation's progress into an eased value from 0 to 1. Both overloads choose a curve by
 * number, build it from a power or a quarter sine wave and pass the outcome through the same
 * clamp. The float one rounds at each step and the other works in double, so their last digits can
 * differ.
 */
#include "framework/util/Ease.h"

#include <cmath>

namespace {

constexpr float kHalfPiF = 1.57079637f;  // pi/2 in single precision
constexpr double kHalfPi = static_cast<double>(kHalfPiF);

template <typename T>
T Clamp01(T v) {
  // NaN fails both comparisons and comes back unchanged.
  if (v > T(1)) return T(1);
  if (v < T(0)) return T(0);
  return v;
}

// base^n by repeated squaring, each partial product stored in T.
template <typename T>
T PowBySquaring(T base, int n) {
  // Each set bit of n multiplies in one square: n = 5 (binary 101) takes base and base^4. An n of
  // 0 leaves 1.
  T result = T(1);
  while (n > 0) {
    if (n & 1) result = static_cast<T>(result * base);
    n >>= 1;
    if (n > 0) base = static_cast<T>(base * base);
  }
  return result;
}

}  // namespace

float Ease(int type, float t) {
  const auto s = [](float x) -> float {
    const float arg = x * kHalfPiF;
    return static_cast<float>(std::sin(static_cast<double>(arg)));
  };
  float v;
  if (type >= 1 && type <= 3) {
    v = 1.0f - PowBySquaring<float>(1.0f - t, type + 1);
  } else if (type == 4) {
    v = 1.0f - static_cast<float>(std::pow(static_cast<double>(1.0f - t), 8.0));
  } else if (type == 5) {
    v = 1.0f - s(1.0f - t);
  } else if (type >= 6 && type <= 12) {
    v = PowBySquaring<float>(1.0f - s(1.0f - t), type - 4);
  } else if (type == 13) {
    v = s(t);
  } else if (type >= 14 && type <= 20) {
    // Type 14 at t = 1/3: s(t) is about 0.5, the exponent is 2, so the result is 1 - 0.25 = 0.75.
    v = 1.0f - PowBySquaring<float>(1.0f - s(t), type - 12);
  } else {
    v = t;
  }
  // Progress past the end need not stay at 1: type 1 at t = 1.5 gives 1 - (-0.5)^2 = 0.75.
  return Clamp01(v);
}

namespace Effect {

double Ease(int type, int frame, int total) {
  if (total <= 0) return 1.0;
  const double t = static_cast<double>(frame) / static_cast<double>(total);
  // For the rising sine curves the argument is frame * pi/2 / total, in that order.
  const auto sRising = [&]() { return std::sin(static_cast<double>(frame) * kHalfPi / total); };
  const auto sFalling = [&]() { return std::sin((1.0 - t) * kHalfPi); };
  double v;
  if (type >= 1 && type <= 3) {
    v = 1.0 - PowBySquaring<double>(1.0 - t, type + 1);
  } else if (type == 4) {
    v = 1.0 - std::pow(1.0 - t, 8.0);
  } else if (type == 5) {
    v = 1.0 - sFalling();
  } else if (type >= 6 && type <= 12) {
    v = PowBySquaring<double>(1.0 - sFalling(), type - 4);
  } else if (type == 13) {
    v = sRising();
  } else if (type >= 14 && type <= 20) {
    v = 1.0 - PowBySquaring<double>(1.0 - sRising(), type - 12);
  } else {
    v = t;
  }
  return Clamp01(v);
}

}  // namespace Effect
