#pragma once
// Cursor destination points registered by the scene scripts, each with the positions to jump to
// for up, down, left and right. MoveCursor jumps the system cursor along them with the
// direction inputs. Positions are client pixels of the back buffer.
#include <cstddef>
#include <vector>

#include "engine/math/Vec2d.h"

class CMyGameInput;
namespace os {
class Window;
}

class CCursorDestPoints {
public:
  enum Direction { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };

  struct Record {
    Vantor::Vec2d point;
    Vantor::Vec2d neighbours[4];  // up, down, left, right
  };

  CCursorDestPoints();
  ~CCursorDestPoints();

  void Add(double x, double y, double upX, double upY, double downX, double downY, double leftX,
           double leftY, double rightX, double rightY);
  void Clear();
  Vantor::Vec2d FindNext(int direction, const Vantor::Vec2d& position) const;

  size_t Count() const { return records_.size(); }

private:
  std::vector<Record> records_;
};

// Jumps the cursor to the point the pressed direction leads to (player 2's direction wins over
// player 1's). Nothing happens when no direction fires.
void MoveCursor(const CCursorDestPoints& points, const CMyGameInput& input, os::Window* window);
