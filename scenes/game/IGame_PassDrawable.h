#pragma once
// The image roles of a game-scene object beyond its ordinary Draw (ITask::Draw): what it adds
// to the glare image, its flash, its shadow silhouette and its caption. The drawing passes find
// the objects by task type id and call the roles they need; an object offers the ones it has
// (the rest draw nothing). The board's own classes are reached through their classes
// (GamePassRoles.cpp); this interface serves objects that have none there.
class CDrawContext;

class IGame_PassDrawable {
public:
  virtual ~IGame_PassDrawable() = default;
  virtual void DrawGlare(const CDrawContext* /*ctx*/) {}
  virtual void DrawFlash(const CDrawContext* /*ctx*/) {}
  virtual void DrawShadow(const CDrawContext* /*ctx*/) {}
  virtual void DrawCaption(const CDrawContext* /*ctx*/) {}
};
