/*
 * Moves the mouse cursor between registered points when a direction is pressed. Each point carries
 * four explicit neighbours; they are used when the cursor already rests on that point. From
 * anywhere else, FindNext picks the point with the lowest score of distance times deviation from
 * the pressed direction. MoveCursor reads the input, asks for the target and warps the mouse
 * there.
 */
#include "framework/input/CCursorDestPoints.h"

#include <cmath>

#include "engine/input/CInputDevice.h"
#include "framework/base/Log.h"
#include "framework/input/CMyGameInput.h"
#include "platform/os/Window.h"

CCursorDestPoints::CCursorDestPoints() = default;

CCursorDestPoints::~CCursorDestPoints() { Clear(); }

void CCursorDestPoints::Add(double x, double y, double upX, double upY, double downX,
                            double downY, double leftX, double leftY, double rightX,
                            double rightY) {
  Record r;
  r.point = {x, y};
  r.neighbours[kUp] = {upX, upY};
  r.neighbours[kDown] = {downX, downY};
  r.neighbours[kLeft] = {leftX, leftY};
  r.neighbours[kRight] = {rightX, rightY};
  records_.push_back(r);
}

void CCursorDestPoints::Clear() {
  records_.clear();
}

Vantor::Vec2d CCursorDestPoints::FindNext(int direction, const Vantor::Vec2d& position) const {
  Vantor::Vec2d result;
  if (records_.empty()) return result;
  // No points, or a direction outside 0 to 3, gives a default-constructed position.
  if (direction < 0 || direction > 3) return result;
  // Angles for up, down, left and right, in radians. Y grows downward on the screen, so up is the
  // negative one.
  static const float kDirAngle[4] = {-1.57075f, 1.57075f, 3.1415f, 0.0f};
  // Also a ceiling: a point scoring 10000 or more is not chosen, which is reached at about 3183
  // pixels even straight ahead.
  double best = 10000.0;
  Log("---------------------------------------------------\n", 1);
  LogF(1, "%f, %f\n", position.x, position.y);
  for (const Record& r : records_) {
    const double dx = r.point.x - position.x;
    const double dy = r.point.y - position.y;
    const float sum = static_cast<float>(dx * dx + dy * dy);
    const float distance = std::sqrt(sum);
    // Within 2 pixels the cursor counts as being on the point, and its neighbour wins over any
    // score found so far.
    if (distance < 2.0f) return r.neighbours[direction];
    const float angle = std::atan2(static_cast<float>(dy), static_cast<float>(dx));
    double diff = static_cast<double>(kDirAngle[direction]) - angle;
    while (diff < 0.0) diff += 6.283;
    // Brings the difference back to about -pi to pi. For left and an angle of -3.0 it is 6.1415,
    // which becomes -0.1415, a small deviation.
    if (diff > 3.1415) diff -= 6.283;
    // The weight runs from about pi straight ahead to 2 pi behind, so a point behind counts as
    // twice as far: 100 pixels ahead scores 314, 40 pixels behind scores 251 and wins.
    const double weight = std::fabs(diff) + 3.1415;
    const double score = distance * weight;
    if (score < best) {
      best = score;
      result = r.point;
    }
    LogF(1, "%f, %f, %f, %f, %f, %f\n", angle, kDirAngle[direction], distance, weight, score,
         best);
  }
  return result;
}

namespace {
// Script-given positions may be anything: keep the conversion defined.
int ToPixel(double v) {
  // Written as a negated comparison so that NaN lands here too and becomes 0. Other values are
  // limited to a billion either way, which fits an int.
  if (!(v > -1e9)) return v != v ? 0 : -1000000000;
  if (v > 1e9) return 1000000000;
  return static_cast<int>(v);
}
}  // namespace

void MoveCursor(const CCursorDestPoints& points, const CMyGameInput& input, os::Window* window) {
  int direction = -1;
  // Both players steer the same cursor. Within one player the first pressed direction in the order
  // up, down, left, right counts, and player 1 overrides player 0.
  for (int player = 0; player < 2; ++player) {
    const int masks[4] = {CMyGameInput::kDirUp, CMyGameInput::kDirDown, CMyGameInput::kDirLeft,
                          CMyGameInput::kDirRight};
    for (int d = 0; d < 4; ++d) {
      if (input.IsDirPressed(player, masks[d])) {
        direction = d;
        break;
      }
    }
  }
  if (direction < 0) return;
  const CMouseState& mouse = input.GetInputDevice()->GetMouseState();
  const Vantor::Vec2d dest = points.FindNext(direction, {double(mouse.x), double(mouse.y)});
  if (window != nullptr) {
    window->WarpMouse(ToPixel(dest.x), ToPixel(dest.y));
  }
}
