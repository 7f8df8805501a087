/*
 * Maps a cell to its place on a rotated or mirrored board; the inverse call with the same
 * arguments undoes the forward one.
 */
#include "rules/CGame_Types.h"

namespace {

CGame_Pos Mirror(CGame_Pos p, int mirror) {
  if (mirror & 2) p.x = 9 - p.x;
  if (mirror & 1) p.y = 9 - p.y;
  return p;
}

CGame_Pos Rotate(CGame_Pos p, int q) {
  switch (q) {
    case 1: return {p.y, 9 - p.x};
    case 2: return {9 - p.x, 9 - p.y};
    case 3: return {9 - p.y, p.x};
    default: return p;
  }
}

}  // namespace

CGame_Pos CGame_TransformPos(CGame_Pos pos, int rotation, int mirror, bool inverse) {
  // Negate and reduce in 64 bits so that no rotation value overflows.
  int64_t q = inverse ? -static_cast<int64_t>(rotation) : rotation;
  q %= 4;
  // The remainder keeps its sign: -1 % 4 is -1, which becomes 3 quarter turns.
  if (q < 0) q += 4;
  if (inverse) pos = Mirror(pos, mirror);
  pos = Rotate(pos, static_cast<int>(q));
  if (!inverse) pos = Mirror(pos, mirror);
  return pos;
}
