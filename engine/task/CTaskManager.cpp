#include "engine/task/CTaskManager.h"

#include <cassert>

#include "platform/os/DebugOutput.h"

using Vantor::Task::ITask;

CTaskManager::CTaskManager() = default;

CTaskManager::~CTaskManager() {
  for (ITask* task : tasks_) delete task;
  tasks_.clear();
  for (ITask* task : killedTasks_) delete task;
  killedTasks_.clear();
}

void CTaskManager::AddTask(ITask* task) {
  if (task == nullptr) return;
  tasks_.push_back(task);
}

void CTaskManager::Update(void* ctx) {
  // 1. Updates; the count is read afresh so that tasks added during the pass are updated too.
  for (size_t i = 0; i < tasks_.size(); ++i) tasks_[i]->Update(ctx);

  // 2. Deletion of the tasks removed in the previous pass.
  for (ITask* task : killedTasks_) delete task;
  killedTasks_.clear();

  // 3. Removal of the killed tasks, the others keeping their order.
  size_t kept = 0;
  for (size_t i = 0; i < tasks_.size(); ++i) {
    ITask* task = tasks_[i];
    if (task->IsKilled()) {
      killedTasks_.push_back(task);
    } else {
      tasks_[kept++] = task;
    }
  }
  tasks_.resize(kept);

  // 4. Finalisation of the removed tasks, in list order.
  for (ITask* task : killedTasks_) task->Finalize(ctx);
}

void CTaskManager::Draw(void* ctx) {
  for (size_t i = 0; i < tasks_.size(); ++i) tasks_[i]->Draw(ctx);
}

ITask* CTaskManager::FindTask(int typeId) {
  for (ITask* task : tasks_) {
    if (task->GetTypeId() == typeId) return task;
  }
  return nullptr;
}

void CTaskManager::DeleteTask(int typeId) {
  for (ITask* task : tasks_) {
    const int own = task->GetTypeId();
    os::DebugOutputF("DeleteTask:%d, %d\n", typeId, own);
    if (own == typeId) task->Kill();
  }
}

int CTaskManager::GetTaskCount() { return static_cast<int>(tasks_.size()); }

ITask* CTaskManager::GetTask(int index) {
  assert(index >= 0 && index < GetTaskCount());
  return tasks_[static_cast<size_t>(index)];
}

void CTaskManager::FinalizeAll(void* ctx) {
  for (size_t i = 0; i < tasks_.size(); ++i) tasks_[i]->Finalize(ctx);
}

