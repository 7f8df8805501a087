/*
 * Drives a particle's behaviour: each update builds a context pointing straight at the particle's
 * own vectors and runs the attributes on it, so a change made by one attribute is seen by the
 * next.
 */
#include "framework/particle/IParticle.h"

void IParticleAttribute::Run(CAttributeContext* context) {
  if (!initialised_) {
    Init(context);
    initialised_ = true;
  }
  Update(context);
}

IParticle::IParticle(const IParticleCreateInfo& createInfo) : ITask(createInfo) {
  for (int i = 0; i < 3; ++i) {
    position_[i] = createInfo.position[i];
    velocity_[i] = createInfo.velocity[i];
  }
}

IParticle::~IParticle() {
  // Reset one by one because the language does not fix the order in which a vector destroys its
  // elements.
  for (auto& attribute : attributes_) attribute.reset();
}

void IParticle::Update(void*) {
  CAttributeContext context;
  context.particle = this;
  context.position = position_;
  context.velocity = velocity_;
  for (auto& attribute : attributes_) attribute->Run(&context);
}

void IParticle::Draw(void*) {}

void IParticle::AddAttribute(IParticleAttribute* attribute) {
  // Null is dropped here, which lets Update call Run without a check.
  if (attribute != nullptr) attributes_.emplace_back(attribute);
}
