#pragma once
// The task that owns the commands of one script run. It counts its own updates from 0 and at
// each update executes the front commands that are due, in queue order (a command never runs
// before those queued ahead of it); when none is left it kills itself.
#include <cstddef>
#include <deque>
#include <vector>

#include "engine/task/ITask.h"
#include "framework/script/ISceneScriptCommand.h"

class CScriptAgentCreateInfo : public Vantor::Task::ITaskCreateInfo {
public:
  CScriptAgentCreateInfo() = default;
  CScriptAgentCreateInfo(const CScriptAgentCreateInfo&) = delete;
  CScriptAgentCreateInfo& operator=(const CScriptAgentCreateInfo&) = delete;
  ~CScriptAgentCreateInfo() override;

  std::vector<ISceneScriptCommand*> commands;  // owned
};

class CScriptAgent : public Vantor::Task::ITask {
public:
  static constexpr int kTypeId = 6;

  // Queues a clone of every command of the record, in order.
  explicit CScriptAgent(const CScriptAgentCreateInfo& createInfo);
  // Deletes the commands still queued, unexecuted.
  ~CScriptAgent() override;

  void Update(void* ctx) override;
  void Draw(void* ctx) override;
  int GetKind() override { return 0; }
  int GetTypeId() override { return kTypeId; }

  int GetCounter() const { return counter_; }
  size_t GetQueuedCount() const { return queue_.size(); }

private:
  int counter_ = 0;
  std::deque<ISceneScriptCommand*> queue_;  // owned
};
