#pragma once
// The six transitions and their factories, by id: 0 "Empty Out", 1 "Empty In", 2 "Black Out",
// 3 "Black In", 4 "White Out", 5 "White In". The empty ones only wait; the fades fill the back
// buffer with black or white whose alpha grows (out) or falls (in) with the frame.
#include <cstdint>

#include "framework/scene/ITransition.h"

class CTransition_EmptyOut : public ITransition {
public:
  explicit CTransition_EmptyOut(int frames) : ITransition(frames) {}
  void OnRender(const CDrawContext* ctx) override;
  const char* GetName() override { return "Empty Out"; }
};

class CTransition_EmptyIn : public ITransition {
public:
  explicit CTransition_EmptyIn(int frames) : ITransition(frames) {}
  void OnRender(const CDrawContext* ctx) override;
  const char* GetName() override { return "Empty In"; }
};

// A full-screen fade: alpha = t * 255 fading out, (1 - t) * 255 fading in, t = frame / length,
// truncated to 0..255; the colour bits are black or white.
class CTransition_Fade : public ITransition {
public:
  CTransition_Fade(int frames, bool fadeOut, bool white);
  void OnRender(const CDrawContext* ctx) override;
  int GetAlpha() const;
  // ARGB: the alpha in the top byte.
  uint32_t GetColor() const;

private:
  bool fadeOut_;
  bool white_;
};

class CTransition_BlackOut : public CTransition_Fade {
public:
  explicit CTransition_BlackOut(int frames) : CTransition_Fade(frames, true, false) {}
  const char* GetName() override { return "Black Out"; }
};

class CTransition_BlackIn : public CTransition_Fade {
public:
  explicit CTransition_BlackIn(int frames) : CTransition_Fade(frames, false, false) {}
  const char* GetName() override { return "Black In"; }
};

class CTransition_WhiteOut : public CTransition_Fade {
public:
  explicit CTransition_WhiteOut(int frames) : CTransition_Fade(frames, true, true) {}
  const char* GetName() override { return "White Out"; }
};

class CTransition_WhiteIn : public CTransition_Fade {
public:
  explicit CTransition_WhiteIn(int frames) : CTransition_Fade(frames, false, true) {}
  const char* GetName() override { return "White In"; }
};

template <class Transition, int Id>
class CTransitionFactoryOf : public ITransitionFactory {
public:
  ITransition* Create(int frames) override { return new Transition(frames); }
  int GetID() override { return Id; }
};

class CTransitionFactory_EmptyOut : public CTransitionFactoryOf<CTransition_EmptyOut, 0> {};
class CTransitionFactory_EmptyIn : public CTransitionFactoryOf<CTransition_EmptyIn, 1> {};
class CTransitionFactory_BlackOut : public CTransitionFactoryOf<CTransition_BlackOut, 2> {};
class CTransitionFactory_BlackIn : public CTransitionFactoryOf<CTransition_BlackIn, 3> {};
class CTransitionFactory_WhiteOut : public CTransitionFactoryOf<CTransition_WhiteOut, 4> {};
class CTransitionFactory_WhiteIn : public CTransitionFactoryOf<CTransition_WhiteIn, 5> {};
