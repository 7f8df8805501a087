#pragma once
// An ordered list of tasks, updated in order once per tick and drawn in order once per frame.
// A killed task stays in the list (still updated, drawn and found) until the end of the first
// update pass that ends after the kill; it is then removed and finalised, and deleted in the
// next update pass right after that pass's updates, so pointers to it held by other tasks stay
// valid through the pass that removed it.
#include <cstddef>
#include <vector>

#include "engine/task/ITask.h"

class CTaskManager {
public:
  CTaskManager();
  // Deletes the active tasks in list order (without Finalize), then the pending killed ones.
  ~CTaskManager();
  CTaskManager(const CTaskManager&) = delete;
  CTaskManager& operator=(const CTaskManager&) = delete;

  // Appends the task; the list owns it from then on.
  void AddTask(Vantor::Task::ITask* task);
  // One update pass: updates, deletion of the tasks removed in the previous pass, removal of
  // the killed tasks, their Finalize.
  void Update(void* ctx);
  void Draw(void* ctx);
  // The first task in list order with that type id (killed ones still in the list included).
  Vantor::Task::ITask* FindTask(int typeId);
  // Kills every task with that type id; writes one "DeleteTask:%d, %d\n" line per task visited.
  void DeleteTask(int typeId);
  int GetTaskCount();
  // 0 <= index < GetTaskCount().
  Vantor::Task::ITask* GetTask(int index);
  // fn(task) for every task in list order (killed ones still in the list included); a task
  // that fn adds is visited too.
  template <class F>
  void ForEach(F&& fn) {
    for (std::size_t i = 0; i < tasks_.size(); ++i)
      if (Vantor::Task::ITask* task = tasks_[i]) fn(task);
  }
  // Finalize of every active task in list order; the tasks stay in the list.
  void FinalizeAll(void* ctx);

private:
  // owned: removed and finalised, deleted in the next pass
  std::vector<Vantor::Task::ITask*> killedTasks_;
  // owned: the active list, in order of insertion
  std::vector<Vantor::Task::ITask*> tasks_;
};

namespace Vantor {
namespace Task {
using ::CTaskManager;
}  // namespace Task
}  // namespace Vantor
