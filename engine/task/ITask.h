#pragma once
// The base of every object that a task list updates once per tick and draws once per frame.
// A task is built from a creation record derived from ITaskCreateInfo; killing it only sets a
// flag, and the owning list removes, finalises and later deletes it (CTaskManager).

namespace Vantor {
namespace Task {

// Empty base of every task-creation record. Each task class X has its record XCreateInfo.
class ITaskCreateInfo {
public:
  virtual ~ITaskCreateInfo() = default;
};

class ITask {
public:
  // Reads nothing from the record; derived classes take their fields from their own records.
  explicit ITask(const ITaskCreateInfo& createInfo);
  ITask(const ITask&) = delete;
  ITask& operator=(const ITask&) = delete;

  // Writes "Destruct:ITask\n" to the debugger output.
  virtual ~ITask();
  // Called once when the task leaves its list after being killed, or by FinalizeAll.
  virtual void Finalize(void* ctx);
  // Per-tick work; ctx is the caller's per-tick context record.
  virtual void Update(void* ctx) = 0;
  // Per-frame drawing; ctx is the caller's per-frame context record.
  virtual void Draw(void* ctx) = 0;
  virtual int GetKind();
  // The constant of the task's class by which tasks are found and killed.
  virtual int GetTypeId();

  void Kill() { killed_ = true; }
  bool IsKilled() const { return killed_; }

private:
  bool killed_ = false;
};

}  // namespace Task
}  // namespace Vantor
