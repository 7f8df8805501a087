#pragma once
// A cover over a scene change that lasts a number of frames: a black or white fade, or an empty
// wait. The frame count grows by one per update up to the length; the transition is finished
// when the length is not greater than the frame (at once for a length of 0 or less).
#include <memory>

#include "framework/base/CDrawContext.h"
#include "framework/base/CUpdateContext.h"

class ITransition {
public:
  explicit ITransition(int frames);
  ITransition(const ITransition&) = delete;
  ITransition& operator=(const ITransition&) = delete;

  virtual void OnInit(const CUpdateContext* ctx);
  virtual void OnUpdate(const CUpdateContext* ctx);
  virtual void OnRender(const CDrawContext* ctx) = 0;
  virtual ~ITransition();
  // OnInit on the first call, OnUpdate, then one frame further (never past the length).
  virtual void Update(const CUpdateContext* ctx);
  virtual void Render(const CDrawContext* ctx);
  virtual const char* GetName() = 0;

  bool IsFinished() const { return length_ <= frame_; }
  int GetFrame() const { return frame_; }
  int GetLength() const { return length_; }

private:
  bool initialized_ = false;
  std::unique_ptr<CTaskManager> taskManager_;  // holds no tasks
  int frame_ = 0;
  int length_;
};

class ITransitionFactory {
public:
  virtual ~ITransitionFactory() = default;
  // A new transition of the factory's kind with that length, owned by the caller.
  virtual ITransition* Create(int frames) = 0;
  virtual int GetID() = 0;
};
