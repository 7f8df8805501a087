#pragma once
// The 21 easing curves shared by every animation, chosen by an ease type:
//   0 (and any number outside 1..20)  linear
//   1..4    1 - (1 - t)^n, n = 2, 3, 4, 8 (type 4 through the general power function)
//   5       1 - s(1 - t)
//   6..12   (1 - s(1 - t))^(type - 4)
//   13      s(t)
//   14..20  1 - (1 - s(t))^(type - 12)
// with s(x) = sin(x * pi/2), pi/2 taken in single precision. The result is clamped to [0, 1];
// the progress itself is not.

// Single precision: every intermediate is rounded to float. t is the caller's progress.
float Ease(int type, float t);

namespace Effect {

// Double precision on the progress frame / total. A total of 0 or less gives 1 (the animation
// is over at once).
double Ease(int type, int frame, int total);

}  // namespace Effect
