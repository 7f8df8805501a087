#pragma once
// What a scene reads of a transparent object to sort it by depth. A task class that must be
// depth-sorted derives from its task base first and from ITransparent second.
#include "engine/math/Vec3d.h"

class ITransparent {
public:
  virtual ~ITransparent() = default;
  virtual Vantor::Vec3d GetPosition() = 0;  // world position
};
