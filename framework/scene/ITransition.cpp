/*
 * Counts the frames of a transition and passes updates and renders on to the hooks, whose defaults
 * for init and update do nothing.
 */
#include "framework/scene/ITransition.h"

#include "engine/task/CTaskManager.h"

ITransition::ITransition(int frames) : taskManager_(std::make_unique<CTaskManager>()), length_(frames) {}

ITransition::~ITransition() = default;

void ITransition::OnInit(const CUpdateContext* /*ctx*/) {}

void ITransition::OnUpdate(const CUpdateContext* /*ctx*/) {}

void ITransition::Update(const CUpdateContext* ctx) {
  if (!initialized_) {
    OnInit(ctx);
    initialized_ = true;
  }
  OnUpdate(ctx);
  // Counted after OnUpdate, so the hook sees frame 0 first, while a Render after that Update
  // already sees frame 1.
  if (frame_ < length_) ++frame_;
}

void ITransition::Render(const CDrawContext* ctx) { OnRender(ctx); }
