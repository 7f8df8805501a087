#pragma once
// Effect elements: the visible parts of a scripted effect. Each is a task that lives for a delay
// plus a duration counted in updates, takes its position from animator A (plus its offset) and,
// where it asks for it, its rotation from animator B, and draws itself with the draw context's
// camera. The scenes' effect passes pick them by type id and read drawFlags.
//
//   class                       type id  draws
//   CEffectElement_Circle       100      a disc with a centre and an edge colour
//   CEffectElement_Ring         101      a band around a radius (inner, middle, outer colours)
//   CEffectElement_Sprite       102      a textured rectangle
//   CEffectElement_Model        104      a model through the effect "model_element_effect"
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/task/ITask.h"
#include "framework/effect/CEffectAnimator.h"
#include "framework/effect/EffectTypes.h"

class CDrawContext;
namespace gfx {
class Device;
}

namespace Effect {

constexpr int kTypeIdCircle = 100;
constexpr int kTypeIdRing = 101;
constexpr int kTypeIdSprite = 102;
constexpr int kTypeIdModel = 104;
constexpr int kEffectElementKind = 2;
// The most segments a ring is drawn with; fewer than 1 are taken as 1.
constexpr int kMaxRingSegments = 1024;

// Vertex layouts of the fixed-function draws: position and colour (16 bytes), and position,
// colour and one texture coordinate pair (24 bytes).
using ColorVertex = gfx::VertexPositionColour;
using TexturedVertex = gfx::VertexPositionColourTex;

// Orientation modes of Circle, Ring and Sprite.
enum Orientation : int {
  kOrientationFaceCamera = 0,  // turned to face the camera
  kOrientationUprightY = 1,    // upright, turned about Y toward the camera
  // any other value: animator B's position as three angles (X, then Y, then Z)
};

// The animators an element builds (the records are borrowed, not owned) and the passes' flags.
class IEffectElementCreateInfo : public Vantor::Task::ITaskCreateInfo {
public:
  int animatorTypeA = 0;
  const IEffectAnimatorCreateInfo* animatorA = nullptr;
  int animatorTypeB = 0;
  const IEffectAnimatorCreateInfo* animatorB = nullptr;
  int drawFlags = 0;  // bit 0: the pass's mask or alpha-tested drawing
};

class IEffectElement : public Vantor::Task::ITask {
public:
  IEffectElement(const Vector3& offset, const IEffectElementCreateInfo& info, int delay, int duration,
                 int killAtEnd);
  ~IEffectElement() override;

  void Update(void* ctx) override;  // the life-cycle step (below)
  int GetKind() override { return kEffectElementKind; }

  // offset + animator A's position.
  Vector3 Placement() const;
  // Animator B's position (three angles), zero without animator B.
  Vector3 AnglesB() const;
  // Whether a draw now shows the element, and the progress t it shows (0..duration).
  virtual bool IsVisible() const { return frame >= delay; }
  // How far from Placement() a draw now reaches, whatever the element's orientation (ctx gives
  // the resources it draws with); none when the element cannot tell.
  virtual std::optional<double> Reach(const CDrawContext& /*ctx*/) const { return std::nullopt; }
  int Progress() const;

  Vector3 offset;
  std::unique_ptr<IEffectAnimator> animatorA;
  std::unique_ptr<IEffectAnimator> animatorB;
  int drawFlags;
  int delay;
  int duration;
  int killAtEnd;
  int frame = 0;

protected:
  // Moves the animators (from update delay + 1 on), counts the frame, and at the end kills the
  // element or holds its final progress. holdOnKill: also hold the frame when killed (sprite).
  void StepLife(bool holdOnKill);
};

class CEffectElement_CircleCreateInfo : public IEffectElementCreateInfo {
public:
  Color centerColorStart = 0, centerColorEnd = 0, edgeColorStart = 0, edgeColorEnd = 0;
  double radiusStart = 0.0, radiusEnd = 0.0;
  int easeType = 0;
  int blendMode = 0;
  int orientation = 0;
  int delay = 0, duration = 0, killAtEnd = 0;
};

class CEffectElement_Circle : public IEffectElement {
public:
  explicit CEffectElement_Circle(const CEffectElement_CircleCreateInfo& info);
  CEffectElement_Circle(const Vector3& position, const CEffectElement_CircleCreateInfo& info);

  void Update(void* ctx) override;
  void Draw(void* ctx) override;
  std::optional<double> Reach(const CDrawContext& ctx) const override;
  int GetTypeId() override { return kTypeIdCircle; }

  // Fills the 34 vertices (the centre, then 33 edge points closing the fan) for progress t.
  const std::vector<ColorVertex>& FillVertices(int t);

