/*
 * Plays queued commands back over successive updates, deleting each one after it has executed.
 */
#include "framework/script/CScriptAgent.h"

CScriptAgentCreateInfo::~CScriptAgentCreateInfo() {
  for (ISceneScriptCommand* command : commands) delete command;
  commands.clear();
}

CScriptAgent::CScriptAgent(const CScriptAgentCreateInfo& createInfo) : ITask(createInfo) {
  for (const ISceneScriptCommand* command : createInfo.commands) {
    if (command != nullptr) queue_.push_back(command->Clone());
  }
}

CScriptAgent::~CScriptAgent() {
  for (ISceneScriptCommand* command : queue_) delete command;
  queue_.clear();
}

void CScriptAgent::Update(void* ctx) {
  const auto* updateContext = static_cast<const CUpdateContext*>(ctx);
  // Only the front is tested: with frames 10 and 5 queued in that order, the second waits until
  // the counter is 10, and both then run in one update.
  while (!queue_.empty() && queue_.front()->IsDue(counter_)) {
    ISceneScriptCommand* command = queue_.front();
    queue_.pop_front();
    command->Execute(updateContext);
    delete command;
  }
  ++counter_;
  if (queue_.empty()) Kill();
}

void CScriptAgent::Draw(void* /*ctx*/) {}