  Color centerColorStart, centerColorEnd, edgeColorStart, edgeColorEnd;
  double radiusStart, radiusEnd;
  int easeType;
  int blendMode;
  int orientation;

private:
  std::vector<ColorVertex> vertices_;
};

class CEffectElement_RingCreateInfo : public IEffectElementCreateInfo {
public:
  Color innerColorStart = 0, innerColorEnd = 0, middleColorStart = 0, middleColorEnd = 0, outerColorStart = 0,
        outerColorEnd = 0;
  int colorEaseType = 0;
  double radiusStart = 0.0, radiusEnd = 0.0;
  int radiusEaseType = 0;
  double widthStart = 0.0, widthEnd = 0.0;
  int widthEaseType = 0;
  int segments = 0;
  int bands = 0;  // bit 0 the inner band, bit 1 the outer band
  double innerShare = 0.0;
  int blendMode = 0;
  int orientation = 0;
  int delay = 0, duration = 0, killAtEnd = 0;
};

class CEffectElement_Ring : public IEffectElement {
public:
  explicit CEffectElement_Ring(const CEffectElement_RingCreateInfo& info);
  CEffectElement_Ring(const Vector3& position, const CEffectElement_RingCreateInfo& info);

  void Update(void* ctx) override;
  void Draw(void* ctx) override;
  std::optional<double> Reach(const CDrawContext& ctx) const override;
  int GetTypeId() override { return kTypeIdRing; }

  enum class Band { Outer, Inner };
  // Fills the 2N + 2 vertices of one band for progress t (a strip of 2N triangles).
  const std::vector<ColorVertex>& FillBand(int t, Band band);

  Color innerColorStart, innerColorEnd, middleColorStart, middleColorEnd, outerColorStart, outerColorEnd;
  int colorEaseType;
  double radiusStart, radiusEnd;
  int radiusEaseType;
  double widthStart, widthEnd;
  int widthEaseType;
  int segments;  // 1..kMaxRingSegments
  int bands;
  double innerShare;
  int blendMode;
  int orientation;

private:
  std::vector<ColorVertex> vertices_;
};

class CEffectElement_SpriteCreateInfo : public IEffectElementCreateInfo {
public:
  std::string textureName;
  double widthStart = 0.0, widthEnd = 0.0;
  int widthEaseType = 0;
  double heightStart = 0.0, heightEnd = 0.0;
  int heightEaseType = 0;
  double alphaStart = 0.0, alphaEnd = 0.0;
  int alphaEaseType = 0;
  int blendMode = 0;
  int orientation = 0;
  int delay = 0, duration = 0, killAtEnd = 0;
};

class CEffectElement_Sprite : public IEffectElement {
public:
  explicit CEffectElement_Sprite(const CEffectElement_SpriteCreateInfo& info);
  CEffectElement_Sprite(const Vector3& position, const CEffectElement_SpriteCreateInfo& info);

  void Update(void* ctx) override;
  void Draw(void* ctx) override;
  std::optional<double> Reach(const CDrawContext& ctx) const override;
  int GetTypeId() override { return kTypeIdSprite; }
  // A sprite shows one update later than the other elements.
  bool IsVisible() const override { return static_cast<long long>(frame) - 1 >= delay; }

  // Fills the four strip vertices for progress t.
  const std::vector<TexturedVertex>& FillVertices(int t);

  std::string textureName;
  double widthStart, widthEnd;
  int widthEaseType;
  double heightStart, heightEnd;
  int heightEaseType;
  double alphaStart, alphaEnd;
  int alphaEaseType;
  int blendMode;
  int orientation;

private:
  std::vector<TexturedVertex> vertices_;
};

class CEffectElement_ModelCreateInfo : public IEffectElementCreateInfo {
public:
  std::string modelName;
  double scaleStart = 0.0, scaleEnd = 0.0;
  int scaleEaseType = 0;
  double alphaStart = 0.0, alphaEnd = 0.0;
  int alphaEaseType = 0;
  int blendMode = 0;
  int delay = 0, duration = 0, killAtEnd = 0;
};

class CEffectElement_Model : public IEffectElement {
public:
  explicit CEffectElement_Model(const CEffectElement_ModelCreateInfo& info);
  CEffectElement_Model(const Vector3& position, const CEffectElement_ModelCreateInfo& info);

  void Update(void* ctx) override;
  void Draw(void* ctx) override;
  std::optional<double> Reach(const CDrawContext& ctx) const override;
  int GetTypeId() override { return kTypeIdModel; }

  // The eased scale and alpha at progress t.
  float ScaleAt(int t) const;
  float AlphaAt(int t) const;

  std::string modelName;
  double scaleStart, scaleEnd;
  int scaleEaseType;
  double alphaStart, alphaEnd;
  int alphaEaseType;
  int blendMode;
};

// The rotation of a flat element for its orientation mode (face the camera; upright toward the
// camera position, or facing the camera when the context has no camera position; animator B's
// angles), and the blend states of a blend mode (1 additive, 2 darkening, other ordinary).
gfx::Matrix OrientationRotation(int orientation, const CDrawContext& ctx, const Vector3& anglesB);
void SetElementBlend(gfx::Device& device, int blendMode);

// One channel-wise blend of two colours at e, as the circle and ring colour their vertices:
// channels as c / 255, interpolated in single precision, back to bytes with rounding and clamping.
Color LerpColor(Color start, Color end, double e);
// q = (end - start) * ease + start.
double EaseValue(double start, double end, int easeType, int t, int duration);

}  // namespace Effect
